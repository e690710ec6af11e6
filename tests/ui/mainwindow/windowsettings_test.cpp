// The settings file as the window loads and saves it, and the options dialog
// changing a run while it goes on.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <algorithm>

#include "settings/Settings.h"
#include "ui/dialogs/FontColorDialog.h"
#include "ui/widgets/Gauge.h"
#include "ui/widgets/TextArea.h"
#include "tests/support/ChildWidget.h"
#include "tests/ui/app/program_fixture.h"

using quillor::test::Child;

namespace {

// Records what the engine reads of the run options, and when.
class ReadingHost : public quillor::WindowHost {
public:
    using WindowHost::WindowHost;
    // Null until the test sets it, because the host is created while the program is still being
    // built. CaseSensitive() dereferences it, so it has to be set before a run starts.
    const quillor::Engine* engine = nullptr;
    std::vector<std::pair<int, bool>> caseReads;  // CharCount at the read, value read
    bool CaseSensitive() override
    {
        // Read once and kept, so that the value recorded is the very one the engine gets.
        const bool value = WindowHost::CaseSensitive();
        caseReads.emplace_back(engine->CharCount(), value);
        return value;
    }
};

}  // namespace

// Most tests write a settings file, start the program over it, close it with a confirmed question
// and read the file again. The program loads the file at its start and saves it on closing, so the
// file has to be written before Start() and checked after close(). A robot answers the modal
// boxes; it must be declared before the program, so that it is there for the about box and
// outlives the window.
class SettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QString IniPath() const { return config_.filePath("Quillor.ini"); }

    // Starts the program as start-up does; returns when the about box has gone.
    std::unique_ptr<ProgramUnderTest> Start(ModalRobot& robot)
    {
        auto p = std::make_unique<ProgramUnderTest>(config_.path());
        p->form.show();
        // qFatal instead of QVERIFY, because QVERIFY returns without a value and this function has
        // to return one.
        if (!QTest::qWaitFor([&] { return !robot.seen().empty(); }, 5000)) qFatal("the about box did not come up");
        // Takes the about box off the record, so that seen() holds only what the test itself
        // brings up.
        robot.Forget();
        return p;
    }

