// The main window driven as a user drives it: runs started, stopped, continued,
// restarted and closed, with the captions and enabled states at every point.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

#include "ui/widgets/Gauge.h"
#include "ui/help/HelpViewer.h"
#include "ui/widgets/TextArea.h"
#include "tests/support/ChildWidget.h"
#include "tests/ui/app/program_fixture.h"

using quillor::rsReady;
using namespace quillor;
using quillor::test::Child;

namespace {
const QString EndMessage = QStringLiteral("Die Textgenerierung ist beendet.");
const QString CloseQuestion = QStringLiteral("Quillor 1.0 für Windows beenden ?");

// The state of the window expected at one moment. The tests fill it as a braced list, so the order
// of the fields matters: five bools are easily swapped without a compiler error.
struct Look {
    QString caption;
    QString button1;
    bool button1Enabled;
    QString button2;
    bool button2Enabled;
    bool comboEnabled;
    bool memoEnabled;
    bool copyEnabled;
    bool printEnabled;
};

// Compares the window with l. A failed QCOMPARE returns from this function but not from its
// caller; the test is marked as failed and its later lines still run.
void CheckLook(TForm1& f, const Look& l)
{
    QCOMPARE(f.windowTitle(), l.caption);
    QCOMPARE(f.Button1->text(), l.button1);
    QCOMPARE(f.Button1->isEnabled(), l.button1Enabled);
    // The menu caption is derived from the button's: "Neu" expects "&Neu", anything else "&Start".
    // Button and menu item must also share their enabled state, so Look has no fields for the menu
    // items.
    QCOMPARE(f.Start1->text(), l.button1 == "Neu" ? QStringLiteral("&Neu") : QStringLiteral("&Start"));
    QCOMPARE(f.Start1->isEnabled(), l.button1Enabled);
    QCOMPARE(f.Button2->text(), l.button2);
    QCOMPARE(f.Button2->isEnabled(), l.button2Enabled);
    QCOMPARE(f.Stop1->text(), l.button2 == "Weiter" ? QStringLiteral("&Weiter") : QStringLiteral("S&top"));
    QCOMPARE(f.Stop1->isEnabled(), l.button2Enabled);
    QCOMPARE(f.ComboBox1->isEnabled(), l.comboEnabled);
    QCOMPARE(f.Memo1->isEnabled(), l.memoEnabled);
    QCOMPARE(f.Kopieren1->isEnabled(), l.copyEnabled);
    QCOMPARE(f.Drucken1->isEnabled(), l.printEnabled);
}

// The user's choice of a degree from the list.
void ChooseDegree(TForm1& f, int degree)
{
    f.ComboBox1->setCurrentIndex(degree);
    // Qt sends activated only when the user picks an entry, not from setCurrentIndex. Without this
    // line the index would change but the window's reaction to a choice would not run.
    emit f.ComboBox1->activated(degree);
}
}  // namespace