private slots:
    void initTestCase() { QDir::setCurrent(QUILLOR_DATA_DIR); }
    // Runs after every data row as well, so each row starts without a file from the row before.
    void cleanup() { QFile::remove(IniPath()); }

    void withoutAFileTheDefaults()
    {
        ModalRobot robot;
        auto p = Start(robot);
        // These values are also the fallbacks in storedValuesComeBack(), where a row changes one
        // key and the rest has to come up as here.
        QCOMPARE(Controls(p->form).ComboBox1->currentIndex(), 3);
        QCOMPARE(p->options.MaxLengthText(), QStringLiteral("250"));
        QCOMPARE(p->options.PrintTitle(), QString());
        QVERIFY(!p->options.EndsWithPoint());
        QVERIFY(p->options.CaseSensitive());
        QCOMPARE(Controls(p->form).Memo1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(Controls(p->form).Memo1->font().pointSize(), 14);
        QCOMPARE(Controls(p->form).Memo1->textColor(), QColor(Qt::black));
    }

    void storedValuesComeBack_data()
    {
        // Bytes rather than a QString, because the rows contain single-byte umlauts and bytes that
        // are no text at all.
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("degree");
        QTest::addColumn<QString>("degreeText");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("period");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("fontName");
        // clang-format off
        QTest::newRow("hex degree") << QByteArray("Approximationsgrad=0x0A") << 10 << "10" << "250" << "" << false << true << "Arial";
        // A value that is no number counts as missing and gives the default, 3.
        QTest::newRow("bad degree") << QByteArray("Approximationsgrad=abc") << 3 << "3" << "250" << "" << false << true << "Arial";
        QTest::newRow("word degree 2") << QByteArray("Approximationsgrad=14") << 14 << QStringLiteral("Wörter 2. Ordnung") << "250" << "" << false << true << "Arial";
        // A number without an entry in the list is not replaced by the default: nothing is
        // selected and the text is empty.
        QTest::newRow("degree 17") << QByteArray("Approximationsgrad=17") << -1 << "" << "250" << "" << false << true << "Arial";
        // The switch is not limited to 0 and 1; a 2 turns it on.
        QTest::newRow("period 2") << QByteArray("MitPunkt=2") << 3 << "3" << "250" << "" << true << true << "Arial";
        // An empty switch falls back to its default, which is on for this key. The empty length
        // two rows further down stays empty instead.
        QTest::newRow("empty case") << QByteArray("Grossbuchstaben=") << 3 << "3" << "250" << "" << false << true << "Arial";
        QTest::newRow("case off") << QByteArray("Grossbuchstaben=0") << 3 << "3" << "250" << "" << false << false << "Arial";
        QTest::newRow("empty length") << QByteArray("Textlaenge=") << 3 << "3" << "" << "" << false << true << "Arial";
        QTest::newRow("long length") << QByteArray("Textlaenge=123456") << 3 << "3" << "123456" << "" << false << true << "Arial";
        QTest::newRow("empty font") << QByteArray("SchriftArt=") << 3 << "3" << "250" << "" << false << true << "Arial";
        // Blanks around a value are dropped, the one inside stays.
        QTest::newRow("title blanks") << QByteArray("Drucktitel=  Klasse 7b   ") << 3 << "3" << "250" << "Klasse 7b" << false << true << "Arial";
        // The quotes around the value are removed and the byte E4 is read as "ä", so the file is
        // not taken as UTF-8.
        QTest::newRow("umlaut title") << QByteArray("Drucktitel=\"M\xe4rchen\"") << 3 << "3" << "250" << "Märchen" << false << true << "Arial";
        QTest::newRow("font name") << QByteArray("SchriftArt=Courier New") << 3 << "3" << "250" << "" << false << true << "Courier New";
        // The byte count is given because the zero byte would otherwise end the array early.
        QTest::newRow("garbage") << QByteArray("\x01\x02\xff\x00zz=\n[Data\n===\n", 16) << 3 << "3" << "250" << "" << false << true << "Arial";
        // clang-format on
    }
    void storedValuesComeBack()
    {
        QFETCH(QByteArray, lines);
        // The row's line goes into the [Data] section. The other keys are missing, so their
        // defaults are tested along with it.
        WriteFile(IniPath(), "[Data]\r\n" + lines + "\r\n");
        ModalRobot robot;
        auto p = Start(robot);
        QFETCH(int, degree);
        QFETCH(QString, degreeText);
        QCOMPARE(Controls(p->form).ComboBox1->currentIndex(), degree);
        QCOMPARE(Controls(p->form).ComboBox1->currentText(), degreeText);
        // QTEST compares with the column of that name in the current row, so no QFETCH is needed
        // for it.
        QTEST(p->options.MaxLengthText(), "length");
        QTEST(p->options.PrintTitle(), "title");
        QTEST(p->options.EndsWithPoint(), "period");
        QTEST(p->options.CaseSensitive(), "caseSensitive");
        QTEST(Controls(p->form).Memo1->font().family(), "fontName");
        QVERIFY(robot.seen().empty());  // a broken file shows no error
    }

    void degreeMinusOneIsWrittenBackAndOtherLinesStay()
    {
        WriteFile(IniPath(), "; my notes\r\n[Other]\r\nx=1\r\n[Data]\r\nApproximationsgrad=17\r\nExtra=keep\r\n");
        {
            // The block destroys the program before the file is read; the same pattern returns in
            // the tests below.
            ModalRobot robot;
            auto p = Start(robot);
            robot.ThenPress("OK");
            p->form.close();
        }
        const QByteArray file = ReadFile(IniPath());
        // Only the value of the known key changes, from 17 to the -1 of an empty selection. The
        // comment, the foreign section, the unknown key and the order of the lines stay.
        QVERIFY(file.startsWith("; my notes\r\n[Other]\r\nx=1\r\n[Data]\r\nApproximationsgrad=-1\r\nExtra=keep\r\n"));
        // Keys that the file did not have are added with their current values.
        QVERIFY(file.contains("Textlaenge=250\r\n"));
    }

    void fontComesBackRedAndSizedButNotBold()
    {
        {
            ModalRobot robot;
            auto p = Start(robot);
            QFont font(QStringLiteral("Courier New"));
            font.setPointSize(16);
            font.setBold(true);
            Controls(p->form).Memo1->setFont(font);
            Controls(p->form).Memo1->setTextColor(Qt::red);
            robot.ThenPress("OK");
            p->form.close();
        }
        // Red is in the lowest byte of the stored number, so pure red is 255. Blue is in the third
        // byte, see the 16711680 further down.
        QVERIFY(ReadFile(IniPath()).contains("SchriftFarbe=255\r\n"));
        ModalRobot robot;
        auto p = Start(robot);
        const QFont font = Controls(p->form).Memo1->font();
        QCOMPARE(font.family(), QStringLiteral("Courier New"));
        QCOMPARE(font.pointSize(), 16);
        // Name, size and colour are stored, the weight is not; a bold font comes back regular.
        QVERIFY(!font.bold());
        QCOMPARE(Controls(p->form).Memo1->textColor(), QColor(Qt::red));
    }

    // Extras > Optionen... > "Schriftart und Farbe": one dialog; its OK gives the text
    // area both and the settings file keeps them, its Cancel changes neither.
    void fontAndColourFromTheOneDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Abbrechen") << false;
    }
    void fontAndColourFromTheOneDialog()
    {
        QFETCH(bool, ok);
        {
            ModalRobot robot;
            auto p = Start(robot);
            // Queued in the order in which the boxes appear: first the options dialog, then the
            // font dialog that its button opens.
            robot.Then([](QWidget* options) {
                // Later, from the dialog's own loop: the robot answers the font dialog meanwhile.
                QTimer::singleShot(0, options, [options] {
                    QTest::mouseClick(Child<QPushButton>(*options, "BitBtn1"), Qt::LeftButton);
                    // The click returns only when the font dialog is closed again, so the options
                    // dialog is accepted after the font has been dealt with.
                    static_cast<QDialog*>(options)->accept();
                });
            });
            robot.Then([ok](QWidget* w) {
                auto* dialog = qobject_cast<quillor::FontColorDialog*>(w);
                QVERIFY(dialog);
                QFont font = dialog->currentFont();
                font.setPointSize(16);
                dialog->setCurrentFont(font);
                auto* colors = Child<QComboBox>(*dialog, "FontColor");
                colors->setCurrentIndex(colors->findText(QStringLiteral("Rot")));
                // setCurrentIndex does not send activated; the dialog is told of the colour as if
                // the user had picked it.
                emit colors->activated(colors->currentIndex());
                ok ? dialog->accept() : dialog->reject();
            });
            p->form.Optionen1Click();
            QCOMPARE(robot.seen().size(), size_t(2));  // the options dialog and the one font dialog
            // Font and colour go together: OK brings both, Cancel leaves the black and the 14
            // points of the defaults.
            QCOMPARE(Controls(p->form).Memo1->textColor(), ok ? QColor(Qt::red) : QColor(Qt::black));
            QCOMPARE(Controls(p->form).Memo1->font().pointSize(), ok ? 16 : 14);
            robot.ThenPress("OK");
            p->form.close();
        }
        const QByteArray file = ReadFile(IniPath());
        // The options dialog is accepted and the settings are saved in both rows; after Cancel
        // they still hold the old values.
        QVERIFY(file.contains(ok ? "SchriftFarbe=255\r\n" : "SchriftFarbe=0\r\n"));
        QVERIFY(file.contains(ok ? "SchriftGroesse=16\r\n" : "SchriftGroesse=14\r\n"));
    }

    // Values the text area cannot show as stored go back as they were, unless changed.
    void aSystemColourAndSizeZeroAreWrittenBackUnchanged()
    {
        // The text area shows this colour as black. Saving what is shown would write 0 and lose
        // the stored number.
        WriteFile(IniPath(), "[Data]\r\nSchriftFarbe=-2147483640\r\nSchriftGroesse=0\r\n");
        {
            ModalRobot robot;
            auto p = Start(robot);
            QCOMPARE(Controls(p->form).Memo1->textColor(), QColor(Qt::black));
            robot.ThenPress("OK");
            p->form.close();
        }
        QByteArray file = ReadFile(IniPath());
        QVERIFY(file.contains("SchriftFarbe=-2147483640\r\n"));
        QVERIFY(file.contains("SchriftGroesse=0\r\n"));
        {
            ModalRobot robot;
            auto p = Start(robot);
            // The second session starts over the file of the first. Setting another colour and
            // size is what lets go of the stored values, so now the shown ones are written.
            Controls(p->form).Memo1->setTextColor(Qt::blue);
            QFont font = Controls(p->form).Memo1->font();
            font.setPointSize(11);
            Controls(p->form).Memo1->setFont(font);
            robot.ThenPress("OK");
            p->form.close();
        }
        file = ReadFile(IniPath());
        // Blue is 255 in the third byte: 255 * 65536 = 16711680.
        QVERIFY(file.contains("SchriftFarbe=16711680\r\n"));
        QVERIFY(file.contains("SchriftGroesse=11\r\n"));
    }

    // Zeitlupe through its menu: the key comes with a pace chosen and goes with
    // "Aus"; a value of the file's own stays as long as nothing else is chosen,
    // and a pace the menu does not offer gets an item of its own.
    void slowMotionPaceChosenInTheMenuIsKept()
    {
        // The file as saved with the defaults and slow motion off: the section line and eight
        // keys, without a line for Zeitlupe.
        const QByteArray nineLines = "[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\n"
                                     "Grossbuchstaben=1\r\nDrucktitel=\r\nSchriftArt=Arial\r\nSchriftFarbe=0\r\n"
                                     "SchriftGroesse=14\r\n";
        // Skips "[Data]" and its line end, 6 + 2 = 8 characters.
        const QByteArray eightKeys = nineLines.mid(8);  // after a line of the user's, the others follow it
        // Each session starts over the file the one before left.
        const struct {
            // Given only where a session needs a file of its own; the others depend on the order
            // of the rows.
            QByteArray fileBefore;  // empty: as the session before left it
            QString checkedAtStart;
            int paceAtStart;        // characters a second, 0 off
            QString chosen;         // the item chosen, if any
            QByteArray fileAfter;
        } sessions[] = {
            {"", "ZeitlupeAus", 0, "ZeitlupeTempo5", nineLines + "Zeitlupe=5\r\n"},
            {"", "ZeitlupeTempo5", 5, "", nineLines + "Zeitlupe=5\r\n"},
            {"", "ZeitlupeTempo5", 5, "ZeitlupeTempo60", nineLines + "Zeitlupe=60\r\n"},
            {"", "ZeitlupeTempo60", 60, "ZeitlupeAus", nineLines},
            // What the menu wrote before it offered paces: the usual pace, kept as 1.
            {nineLines + "Zeitlupe=1\r\n", "ZeitlupeTempo15", 15, "", nineLines + "Zeitlupe=1\r\n"},
            {"", "ZeitlupeTempo15", 15, "ZeitlupeTempo15", nineLines + "Zeitlupe=15\r\n"},
            // A pace of the user's own, written into the file by hand.
            {"[Data]\r\nZeitlupe=7\r\n", "ZeitlupeTempo7", 7, "", "[Data]\r\nZeitlupe=7\r\n" + eightKeys},
            {"", "ZeitlupeTempo7", 7, "ZeitlupeTempo2", "[Data]\r\nZeitlupe=2\r\n" + eightKeys},
            // Out of range: the usual pace, and the value stays as long as it is not changed.
            {"[Data]\r\nZeitlupe=99\r\n", "ZeitlupeTempo15", 15, "", "[Data]\r\nZeitlupe=99\r\n" + eightKeys},
        };
        int n = 0;
        for (const auto& session : sessions) {
            const QString row = QStringLiteral("session %1").arg(++n);
            // Nothing is written for an empty entry, so the file saved by the previous session is
            // loaded.
            if (!session.fileBefore.isEmpty()) WriteFile(IniPath(), session.fileBefore);
            ModalRobot robot;
            auto p = Start(robot);
            quillor::TForm1& f = p->form;
            QStringList checked, paces;
            for (QAction* a : Controls(f).Zeitlupe1->actions()) {
                if (a->isChecked()) checked << a->objectName();
                // The item's data holds its pace. Items without a positive number, such as the one
                // for off, are not counted as paces.
                if (a->data().toInt() > 0) paces << QString::number(a->data().toInt());
            }
            // Compared as a list, so that a second checked item fails as well as a missing one.
            QVERIFY2(checked == QStringList{session.checkedAtStart}, qPrintable(row + ": " + checked.join(' ')));
            QVERIFY2(f.SlowMotionOn() == (session.paceAtStart != 0), qPrintable(row));
            if (session.paceAtStart) QVERIFY2(f.SlowMotionPerSecond() == session.paceAtStart, qPrintable(row));
            // The paces stand in their order, a pace of the file's own among them.
            QStringList sorted = paces;
            // Sorted by number; as text "15" would come before "2".
            std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
            // At least five, because a pace from the file adds an item and does not take the place
            // of one that the menu offers.
            QVERIFY2(paces == sorted && paces.size() >= 5, qPrintable(row + ": " + paces.join(' ')));
            if (!session.chosen.isEmpty()) {
                QAction* item = f.findChild<QAction*>(session.chosen);
                QVERIFY2(item && Controls(f).Zeitlupe1->actions().contains(item), qPrintable(row));
                // Choosing the item that is already checked counts as a choice too: a stored 1
                // shows as 15 and stays 1 until 15 is triggered, then the file gets Zeitlupe=15.
                item->trigger();
                QVERIFY2(item->isChecked(), qPrintable(row));
            }
            robot.ThenPress("OK");
            f.close();
            // The whole file is compared, so an additional, lost or moved line fails too.
            QVERIFY2(ReadFile(IniPath()) == session.fileAfter, qPrintable(row + ": " + ReadFile(IniPath())));
        }
    }

    // Any int, shown at most as large as the font dialog goes, so that the text
    // stays readable: the most negative one (a height of 2147483648 pixels, which
    // no int holds) as well as a mistyped 2000.
    void everyStoredSizeIsShownAndGoesBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // QFont returns -1 for the unit that was not used to set its size, so one of the two
        // columns is -1 in each row.
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        // Its magnitude, 2147483648, is one more than the largest int, so simply negating the
        // stored value would overflow. The size shown is held at 512 pixels.
        QTest::newRow("most negative") << QByteArray("-2147483648") << -1 << 512;
        QTest::newRow("one above") << QByteArray("-2147483647") << -1 << 512;
        QTest::newRow("largest") << QByteArray("2147483647") << 512 << -1;
        QTest::newRow("2000") << QByteArray("2000") << 512 << -1;
        QTest::newRow("100000") << QByteArray("100000") << 512 << -1;
        QTest::newRow("-100000") << QByteArray("-100000") << -1 << 512;
        QTest::newRow("the dialog's largest") << QByteArray("512") << 512 << -1;
        // A negative number is a height in pixels, a positive one a size in points: -19 gives 19
        // pixels.
        QTest::newRow("pixels") << QByteArray("-19") << -1 << 19;
    }

    // The bound is the font dialog's own: its size field takes 1 to 512 points.
    void storedSizesAreBoundedByTheFontDialogsRange()
    {
        quillor::FontColorDialog dialog(QFont(), Qt::black);
        QList<const QIntValidator*> sizes;
        for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            if (const auto* v = qobject_cast<const QIntValidator*>(edit->validator())) sizes.append(v);
        // Exactly one field with an integer validator, so the range checked below is certain to be
        // that of the size field.
        QCOMPARE(sizes.size(), 1);
        QCOMPARE(sizes[0]->bottom(), 1);
        // Ties the constant used for stored sizes to the dialog; changing one without the other
        // fails here.
        QCOMPARE(sizes[0]->top(), quillor::MaxFontSize);
    }
    void everyStoredSizeIsShownAndGoesBackUnchanged()
    {
        QFETCH(QByteArray, stored);
        // Qt warns when a font is given a size it does not accept. Such a warning fails the test
        // even if the size shown looks right.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QFont")));
        WriteFile(IniPath(), "[Data]\r\nSchriftGroesse=" + stored + "\r\n");
        {
            ModalRobot robot;
            auto p = Start(robot);
            QTEST(Controls(p->form).Memo1->font().pointSize(), "points");
            QTEST(Controls(p->form).Memo1->font().pixelSize(), "pixels");
            robot.ThenPress("OK");
            p->form.close();
        }
        // The limit applies to the display only: a stored 2000 shows as 512 points and is written
        // back as 2000.
        QVERIFY(ReadFile(IniPath()).contains("SchriftGroesse=" + stored + "\r\n"));
    }

    void storedDegreeOneLeavesTheSwitchesEnabled()
    {
        WriteFile(IniPath(), "[Data]\r\nApproximationsgrad=1\r\n");
        ModalRobot robot;
        auto p = Start(robot);
        QCOMPARE(Controls(p->form).ComboBox1->currentIndex(), 1);
        // Loading selects the degree without the reaction to a user's choice, so the switches stay
        // enabled. Choosing degree 1 from the list disables them, as the main window's tests
        // check.
        QVERIFY(Child<QCheckBox>(p->options, "EndWithPoint")->isEnabled());
        QVERIFY(Child<QCheckBox>(p->options, "CaseSensFlag")->isEnabled());
    }

    // The box names the file by its path, so that the user can find it.
    void aFailedWriteIsShownAndQuillorStillEnds()
    {
        // The settings file's place is taken by a folder: it cannot be written.
        QVERIFY(QDir(config_.path()).mkdir("Quillor.ini"));
        ModalRobot robot;
        auto p = Start(robot);
        QSignalSpy closed(&p->form, &quillor::TForm1::Closed);
        robot.ThenPress("OK");
        p->form.close();
        // The failed write must not keep the window open: it is reported and the window closes all
        // the same.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(robot.seen().back().title, QStringLiteral("Quillor 1.0"));
        QCOMPARE(robot.seen().back().text, QStringLiteral("nach %1 kann nicht geschrieben werden.").arg(IniPath()));
        QVERIFY(QFileInfo(IniPath()).isDir());
        // cleanup() removes files only; a folder left here would take the place of the settings
        // file in the tests that follow.
        QDir(IniPath()).removeRecursively();
    }

    // The options dialog during a run: its changes reach the next character.
    void optionsDuringARunApplyAtTheNextCharacter()
    {
        ModalRobot robot;
        auto p = Start(robot);
        quillor::TForm1& f = p->form;
        Controls(f).ComboBox1->setCurrentIndex(0);
        p->options.SetMaxLengthText("100000000");
        int countAtDialog = -1;
        Script s;
        s.Then([&] {
            robot.Then([&](QWidget* w) {
                auto* dialog = qobject_cast<quillor::TBtnBottomDlg*>(w);
                QVERIFY(dialog);
                countAtDialog = f.Engine().CharCount();
                // Three more than written at this moment, so the final length shows whether the
                // running engine took up the new maximum: at 50 characters the run has to end at
                // 53.
                dialog->SetMaxLengthText(QString::number(countAtDialog + 3));
                dialog->done(QDialog::Accepted);
            });
            f.Optionen1Click();
        });
        s.Start(40);
        f.Button1Click();
        // Fails if the dialog never opened, and also if it opened before the run had written
        // anything.
        QVERIFY(countAtDialog > 0);
        QCOMPARE(Controls(f).Memo1->length(), countAtDialog + 3);
        QCOMPARE(Controls(f).Gauge1->maxValue(), countAtDialog + 3);  // the gauge follows when the dialog closes
        QCOMPARE(Controls(f).Gauge1->percent(), 100);
    }

    void aNegativeLengthFromTheDialogIsRefusedByTheGauge()
    {
        ModalRobot robot;
        auto p = Start(robot);
        quillor::TForm1& f = p->form;
        const int before = Controls(f).Gauge1->maxValue();
        robot.Then([](QWidget* w) {
            auto* dialog = qobject_cast<quillor::TBtnBottomDlg*>(w);
            QVERIFY(dialog);
            dialog->SetMaxLengthText(QStringLiteral("-5"));
            // No OK is involved, and yet the text set before it is kept and checked, as the last
            // line of this test shows.
            dialog->close();  // the title bar's close button keeps the change too
        });
        f.Optionen1Click();
        // The options dialog is the first box, the refusal the second.
        QCOMPARE(robot.seen().size(), size_t(2));
        QCOMPARE(robot.seen()[1].text, QStringLiteral("Wert muß zwischen 1 und 2147483647 liegen."));
        // The two part here: the gauge keeps its old maximum while the options keep the refused
        // text.
        QCOMPARE(Controls(f).Gauge1->maxValue(), before);
        QCOMPARE(p->options.MaxLengthText(), QStringLiteral("-5"));
    }

    void periodSwitchDuringARunEndsWithAPeriod()
    {
        ModalRobot robot;
        auto p = Start(robot);
        quillor::TForm1& f = p->form;
        Controls(f).ComboBox1->setCurrentIndex(2);
        p->options.SetEndsWithPoint(false);
        p->options.SetMaxLengthText("100000000");
        Script s;
        s.Then([&] {
            robot.Then([&](QWidget* w) {
                auto* dialog = qobject_cast<quillor::TBtnBottomDlg*>(w);
                QVERIFY(dialog);
                dialog->SetEndsWithPoint(true);
                // The maximum is reached with the next character, and the period switch then
                // carries the run on until the text ends with a period. The final length is
                // therefore not known beforehand.
                dialog->SetMaxLengthText(QString::number(f.Engine().CharCount() + 1));
                dialog->done(QDialog::Accepted);
            });
            f.Optionen1Click();
        });
        s.Start(40);
        f.Button1Click();
        QVERIFY(Controls(f).Memo1->text().endsWith('.'));
        // At degree 2 the count is one ahead of the text, as in the degree 5 run of the main
        // window's tests.
        QCOMPARE(Controls(f).Memo1->length() + 1, f.Engine().CharCount());
    }

    void caseSwitchDuringARunIsReadAtTheNextStep()
    {
        // The program takes ownership of the host; this pointer is only for reading the record and
        // is valid as long as p lives.
        ReadingHost* reading = nullptr;
        // Built here instead of through Start(), because the program has to be given the recording
        // host when it is constructed.
        ProgramUnderTest p(config_.path(), [&](quillor::ControlPanel& panel, quillor::TextArea& text, const quillor::OptionsRead& options) {
            auto host = std::make_unique<ReadingHost>(panel, text, options);
            reading = host.get();
            return host;
        });
        // Has to come before Button1Click(), since the recording reads the engine's count.
        reading->engine = &p.program.Engine();
        quillor::TForm1& f = p.form;
        quillor::TBtnBottomDlg& options = p.options;
        ModalRobot robot;
        f.show();
        QTRY_VERIFY(!robot.seen().empty());
        // A degree above 1, where choosing from the list leaves the case switch enabled.
        Controls(f).ComboBox1->setCurrentIndex(4);
        options.SetMaxLengthText("100000000");
        int countAtDialog = -1;
        Script s;
        s.Then([&] {
            robot.Then([&](QWidget* w) {
                countAtDialog = f.Engine().CharCount();
                options.SetCaseSensitive(false);
                static_cast<QDialog*>(w)->done(QDialog::Accepted);
            });
            f.Optionen1Click();
        });
        // The run is first stopped and then ended by a confirmed close; the maximum of 100000000
        // would not end it within the test.
        s.Then([&] { Controls(f).Button2->click(); });
        s.Then([&] {
            robot.ThenPress("OK");
            f.close();
        });
        s.Start(60);
        f.Button1Click();
        QVERIFY(countAtDialog > 0);
        // Every read before the dialog saw the switch on, every read after it off.
        bool seenOff = false;
        // seenOff stays set once a read gives off. The values on, on, off, off pass; on, off, on
        // fails at the third, because a later on no longer equals !seenOff.
        for (const auto& [count, value] : reading->caseReads) {
            if (!value) seenOff = true;
            QVERIFY(value == !seenOff);
        }
        // Without this the loop would also pass with no reads at all, or with none after the
        // dialog.
        QVERIFY(seenOff);
    }
};

// Supplies main(). The include below brings in moc's code for SettingsTest, which is needed
// because the class is defined in this .cpp file.
QTEST_MAIN(SettingsTest)
#include "windowsettings_test.moc"