// Each test gets a fresh program and a fresh robot that answers modal boxes. Button1Click()
// returns only when the run is over, so whatever has to happen during a run is queued in a Script
// beforehand, and answers to boxes are queued in the robot before the call that opens them.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is shared by its tests, which is why cleanup() has to
    // remove the settings file between them.
    QTemporaryDir config_;
    std::unique_ptr<ProgramUnderTest> program_;
    std::unique_ptr<ModalRobot> robot_;

    TForm1& Form() { return program_->form; }
    // Starts the program and waits until the about box is gone. The robot has to exist before the
    // window is shown, because the box comes up by itself.
    void Show()
    {
        program_ = std::make_unique<ProgramUnderTest>(config_.path());
        robot_ = std::make_unique<ModalRobot>();
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        QTRY_VERIFY(!robot_->seen().empty());  // the about box came and went
        // That the box was seen does not mean it is closed; a test going on too early would find
        // the window blocked.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Drops the about box from the record, so that the counts in the tests start at zero.
        robot_->Forget();
    }
    // Takes text rather than a number, so that a test can also set an empty or a negative length.
    void SetLength(const QString& length) { program_->options.SetMaxLengthText(length); }
    // The next run's degree from the list, and its length in the options.
    void Choose(int degree, const QString& length)
    {
        ChooseDegree(Form(), degree);
        SetLength(length);
    }
    // A run with these that nobody interrupts: it ends with the end message.
    void RunToItsEnd(int degree, const QString& length)
    {
        Choose(degree, length);
        Form().Button1Click();
        // The count goes back to the last Forget(), so a test calling this twice needs a Forget()
        // in between.
        QCOMPARE(robot_->Count(EndMessage), 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        QDir::setCurrent(QUILLOR_DATA_DIR);  // where the base texts are
    }
    void init() { Show(); }
    void cleanup()
    {
        program_.reset();
        robot_.reset();
        // Removed after the program is gone, so that settings stored by one test do not become the
        // start values of the next.
        QFile::remove(config_.filePath("Quillor.ini"));
    }

    void startsReadyWithItsDesign()
    {
        TForm1& f = Form();
        // Before the first run there is nothing to stop, select, copy or print; only the start and
        // the choice of a degree are open.
        CheckLook(f, {"Quillor 1.0 - [bereit]", "Start", true, "Stop", false, true, false, false, false});
        QCOMPARE(f.Label2->text(), QStringLiteral("0"));
        for (QLabel* l : f.PassLabels) QCOMPARE(l->text(), QStringLiteral("0"));
        for (QLabel* l : f.HitLabels) QCOMPARE(l->text(), QStringLiteral("0"));
        QCOMPARE(f.Panel1->text(), QString());
        QCOMPARE(f.Gauge1->percent(), 0);
        QCOMPARE(f.ComboBox1->count(), 13);
        QCOMPARE(f.ComboBox1->currentIndex(), 3);  // the default without a settings file
        QCOMPARE(f.Memo1->length(), 0);
        // The size without the menu bar. resizeRule() begins with the same size.
        QCOMPARE(f.centralWidget()->size(), QSize(631, 431));
        QCOMPARE(f.focusWidget(), f.Button1);

        const char* names[] = {"Memo1", "Panel2", "Panel3", "GroupBox1", "GroupBox2", "GroupBox3", "Label1",
                               "Label2", "Label19", "ComboBox1", "Gauge1", "Panel1", "Button1", "Button2"};
        // The lookup goes by object name, so renaming a control in the form breaks this even if
        // its member keeps its name.
        for (const char* name : names) QVERIFY2(f.findChild<QWidget*>(name), name);
        for (int i = 3; i <= 14; ++i) QVERIFY(f.findChild<QLabel*>(QStringLiteral("Label%1").arg(i)));
        QCOMPARE(f.findChild<QLabel*>("Label3")->text(), QStringLiteral("Basistext 1 :"));
        QCOMPARE(f.findChild<QLabel*>("Label9")->text(), QStringLiteral("Basistext 4 :"));
        QCOMPARE(f.GroupBox1->title(), QStringLiteral("Durchläufe und Treffer"));
        QCOMPARE(f.GroupBox2->title(), QStringLiteral("Analyseeinheit"));
        QCOMPARE(f.GroupBox3->title(), QStringLiteral("Texteigenschaften"));

        const QStringList menus = {"&Datei", "&Extras", "&Hilfe"};
        QStringList shown;
        for (QAction* a : f.menuBar()->actions()) shown << a->text();
        QCOMPARE(shown, menus);
        QStringList items;
        // Separators are listed as "-", so the comparison covers the grouping of the items as well
        // as their order.
        for (QAction* a : f.Datei1->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"&Start", "S&top", "-", "&Drucken...", "-", "&Beenden"}));
        items.clear();
        for (QAction* a : f.Extras1->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"Text &kopieren", "-", "&Optionen..."}));
        items.clear();
        for (QAction* a : f.Hilfe1->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"&Hilfe", "-", "&Info"}));
        QCOMPARE(f.Hilfe2->shortcut(), QKeySequence(Qt::Key_F1));
    }

    // Start, Stop, another degree, the own degree again, Continue, the end message.
    void stopChangeDegreeContinue()
    {
        TForm1& f = Form();
        Choose(0, "100000000");  // longer than the test: the script ends the run
        Script s;
        // The steps run one after the other from within Button1Click() below. A failed check in a
        // step leaves only that step, not the test function.
        s.Then([&] {
            CheckLook(f, {"Quillor 1.0 - [läuft]", "Start", false, "Stop", true, false, false, false, false});
            QCOMPARE(f.focusWidget(), f.Button2);
            f.Button2->click();
        });
        s.Then([&] {
            CheckLook(f, {"Quillor 1.0 - [angehalten]", "Neu", true, "Weiter", true, true, true, true, true});
            // The held run belongs to degree 0. With degree 4 chosen it cannot be continued, so
            // Button2 and Stop1 go off while a new start stays possible; going back to 0 makes it
            // continuable again.
            ChooseDegree(f, 4);
            QVERIFY(!f.Button2->isEnabled());
            QVERIFY(!f.Stop1->isEnabled());
            QVERIFY(f.Button1->isEnabled());
            ChooseDegree(f, 0);
            QVERIFY(f.Button2->isEnabled());
            QVERIFY(f.Stop1->isEnabled());
            f.Memo1->setSelection(0, 3);  // the user moves the caret away during the pause
            f.Button2->click();
        });
        s.Then([&] {
            CheckLook(f, {"Quillor 1.0 - [läuft weiter]", "Neu", false, "Stop", true, false, false, false, false});
            // A maximum lowered below the count ends the run at its next test.
            SetLength("1");
        });
        s.Start(40);
        f.Button1Click();
        // Button1Click() has returned, which alone does not show that the three steps took place.
        QVERIFY(s.Done());
        QCOMPARE(robot_->Count(EndMessage), 1);
        CheckLook(f, {"Quillor 1.0 - [beendet]", "Neu", true, "Stop", false, true, true, true, true});
        // Had a character replaced the selection made in the pause, the text would be shorter.
        QVERIFY(f.Memo1->length() > 3);
        // At degree 0 the count and the text agree. At degree 5 the count is one ahead, see
        // degreeFiveRunEndsOneAheadOfItsText().
        QCOMPARE(f.Memo1->length(), f.Engine().CharCount());
        QCOMPARE(f.Label2->text(), QString::number(f.Engine().CharCount()));
        QCOMPARE(f.Engine().RunState(), rsReady);
    }

    void newWhilePausedStartsTheNewDegree()
    {
        TForm1& f = Form();
        Choose(1, "100000000");
        Script s;
        s.Then([&] { f.Button2->click(); });
        s.Then([&] {
            // Degree and length are changed while the run for degree 1 is held, so the checks
            // below can tell which of the two runs wrote the text.
            Choose(0, "40");
            f.Button1->click();  // "Neu": the held run ends, a new one begins
        });
        s.Start(40);
        f.Button1Click();
        QCOMPARE(robot_->Count(EndMessage), 1);  // only the new run's end
        QCOMPARE(f.Engine().Order(), 0);
        // Exactly 40: nothing of the held run's text is left in front of the new one.
        QCOMPARE(f.Memo1->length(), 40);
        QCOMPARE(f.Button1->text(), QStringLiteral("Neu"));
        QCOMPARE(f.Start1->text(), QStringLiteral("&Neu"));
    }

    void closeIsConfirmedOrRefused()
    {
        TForm1& f = Form();
        QSignalSpy closed(&f, &TForm1::Closed);
        // Queued first, because close() opens the question and returns only after it has been
        // answered.
        robot_->ThenPress("Abbrechen");
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QCOMPARE(closed.count(), 0);
        // A refused close must not store anything; the settings are written only once the user has
        // confirmed.
        QVERIFY(!QFile::exists(config_.filePath("Quillor.ini")));
        QCOMPARE(robot_->seen().back().title, QStringLiteral("Bestätigung"));
        QCOMPARE(robot_->seen().back().text, CloseQuestion);

        robot_->ThenPress("OK");
        f.Beenden1->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(QFile::exists(config_.filePath("Quillor.ini")));
    }

    void closeDuringARun_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("running") << false;
        QTest::newRow("paused") << true;
    }
    void closeDuringARun()
    {
        QFETCH(bool, paused);
        TForm1& f = Form();
        Choose(0, "100000000");
        QSignalSpy closed(&f, &TForm1::Closed);
        // Set inside the last step and checked after the run, so it also fails if that step is
        // never reached.
        bool stillThere = false;
        Script s;
        // The paused row has one step more; the two closing steps are the same for both rows.
        if (paused) s.Then([&] { f.Button2->click(); });
        s.Then([&] {
            robot_->ThenPress("Abbrechen");
            f.close();
        });
        s.Then([&] {
            // The refused question must leave the run as it was: a paused run stays paused, a
            // running one goes on.
            QCOMPARE(f.Engine().RunState(), paused ? quillor::rsPaused : quillor::rsRunning);
            robot_->ThenPress("OK");
            f.close();
            // Confirmed: the settings are written at once, the window stays until the run unwinds.
            stillThere = f.isVisible() && QFile::exists(config_.filePath("Quillor.ini")) && closed.isEmpty();
        });
        s.Start(40);
        f.Button1Click();
        QVERIFY(stillThere);
        QCOMPARE(closed.count(), 1);
        // A run ended by closing the window gives no end message. The question, though, was asked
        // twice, once refused and once confirmed.
        QCOMPARE(robot_->Count(EndMessage), 0);
        QCOMPARE(robot_->Count(CloseQuestion), 2);
        QVERIFY(f.Memo1->length() < 100000000);
        QCOMPARE(f.Engine().RunState(), rsReady);
    }

    void lengthZeroEndsAtOnceAndNegativeIsRefused()
    {
        TForm1& f = Form();
        // An empty length counts as zero: the run starts, writes nothing and still reports its
        // end, unlike the negative length below.
        RunToItsEnd(0, "");
        QCOMPARE(f.Memo1->length(), 0);

        // Without this the end message of the first run would be seen()[0] and the size check
        // would find two boxes.
        robot_->Forget();
        SetLength("-5");
        f.Button1Click();
        QCOMPARE(robot_->seen().size(), size_t(1));
        QCOMPARE(robot_->seen()[0].title, QStringLiteral("Quillor 1.0"));
        QCOMPARE(robot_->seen()[0].text, QStringLiteral("Wert muß zwischen 1 und 2147483647 liegen."));
        // No run took place, and the window says so.
        QCOMPARE(f.Engine().RunState(), rsReady);
        QVERIFY(f.Button1->isEnabled() && f.Start1->isEnabled());
        QVERIFY(!f.Button2->isEnabled() && !f.Stop1->isEnabled());
        QVERIFY(f.ComboBox1->isEnabled());
        QVERIFY(!f.windowTitle().contains(QStringLiteral("läuft")));
        // The refusal must not block the next start: with a valid length the same button works
        // again.
        SetLength("5");
        f.Button1Click();
        QCOMPARE(f.Memo1->length(), 5);
    }

    void copiesTheSelectionOrTheWholeText()
    {
        TForm1& f = Form();
        Choose(1, "60");
        f.Button1Click();
        const QString text = f.Memo1->text();
        QCOMPARE(text.size(), 60);
        f.Memo1->setSelection(10, 7);
        f.Kopieren1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(10, 7));
        // Setting the caret drops the selection, which is the case where the whole text is copied.
        f.Memo1->setCaretPosition(0);
        f.Kopieren1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(f.Memo1->selectionLength(), 60);  // the whole text stays selected
    }

    void typedDegreeSelectsNothing()
    {
        TForm1& f = Form();
        QLineEdit* edit = f.ComboBox1->lineEdit();
        // Selected so that the typed digit replaces the "3" instead of being added to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_5);
        // The list has an entry "5" too, but typing does not select it; the text changes and the
        // index becomes -1.
        QCOMPARE(f.ComboBox1->currentIndex(), -1);
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_7);  // one typed character only
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("5"));
        ChooseDegree(f, 12);
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("12"));
        // Puts the cursor behind the "12" without marking it. With a selection the keys would
        // replace the text and the test would not show that adding is refused.
        edit->end(false);
        QTest::keyClicks(edit, "34");  // nothing is typed behind a chosen "12"
        QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("12"));
        QCOMPARE(f.ComboBox1->currentIndex(), 12);
    }

    void enterStartsARunFromTheTextAreaToo()
    {
        TForm1& f = Form();
        Choose(0, "20");
        // The text area is disabled before the first run, and a disabled widget takes neither
        // focus nor keys.
        f.Memo1->setEnabled(true);
        f.Memo1->setFocus();
        QTest::keyClick(f.Memo1, Qt::Key_Return);
        QCOMPARE(robot_->Count(EndMessage), 1);
        QCOMPARE(f.Memo1->length(), 20);
    }

    void degreeZeroAndOneDisableTheSearchSwitches()
    {
        TForm1& f = Form();
        TBtnBottomDlg& o = program_->options;
        auto* endWithPoint = Child<QCheckBox>(o, "EndWithPoint");
        auto* caseSensFlag = Child<QCheckBox>(o, "CaseSensFlag");
        // Switched on before the choice, so that the check below shows that disabling the box
        // leaves its value alone.
        o.SetEndsWithPoint(true);
        ChooseDegree(f, 1);
        QVERIFY(!endWithPoint->isEnabled() && !caseSensFlag->isEnabled());
        QVERIFY(o.EndsWithPoint());
        ChooseDegree(f, 7);
        QVERIFY(endWithPoint->isEnabled() && caseSensFlag->isEnabled());
    }

    void resizeRule()
    {
        TForm1& f = Form();
        struct Case {
            // Expected from the width W: above 910 the text area stays 900 wide and is centred,
            // (1000 - 900) / 2 = 50; up to 910 it is W - 10 wide at 5. Its height is H - 185, so
            // 431 gives 246. Panel3 moves to (W - 625) / 2, rounded down, so 1000 gives 187; at
            // 625 and below it stays where it was.
            int W, H, memoLeft, memoWidth, memoHeight, panel3Left;
        };
        // In this order: a narrow window keeps Panel3 where the case before left it.
        const Case cases[] = {
            {631, 431, 5, 621, 246, 3}, {1000, 500, 50, 900, 315, 187}, {911, 431, 5, 900, 246, 143},
            {910, 431, 5, 900, 246, 142}, {600, 431, 5, 590, 246, 142}, {625, 300, 5, 615, 115, 142},
        };
        for (const Case& c : cases) {
            // The sizes in the table are those of the central widget, so the height of the menu
            // bar is added for the window.
            f.resize(c.W, c.H + f.menuBar()->height());
            QTRY_COMPARE(f.centralWidget()->size(), QSize(c.W, c.H));
            const QString row = QStringLiteral("W=%1").arg(c.W);
            QVERIFY2(f.Memo1->geometry() == QRect(c.memoLeft, 0, c.memoWidth, c.memoHeight), qPrintable(row));
            QVERIFY2(f.Panel3->x() == c.panel3Left, qPrintable(row));
            QVERIFY2(f.Panel2->geometry() == QRect(0, c.H - 182, c.W, 182), qPrintable(row));
        }
    }

    void aboutBoxOnceAtStartThenOnDemandDuringARun()
    {
        TForm1& f = Form();
        QTest::qWait(100);
        QVERIFY(robot_->seen().empty());  // Show() saw it once; it does not come again by itself

        Choose(0, "100000000");
        // Both start at -1, so that a box that never opens fails the check before > 0 instead of
        // passing as equal counts.
        int before = -1;
        int after = -1;
        Script s;
        s.Then([&] {
            robot_->Then([&](QWidget* w) {
                QCOMPARE(w, static_cast<QWidget*>(&program_->about));
                before = f.Engine().CharCount();
                // qWait keeps handling events, so a run that was not held would go on writing here
                // and the two counts would differ.
                QTest::qWait(30);  // the run waits while the box is open
                after = f.Engine().CharCount();
                static_cast<QDialog*>(w)->done(QDialog::Accepted);
            });
            f.Info1->trigger();
        });
        // Lets the run end by itself shortly after the box: with 200 characters written the
        // maximum becomes 205.
        s.Then([&] { SetLength(QString::number(f.Engine().CharCount() + 5)); });
        s.Start(40);
        f.Button1Click();
        QVERIFY(before > 0);
        QCOMPARE(after, before);
        QVERIFY(f.Engine().CharCount() > before);  // and went on afterwards
        QCOMPARE(robot_->Count(EndMessage), 1);
    }

    void helpOpensContentsAndTheMainWindowTopic()
    {
        TForm1& f = Form();
        f.Hilfe2->trigger();
        HelpViewer* viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("inhalt"));
        // Closed before the next request, so that ActiveHelpViewer() cannot return this one for
        // it.
        viewer->close();

        f.Button1->setFocus();
        // Shift+F1 asks for the topic of the focused control, while plain F1 is the shortcut of
        // the menu item that opens the contents.
        QTest::keyClick(f.Button1, Qt::Key_F1, Qt::ShiftModifier);
        viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic2"));
        viewer->close();

        // From a control without a context of its own, the window's context is asked for.
        f.ComboBox1->lineEdit()->setFocus();
        QTest::keyClick(f.ComboBox1->lineEdit(), Qt::Key_F1, Qt::ShiftModifier);
        viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic2"));
        viewer->close();
    }

    // The book method in the window: degree 5, length 300.
    void degreeFiveRunEndsOneAheadOfItsText()
    {
        TForm1& f = Form();
        RunToItsEnd(5, "300");
        QCOMPARE(f.Memo1->length(), 299);
        QCOMPARE(f.Label2->text(), QStringLiteral("300"));
        QCOMPARE(f.Gauge1->percent(), 100);
        QCOMPARE(f.Panel1->text().size(), 4);
        int hits = 0;
        for (QLabel* l : f.HitLabels) hits += l->text().toInt();
        // The first four characters are no hits; each later one adds one to the sum over the
        // labels, so 299 characters give 295.
        QCOMPARE(hits, 299 - 4);
    }
};

// Provides main() with a QApplication. The .moc file has to be included below it because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
