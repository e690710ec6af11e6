// The main window driven as a user drives it: runs started, stopped, continued,
// restarted and closed, with the captions and enabled states at every point.
#include <QAccessible>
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
#include <QWheelEvent>

#include "ui/common/Cp1252.h"
#include "ui/widgets/ContextDisplay.h"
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
// The program's name and version, and no system: it runs where it was built.
const QString CloseQuestion = QStringLiteral("Quillor 1.0 beenden ?");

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

void CheckLook(TForm1& f, const Look& l)
{
    QCOMPARE(f.windowTitle(), l.caption);
    QCOMPARE(Controls(f).Button1->text(), l.button1);
    QCOMPARE(Controls(f).Button1->isEnabled(), l.button1Enabled);
    QCOMPARE(Controls(f).Start1->text(), l.button1 == "Neu" ? QStringLiteral("&Neu") : QStringLiteral("&Start"));
    QCOMPARE(Controls(f).Start1->isEnabled(), l.button1Enabled);
    QCOMPARE(Controls(f).Button2->text(), l.button2);
    QCOMPARE(Controls(f).Button2->isEnabled(), l.button2Enabled);
    QCOMPARE(Controls(f).Stop1->text(), l.button2 == "Weiter" ? QStringLiteral("&Weiter") : QStringLiteral("S&top"));
    QCOMPARE(Controls(f).Stop1->isEnabled(), l.button2Enabled);
    QCOMPARE(Controls(f).ComboBox1->isEnabled(), l.comboEnabled);
    QCOMPARE(Controls(f).Memo1->isEnabled(), l.memoEnabled);
    QCOMPARE(Controls(f).Kopieren1->isEnabled(), l.copyEnabled);
    QCOMPARE(Controls(f).Drucken1->isEnabled(), l.printEnabled);
    QCOMPARE(Controls(f).TextSpeichern1->isEnabled(), l.printEnabled);  // a text to save is one to print
}

// The user's choice of a degree from the list.
void ChooseDegree(TForm1& f, int degree)
{
    Controls(f).ComboBox1->setCurrentIndex(degree);
    emit Controls(f).ComboBox1->activated(degree);
}

// A digit typed as a user types it: click into the field, select all, type.
void TypeDegree(TForm1& f, QChar digit)
{
    QLineEdit* edit = Controls(f).ComboBox1->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString(digit));
    QCOMPARE(Controls(f).ComboBox1->currentText(), QString(digit));
}

int Sum(const std::array<QLabel*, 4>& labels)
{
    int sum = 0;
    for (QLabel* l : labels) sum += l->text().toInt();
    return sum;
}

// What a label showed each time it was painted.
class PaintLog : public QObject {
public:
    explicit PaintLog(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList shown;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Paint) shown << label_->text();
        return false;
    }
    // Every number from first to last was on screen.
    bool ShowedEvery(int first, int last) const
    {
        for (int n = first; n <= last; ++n)
            if (!shown.contains(QString::number(n))) return false;
        return true;
    }

private:
    QLabel* label_;
};

QString WithoutRepeats(const QStringList& items)
{
    QString joined;
    for (const QString& item : items)
        if (!item.isEmpty() && !joined.endsWith(item)) joined += item;
    return joined;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir config_;
    std::unique_ptr<ProgramUnderTest> program_;
    std::unique_ptr<ModalRobot> robot_;

    TForm1& Form() { return program_->form; }
    void Show()
    {
        program_ = std::make_unique<ProgramUnderTest>(config_.path());
        robot_ = std::make_unique<ModalRobot>();
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        QTRY_VERIFY(!robot_->seen().empty());  // the about box came and went
        QTRY_VERIFY(!QApplication::activeModalWidget());
        robot_->Forget();
    }
    void SetLength(const QString& length) { program_->options.SetMaxLengthText(length); }
    void ActivateForm()
    {
        Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Form()));
    }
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
        QCOMPARE(robot_->Count(EndMessage), 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        QDir::setCurrent(QUILLOR_DATA_DIR);  // where the base texts are
    }
    void init() { Show(); }
    // Starts the program again over the given settings file.
    void Restart(const QByteArray& ini)
    {
        program_.reset();
        WriteFile(config_.filePath("Quillor.ini"), ini);
        Show();
    }
    void cleanup()
    {
        program_.reset();
        robot_.reset();
        QFile::remove(config_.filePath("Quillor.ini"));
    }

    void startsReadyWithItsDesign()
    {
        TForm1& f = Form();
        CheckLook(f, {"Quillor 1.0 - [bereit]", "Start", true, "Stop", false, true, false, false, false});
        QCOMPARE(Controls(f).Label2->text(), QStringLiteral("0"));
        for (QLabel* l : Controls(f).PassLabels) QCOMPARE(l->text(), QStringLiteral("0"));
        for (QLabel* l : Controls(f).HitLabels) QCOMPARE(l->text(), QStringLiteral("0"));
        QCOMPARE(Controls(f).Panel1->text(), QString());
        QCOMPARE(Controls(f).Gauge1->percent(), 0);
        QCOMPARE(Controls(f).ComboBox1->count(), 17);  // degrees 0 to 12, then the word degrees 1 to 4
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), 3);  // the default without a settings file
        QCOMPARE(Controls(f).Memo1->length(), 0);
        QCOMPARE(f.centralWidget()->size(), QSize(631, 431));
        QCOMPARE(f.focusWidget(), Controls(f).Button1);

        const char* names[] = {"Memo1", "Panel2", "Panel3", "GroupBox1", "GroupBox2", "GroupBox3", "Label1",
                               "Label2", "Label19", "ComboBox1", "Gauge1", "Panel1", "Button1", "Button2"};
        for (const char* name : names) QVERIFY2(f.findChild<QWidget*>(name), name);
        for (int i = 3; i <= 14; ++i) QVERIFY(f.findChild<QLabel*>(QStringLiteral("Label%1").arg(i)));
        QCOMPARE(f.findChild<QLabel*>("Label3")->text(), QStringLiteral("Basistext 1 :"));
        QCOMPARE(f.findChild<QLabel*>("Label9")->text(), QStringLiteral("Basistext 4 :"));
        QCOMPARE(Controls(f).GroupBox1->title(), QStringLiteral("Durchläufe und Treffer"));
        QCOMPARE(Controls(f).GroupBox2->title(), QStringLiteral("Analyseeinheit"));
        QCOMPARE(Controls(f).GroupBox3->title(), QStringLiteral("Texteigenschaften"));

        const QStringList menus = {"&Datei", "&Extras", "&Hilfe"};
        QStringList shown;
        for (QAction* a : f.menuBar()->actions()) shown << a->text();
        QCOMPARE(shown, menus);
        QStringList items;
        for (QAction* a : Controls(f).Datei1->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"&Start", "S&top", "-", "&Eigene Texte...", "&Mitgelieferte Texte", "-",
                                     "Text &speichern...", "&Drucken...", "-", "&Beenden"}));
        // The shipped texts are in use: there is nothing to go back to.
        QVERIFY(Controls(f).EigeneTexte1->isEnabled() && !Controls(f).MitgelieferteTexte1->isEnabled());
        items.clear();
        for (QAction* a : Controls(f).Extras1->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"Text &kopieren", "-", "&Optionen...", "-", "&Zeitlupe", "-", "&Herkunft einfärben", "&Alle Stufen...",
                                     "&Informationsgehalt..."}));
        items.clear();
        for (QAction* a : Controls(f).Zeitlupe1->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? QStringLiteral(" *") : QString()));
        QCOMPARE(items, QStringList({"&Aus *", "-", "2 Zeichen pro Sekunde", "5 Zeichen pro Sekunde",
                                     "15 Zeichen pro Sekunde", "30 Zeichen pro Sekunde", "60 Zeichen pro Sekunde"}));
        QVERIFY(!f.SlowMotionOn() && Controls(f).Zeitlupe1->menuAction()->isEnabled());
        items.clear();
        for (QAction* a : Controls(f).Hilfe1->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"&Hilfe", "-", "&Info"}));
        QCOMPARE(Controls(f).Hilfe2->shortcut(), QKeySequence(Qt::Key_F1));
    }

    // Start, Stop, another degree, the own degree again, Continue, the end message.
    void stopChangeDegreeContinue()
    {
        TForm1& f = Form();
        Choose(0, "100000000");  // longer than the test: the script ends the run
        Script s;
        s.Then([&] {
            CheckLook(f, {"Quillor 1.0 - [läuft]", "Start", false, "Stop", true, false, false, false, false});
            QCOMPARE(f.focusWidget(), Controls(f).Button2);
            Controls(f).Button2->click();
        });
        s.Then([&] {
            CheckLook(f, {"Quillor 1.0 - [angehalten]", "Neu", true, "Weiter", true, true, true, true, true});
            ChooseDegree(f, 4);
            QVERIFY(!Controls(f).Button2->isEnabled());
            QVERIFY(!Controls(f).Stop1->isEnabled());
            QVERIFY(Controls(f).Button1->isEnabled());
            ChooseDegree(f, 0);
            QVERIFY(Controls(f).Button2->isEnabled());
            QVERIFY(Controls(f).Stop1->isEnabled());
            Controls(f).Memo1->setSelection(0, 3);  // the user moves the caret away during the pause
            Controls(f).Button2->click();
        });
        s.Then([&] {
            CheckLook(f, {"Quillor 1.0 - [läuft weiter]", "Neu", false, "Stop", true, false, false, false, false});
            // A maximum lowered below the count ends the run at its next test.
            SetLength("1");
        });
        s.Start(40);
        f.Button1Click();
        QVERIFY(s.Done());
        QCOMPARE(robot_->Count(EndMessage), 1);
        CheckLook(f, {"Quillor 1.0 - [beendet]", "Neu", true, "Stop", false, true, true, true, true});
        // Had a character replaced the selection made in the pause, the text would be shorter.
        QVERIFY(Controls(f).Memo1->length() > 3);
        QCOMPARE(Controls(f).Memo1->length(), f.Engine().CharCount());
        QCOMPARE(Controls(f).Label2->text(), QString::number(f.Engine().CharCount()));
        QCOMPARE(f.Engine().RunState(), rsReady);
    }

    void newWhilePausedStartsTheNewDegree()
    {
        TForm1& f = Form();
        Choose(1, "100000000");
        Script s;
        s.Then([&] { Controls(f).Button2->click(); });
        s.Then([&] {
            Choose(0, "40");
            Controls(f).Button1->click();  // "Neu": the held run ends, a new one begins
        });
        s.Start(40);
        f.Button1Click();
        QCOMPARE(robot_->Count(EndMessage), 1);  // only the new run's end
        QCOMPARE(f.Engine().Order(), 0);
        QCOMPARE(Controls(f).Memo1->length(), 40);
        QCOMPARE(Controls(f).Button1->text(), QStringLiteral("Neu"));
        QCOMPARE(Controls(f).Start1->text(), QStringLiteral("&Neu"));
    }

    void closeIsConfirmedOrRefused()
    {
        TForm1& f = Form();
        QSignalSpy closed(&f, &TForm1::Closed);
        robot_->ThenPress("Abbrechen");
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QCOMPARE(closed.count(), 0);
        QVERIFY(!QFile::exists(config_.filePath("Quillor.ini")));
        QCOMPARE(robot_->seen().back().title, QStringLiteral("Bestätigung"));
        QCOMPARE(robot_->seen().back().text, CloseQuestion);

        robot_->ThenPress("OK");
        Controls(f).Beenden1->trigger();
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
        bool stillThere = false;
        Script s;
        if (paused) s.Then([&] { Controls(f).Button2->click(); });
        s.Then([&] {
            robot_->ThenPress("Abbrechen");
            f.close();
        });
        s.Then([&] {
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
        QCOMPARE(robot_->Count(EndMessage), 0);
        QCOMPARE(robot_->Count(CloseQuestion), 2);
        QVERIFY(Controls(f).Memo1->length() < 100000000);
        QCOMPARE(f.Engine().RunState(), rsReady);
    }

    void lengthZeroEndsAtOnceAndNegativeIsRefused()
    {
        TForm1& f = Form();
        RunToItsEnd(0, "");
        QCOMPARE(Controls(f).Memo1->length(), 0);

        robot_->Forget();
        SetLength("-5");
        f.Button1Click();
        QCOMPARE(robot_->seen().size(), size_t(1));
        QCOMPARE(robot_->seen()[0].title, QStringLiteral("Quillor 1.0"));
        QCOMPARE(robot_->seen()[0].text, QStringLiteral("Wert muß zwischen 1 und 2147483647 liegen."));
        // No run took place, and the window says so.
        QCOMPARE(f.Engine().RunState(), rsReady);
        QVERIFY(Controls(f).Button1->isEnabled() && Controls(f).Start1->isEnabled());
        QVERIFY(!Controls(f).Button2->isEnabled() && !Controls(f).Stop1->isEnabled());
        QVERIFY(Controls(f).ComboBox1->isEnabled());
        QVERIFY(!f.windowTitle().contains(QStringLiteral("läuft")));
        SetLength("5");
        f.Button1Click();
        QCOMPARE(Controls(f).Memo1->length(), 5);
    }

    void copiesTheSelectionOrTheWholeText()
    {
        TForm1& f = Form();
        Choose(1, "60");
        f.Button1Click();
        const QString text = Controls(f).Memo1->text();
        QCOMPARE(text.size(), 60);
        Controls(f).Memo1->setSelection(10, 7);
        Controls(f).Kopieren1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(10, 7));
        Controls(f).Memo1->setCaretPosition(0);
        Controls(f).Kopieren1->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(Controls(f).Memo1->selectionLength(), 60);  // the whole text stays selected
    }

    void typedDegreeSelectsNothing()
    {
        TForm1& f = Form();
        QLineEdit* edit = Controls(f).ComboBox1->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_5);
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), -1);
        QCOMPARE(Controls(f).ComboBox1->currentText(), QStringLiteral("5"));
        QTest::keyClick(edit, Qt::Key_7);  // one typed character only
        QCOMPARE(Controls(f).ComboBox1->currentText(), QStringLiteral("5"));
        ChooseDegree(f, 12);
        QCOMPARE(Controls(f).ComboBox1->currentText(), QStringLiteral("12"));
        edit->end(false);
        QTest::keyClicks(edit, "34");  // nothing is typed behind a chosen "12"
        QCOMPARE(Controls(f).ComboBox1->currentText(), QStringLiteral("12"));
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), 12);
    }

    // The typed digit must stay "no item selected" while Start (Enter or a click)
    // moves the focus to Stop, through the pause, and into the settings file.
    void typedDegreeRunsWithoutADegree_data()
    {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("click on Start") << true;
    }
    void typedDegreeRunsWithoutADegree()
    {
        QFETCH(bool, byClick);
        TForm1& f = Form();
        ActivateForm();
        TypeDegree(f, u'5');
        Script s;
        s.When([&] { return Sum(Controls(f).PassLabels) > 0; }, [&] {
            QCOMPARE(f.Engine().Order(), -1);
            QCOMPARE(Controls(f).Label2->text(), QStringLiteral("-1"));
            QCOMPARE(Controls(f).Memo1->length(), 0);
            QCOMPARE(Controls(f).ComboBox1->currentIndex(), -1);
            QTest::mouseClick(Controls(f).Button2, Qt::LeftButton);
        });
        s.When([&] { return Controls(f).Button2->text() == QStringLiteral("Weiter"); }, [&] {
            // The index is still -1, the run's own degree: it may go on.
            QCOMPARE(Controls(f).ComboBox1->currentIndex(), -1);
            QCOMPARE(Controls(f).ComboBox1->currentText(), QStringLiteral("5"));
            QVERIFY(Controls(f).Button2->isEnabled());
            robot_->ThenPress("OK");
            f.close();
        });
        s.Start(20);
        if (byClick)
            QTest::mouseClick(Controls(f).Button1, Qt::LeftButton);
        else
            QTest::keyClick(Controls(f).ComboBox1->lineEdit(), Qt::Key_Return);
        QVERIFY(s.Done());
        QVERIFY(ReadFile(config_.filePath("Quillor.ini")).contains("Approximationsgrad=-1\r\n"));
    }

    void typedDigitOfThePausedDegreeLeavesOnlyNew()
    {
        TForm1& f = Form();
        ActivateForm();
        ChooseDegree(f, 0);
        SetLength("100000000");
        Script s;
        s.Then([&] { QTest::mouseClick(Controls(f).Button2, Qt::LeftButton); });
        s.When([&] { return Controls(f).Button2->text() == QStringLiteral("Weiter"); }, [&] {
            TypeDegree(f, u'0');
            QVERIFY(!Controls(f).Button2->isEnabled());
            QTest::keyClick(Controls(f).ComboBox1->lineEdit(), Qt::Key_Tab);  // the focus moves on
            QVERIFY(!Controls(f).ComboBox1->lineEdit()->hasFocus());
            QCOMPARE(Controls(f).ComboBox1->currentIndex(), -1);
            QVERIFY(!Controls(f).Button2->isEnabled() && !Controls(f).Stop1->isEnabled());
            QTest::mouseClick(Controls(f).Button1, Qt::LeftButton);  // "Neu"
        });
        s.When([&] { return f.Engine().Order() == -1 && Sum(Controls(f).PassLabels) > 0; }, [&] {
            QCOMPARE(Controls(f).Label2->text(), QStringLiteral("-1"));
            QCOMPARE(Controls(f).Memo1->length(), 0);
            robot_->ThenPress("OK");
            f.close();
        });
        s.Start(20);
        f.Button1Click();
        QVERIFY(s.Done());
    }

    void typedDigitIsStoredAsNoDegree()
    {
        TForm1& f = Form();
        ActivateForm();
        TypeDegree(f, u'7');
        robot_->Then([](QWidget* box) {
            QTRY_VERIFY(box->isActiveWindow());  // it has taken the focus from the field
            ModalRobot::Press(box, QStringLiteral("OK"));
        });
        QVERIFY(f.close());
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), -1);
        QVERIFY(ReadFile(config_.filePath("Quillor.ini")).contains("Approximationsgrad=-1\r\n"));
    }

    // Up and Down (and the wheel) after a typed digit go on from the item it
    // names, and count as a choice from the list (degrees 0 and 1 disable the
    // search switches).
    void arrowsAfterATypedDigitGoOnFromIt_data()
    {
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");
        QTest::newRow("5, Down") << QChar(u'5') << int(Qt::Key_Down) << 6;
        QTest::newRow("5, Up") << QChar(u'5') << int(Qt::Key_Up) << 4;
        QTest::newRow("9, Down") << QChar(u'9') << int(Qt::Key_Down) << 10;
        QTest::newRow("2, Up") << QChar(u'2') << int(Qt::Key_Up) << 1;
        QTest::newRow("0, Down") << QChar(u'0') << int(Qt::Key_Down) << 1;
        QTest::newRow("0, Up") << QChar(u'0') << int(Qt::Key_Up) << 0;
    }
    void arrowsAfterATypedDigitGoOnFromIt()
    {
        QFETCH(QChar, typed);
        QFETCH(int, key);
        QFETCH(int, chosen);
        TForm1& f = Form();
        ActivateForm();
        TypeDegree(f, typed);
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), -1);
        // To the widget that has the focus, as the keyboard sends it: the box, not its field.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == Controls(f).ComboBox1 || focused == Controls(f).ComboBox1->lineEdit());
        QTest::keyClick(focused, Qt::Key(key));
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), chosen);
        QCOMPARE(Controls(f).ComboBox1->currentText(), QString::number(chosen));
        const bool searchSwitches = chosen != 0 && chosen != 1;
        QCOMPARE(Child<QCheckBox>(program_->options, "CaseSensFlag")->isEnabled(), searchSwitches);
        // From an item chosen, the list goes on as a list does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), chosen + 1);

        // The wheel too: a notch toward the user is the next item.
        TypeDegree(f, typed);
        const bool down = key == Qt::Key_Down;
        const QPoint at = Controls(f).ComboBox1->rect().center();
        QWheelEvent notch(at, Controls(f).ComboBox1->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Controls(f).ComboBox1, &notch);
        QCOMPARE(Controls(f).ComboBox1->currentIndex(), chosen);
    }

    // Zeitlupe: every character is on screen with its counters and analysis unit
    // before the next one comes; off, the displays are painted once a frame.
    void slowMotionShowsEveryCharacter_data()
    {
        QTest::addColumn<QByteArray>("zeitlupe");
        QTest::addColumn<int>("degree");
        QTest::newRow("letters") << QByteArray("Zeitlupe=60") << 1;
        QTest::newRow("book method") << QByteArray("Zeitlupe=60") << 3;
        QTest::newRow("off") << QByteArray() << 1;
    }
    void slowMotionShowsEveryCharacter()
    {
        QFETCH(QByteArray, zeitlupe);
        QFETCH(int, degree);
        const int length = 30;
        Restart("[Data]\r\nTextlaenge=30\r\n" + zeitlupe + "\r\n");
        TForm1& f = Form();
        QCOMPARE(f.SlowMotionOn(), !zeitlupe.isEmpty());
        ChooseDegree(f, degree);
        PaintLog count(Controls(f).Label2);
        PaintLog context(Controls(f).Panel1);
        std::vector<std::unique_ptr<PaintLog>> hits;
        for (QLabel* l : Controls(f).HitLabels) hits.push_back(std::make_unique<PaintLog>(l));
        QElapsedTimer run;
        run.start();
        f.Button1Click();
        const qint64 took = run.elapsed();
        QCOMPARE(robot_->Count(EndMessage), 1);
        const int first = degree == 1 ? 1 : degree;
        if (zeitlupe.isEmpty()) {
            QVERIFY(!count.ShowedEvery(first, length));
            return;
        }
        QVERIFY2(count.ShowedEvery(first, length), qPrintable(count.shown.join(' ')));
        if (degree == 1)
            QCOMPARE(WithoutRepeats(context.shown),
                     WithoutRepeats(ContextDisplay::visibleBlanks(Controls(f).Memo1->text()).split(QString())));
        for (int i = 0; i < 4; ++i) QVERIFY(hits[i]->ShowedEvery(1, Controls(f).HitLabels[i]->text().toInt()));
        QVERIFY2(took >= (length - first) * 1000 / 60, qPrintable(QString::number(took)));  // 60 a second
    }

    // At two characters a second each wait is half a second long; Stop and a
    // confirmed close end it at once.
    void slowMotionStopsAndClosesAtOnce_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("Stop") << false;
        QTest::newRow("close") << true;
    }
    void slowMotionStopsAndClosesAtOnce()
    {
        QFETCH(bool, close);
        Restart("[Data]\r\nZeitlupe=2\r\nApproximationsgrad=0\r\nTextlaenge=1000\r\n");
        TForm1& f = Form();
        QElapsedTimer since;
        qint64 lag = -1;
        connect(&f, &TForm1::Closed, this, [&] { lag = since.elapsed(); });
        Script s;
        s.When([&] { return Controls(f).Memo1->length() >= 1; }, [&] {
            if (close) {
                robot_->ThenPress("OK");
                since.start();
                f.close();
            } else {
                since.start();
                QTest::mouseClick(Controls(f).Button2, Qt::LeftButton);
            }
        });
        if (!close) {
            s.When([&] { return f.windowTitle() == QStringLiteral("Quillor 1.0 - [angehalten]"); }, [&] {
                lag = since.elapsed();
                robot_->ThenPress("OK");
                f.close();
            });
        }
        s.Start(10);
        f.Button1Click();
        QVERIFY(s.Done());
        QVERIFY2(lag >= 0 && lag < 250, qPrintable(QString::number(lag)));
        QCOMPARE(Controls(f).Memo1->length(), 1);
    }

    // Another item of the Zeitlupe menu in the middle of a run holds from the
    // next character on: off goes on at full speed, a faster pace at that pace.
    void slowMotionChangedDuringARun_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("length");
        // At two a second: a quarter of an hour, and two and a half minutes.
        QTest::newRow("off") << QStringLiteral("ZeitlupeAus") << 2000;
        QTest::newRow("faster") << QStringLiteral("ZeitlupeTempo60") << 300;
    }
    void slowMotionChangedDuringARun()
    {
        QFETCH(QString, chosen);
        QFETCH(int, length);
        Restart("[Data]\r\nZeitlupe=2\r\nApproximationsgrad=1\r\nTextlaenge=" + QByteArray::number(length) + "\r\n");
        TForm1& f = Form();
        QVERIFY(f.findChild<QAction*>("ZeitlupeTempo2")->isChecked());
        Script s;
        QElapsedTimer since;
        s.When([&] { return Controls(f).Memo1->length() >= 1; }, [&] {
            since.start();
            f.findChild<QAction*>(chosen)->trigger();
        });
        s.Start(10);
        f.Button1Click();
        QVERIFY(s.Done());
        QCOMPARE(robot_->Count(EndMessage), 1);
        QCOMPARE(Controls(f).Memo1->length(), length);
        QVERIFY2(since.elapsed() < 60000, qPrintable(QString::number(since.elapsed())));
        if (chosen != QStringLiteral("ZeitlupeAus"))  // still in Zeitlupe: 60 a second at most
            QVERIFY2(since.elapsed() >= (length - 2) * 1000 / 60, qPrintable(QString::number(since.elapsed())));
    }

    void enterStartsARunFromTheTextAreaToo()
    {
        TForm1& f = Form();
        Choose(0, "20");
        Controls(f).Memo1->setEnabled(true);
        Controls(f).Memo1->setFocus();
        QTest::keyClick(Controls(f).Memo1, Qt::Key_Return);
        QCOMPARE(robot_->Count(EndMessage), 1);
        QCOMPARE(Controls(f).Memo1->length(), 20);
    }

    void degreeZeroAndOneDisableTheSearchSwitches()
    {
        TForm1& f = Form();
        TBtnBottomDlg& o = program_->options;
        auto* endWithPoint = Child<QCheckBox>(o, "EndWithPoint");
        auto* caseSensFlag = Child<QCheckBox>(o, "CaseSensFlag");
        o.SetEndsWithPoint(true);
        ChooseDegree(f, 1);
        QVERIFY(!endWithPoint->isEnabled() && !caseSensFlag->isEnabled());
        QVERIFY(o.EndsWithPoint());
        ChooseDegree(f, 7);
        QVERIFY(endWithPoint->isEnabled() && caseSensFlag->isEnabled());
        ChooseDegree(f, 0);
        ChooseDegree(f, WordOrder(1));  // the word degrees search as the book method does
        QVERIFY(endWithPoint->isEnabled() && caseSensFlag->isEnabled());
    }

    // The display routines with numbers of any size: no two texts of the counter
    // box come near each other, each is shown whole inside the box, and at the
    // design's sizes (and again once a new run zeroes them) all stand as designed.
    void countersOfAnySizeStayApart_data()
    {
        QTest::addColumn<QList<qulonglong>>("passes");
        QTest::addColumn<QList<qulonglong>>("hits");
        QTest::addColumn<bool>("asDesigned");
        const qulonglong max = 2147483647;
        QTest::newRow("zeros") << QList<qulonglong>{0, 0, 0, 0} << QList<qulonglong>{0, 0, 0, 0} << true;
        QTest::newRow("three digits") << QList<qulonglong>{999, 999, 999, 999} << QList<qulonglong>{999, 999, 999, 999} << true;
        QTest::newRow("four digits") << QList<qulonglong>{9999, 9999, 9999, 9999} << QList<qulonglong>{9999, 9999, 9999, 9999} << false;
        QTest::newRow("degree 12, length 9999") << QList<qulonglong>{14316, 14290, 14301, 14288} << QList<qulonglong>{7, 2466, 2502, 2480}
                                                << false;
        QTest::newRow("five digits") << QList<qulonglong>{99999, 99999, 99999, 99999} << QList<qulonglong>{99999, 99999, 99999, 99999}
                                     << false;
        QTest::newRow("one large pass count") << QList<qulonglong>{0, 0, 0, 1234567} << QList<qulonglong>{0, 0, 0, 0} << false;
        QTest::newRow("largest of 32 bits") << QList<qulonglong>{max, max, max, max} << QList<qulonglong>{max, max, max, max}
                                            << false;
        // A run without a degree goes on until stopped, some three million passes a
        // second on a short text: sixteen digits are more than a century of it.
        const qulonglong top = 9999999999999999ull;
        QTest::newRow("largest a run reaches") << QList<qulonglong>{top, top, top, top}
                                               << QList<qulonglong>{top, top, top, top} << false;
    }
    void countersOfAnySizeStayApart()
    {
        QFETCH(QList<qulonglong>, passes);
        QFETCH(QList<qulonglong>, hits);
        QFETCH(bool, asDesigned);
        TForm1& f = Form();
        const auto counters = [](const QList<qulonglong>& v) { return Counters{v[0], v[1], v[2], v[3]}; };
        const Counters zero(4, 0);

        const auto check = [&](const Counters& p, const Counters& h, bool designed) {
            const std::array<QLabel*, 4> captionLabels = Controls(f).CaptionLabels;
            std::vector<QLabel*> labels(captionLabels.begin(), captionLabels.end());
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(Controls(f).PassLabels[i]->text(), QString::number(p[i]));
                QCOMPARE(Controls(f).HitLabels[i]->text(), QString::number(h[i]));
                labels.push_back(Controls(f).PassLabels[i]);
                labels.push_back(Controls(f).HitLabels[i]);
            }
            const auto textRect = [](QLabel* l) {
                return QRect(l->pos(), QSize(l->fontMetrics().horizontalAdvance(l->text()), l->fontMetrics().height()));
            };
            for (QLabel* a : labels) {
                QVERIFY2(a->width() >= textRect(a).width(), qPrintable(a->objectName()));
                QVERIFY2(Controls(f).GroupBox1->contentsRect().contains(textRect(a)), qPrintable(a->objectName()));
                for (QLabel* b : labels) {
                    if (a == b) continue;
                    // Side by side at least a digit's width apart; above each other, apart at all.
                    const QRect ra = textRect(a).adjusted(-3, 0, 3, 0), rb = textRect(b).adjusted(-3, 0, 3, 0);
                    QVERIFY2(!ra.intersects(rb), qPrintable(a->objectName() + " " + b->objectName()));
                }
            }
            if (!designed) return;
            const int captions[4][2] = {{17, 25}, {17, 51}, {194, 25}, {194, 51}};
            const int passLeft[4] = {118, 118, 295, 295}, hitLeft[4] = {152, 152, 328, 328};
            for (int i = 0; i < 4; ++i) {
                const QString row = QStringLiteral("text %1").arg(i + 1);
                const int top = captions[i][1];
                QVERIFY2(Controls(f).CaptionLabels[i]->pos() == QPoint(captions[i][0], top), qPrintable(row));
                QVERIFY2(Controls(f).PassLabels[i]->pos() == QPoint(passLeft[i], top), qPrintable(row));
                QVERIFY2(Controls(f).HitLabels[i]->pos() == QPoint(hitLeft[i], top), qPrintable(row));
                QVERIFY2(Controls(f).PassLabels[i]->height() == 16 && Controls(f).HitLabels[i]->height() == 16, qPrintable(row));
            }
        };

        // The host writes what it was given into the window at its next turn.
        program_->program.Host().ShowPasses(counters(passes));
        program_->program.Host().ShowHits(counters(hits));
        program_->program.Host().ShowPending();
        check(counters(passes), counters(hits), asDesigned);
        // The start of a run shows zeros: everything goes back to its place.
        program_->program.Host().ShowHits(zero);
        program_->program.Host().ShowPasses(zero);
        program_->program.Host().ShowPending();
        check(zero, zero, true);
    }

    void aLongTextLengthPushesTheGaugeAside()
    {
        TForm1& f = Form();
        for (int count : {0, 300, 9999, -1, 123456, 2147483647, -2147483647 - 1, 250}) {
            program_->program.Host().ShowProgress(count, "");
            program_->program.Host().ShowPending();
            const QString row = QString::number(count);
            QVERIFY2(Controls(f).Label2->text() == row, qPrintable(row));
            const int textRight = Controls(f).Label2->x() + Controls(f).Label2->fontMetrics().horizontalAdvance(row);
            QVERIFY2(Controls(f).Label2->width() >= textRight - Controls(f).Label2->x(), qPrintable(row));
            QVERIFY2(Controls(f).Gauge1->x() >= textRight + 5, qPrintable(row));
            QVERIFY2(Controls(f).Gauge1->geometry().right() == 572, qPrintable(row));
            // As designed, moved on by what the degree list grew for the word degrees' names.
            const int wider = Controls(f).ComboBox1->width() - 59;
            if (row.size() <= 4) QVERIFY2(Controls(f).Gauge1->geometry() == QRect(396 + wider, 25, 177 - wider, 18), qPrintable(row));
        }
    }

    // The analysis unit shows its blanks, tells a screen reader the text itself,
    // and its box fits the widest context; a new text brings the design back.
    void contextDisplayShowsBlanksAndFitsItsText_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a blank first") << QStringLiteral(" g") << QStringLiteral("␣g");
        QTest::newRow("blanks inside") << QStringLiteral("der Haus ") << QStringLiteral("der␣Haus␣");
        QTest::newRow("only a blank") << QStringLiteral(" ") << QStringLiteral("␣");
        QTest::newRow("degree 12, wide") << QStringLiteral("MMMMMMMMMMM") << QStringLiteral("MMMMMMMMMMM");
        QTest::newRow("degree 12, widest") << QStringLiteral("WWWWW WWWWW") << QStringLiteral("WWWWW␣WWWWW");
        QTest::newRow("degree 12, wide and blanks") << QStringLiteral("mmm mmm mmm") << QStringLiteral("mmm␣mmm␣mmm");
    }
    void contextDisplayShowsBlanksAndFitsItsText()
    {
        QFETCH(QString, context);
        QFETCH(QString, shown);
        TForm1& f = Form();
        WindowHost& host = program_->program.Host();
        host.ShowPasses(Counters{1234, 1234, 1234, 1234});
        host.ShowHits(Counters{999, 999, 999, 999});
        host.ShowProgress(12, ToCp1252(context));
        host.ShowPending();
        QCOMPARE(Controls(f).Panel1->text(), shown);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Controls(f).Panel1);
        QVERIFY(reader && reader->textInterface());
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Analyseeinheit"));
        QCOMPARE(reader->text(QAccessible::Value), context);
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), context);

        const QRect inside = Controls(f).Panel1->contentsRect();
        QVERIFY2(Controls(f).Panel1->fontMetrics().horizontalAdvance(shown) <= inside.width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(Controls(f).Panel1->fontMetrics().horizontalAdvance(shown)).arg(inside.width())));
        QVERIFY(Controls(f).GroupBox2->contentsRect().contains(Controls(f).Panel1->geometry()));
        QVERIFY(Controls(f).GroupBox2->geometry().right() < Controls(f).GroupBox1->x());
        QCOMPARE(Controls(f).GroupBox1->geometry().right(), 514);  // the buttons keep their room
        for (int i = 0; i < 4; ++i)
            for (QLabel* l : {Controls(f).CaptionLabels[i], Controls(f).PassLabels[i], Controls(f).HitLabels[i]})
                QVERIFY2(Controls(f).GroupBox1->contentsRect().contains(l->geometry()), qPrintable(l->objectName()));
        // Narrower contexts of the same run leave the box as it is: it does not jump.
        const QRect grown = Controls(f).Panel1->geometry();
        host.ShowProgress(13, "ab");
        host.ShowPending();
        QCOMPARE(Controls(f).Panel1->geometry(), grown);

        host.ClearText(3);  // a new run's text
        QCOMPARE(Controls(f).Panel1->geometry(), QRect(17, 29, 85, 38));
        QCOMPARE(Controls(f).GroupBox2->geometry(), QRect(17, 76, 119, 85));
        QCOMPARE(Controls(f).GroupBox1->geometry(), QRect(143, 76, 372, 85));
    }

    // The resize rule down to the window's smallest size, 631 x 300: asked for less,
    // the window stays there, Panel3 is never left off-centre and every control of
    // the panel stays in view, also after the window was wide.
    void resizeRuleDownToTheSmallestWindow()
    {
        TForm1& f = Form();
        struct Case {
            int askedW, askedH, W, H, memoLeft, memoWidth, memoHeight, panel3Left;
        };
        const Case cases[] = {
            {631, 431, 631, 431, 5, 621, 246, 3},   {1000, 500, 1000, 500, 50, 900, 315, 187},
            {911, 431, 911, 431, 5, 900, 246, 143}, {910, 431, 910, 431, 5, 900, 246, 142},
            {600, 431, 631, 431, 5, 621, 246, 3},   {1000, 500, 1000, 500, 50, 900, 315, 187},
            {400, 200, 631, 300, 5, 621, 115, 3},   {626, 300, 631, 300, 5, 621, 115, 3},
        };
        for (const Case& c : cases) {
            f.resize(c.askedW, c.askedH + f.menuBar()->height());
            QTRY_COMPARE(f.centralWidget()->size(), QSize(c.W, c.H));
            const QString row = QStringLiteral("asked %1 x %2").arg(c.askedW).arg(c.askedH);
            QVERIFY2(Controls(f).Memo1->geometry() == QRect(c.memoLeft, 0, c.memoWidth, c.memoHeight), qPrintable(row));
            QVERIFY2(Controls(f).Panel3->x() == c.panel3Left, qPrintable(row));
            QVERIFY2(Controls(f).Panel2->geometry() == QRect(0, c.H - 182, c.W, 182), qPrintable(row));
            for (QWidget* w : std::initializer_list<QWidget*>{Controls(f).Button1, Controls(f).Button2, Controls(f).ComboBox1, Controls(f).Gauge1, Controls(f).GroupBox1,
                                                               Controls(f).GroupBox2, Controls(f).GroupBox3}) {
                const QRect shown(w->mapTo(f.centralWidget(), QPoint(0, 0)), w->size());
                QVERIFY2(f.centralWidget()->rect().contains(shown), qPrintable(row + " " + w->objectName()));
            }
        }
    }

    void aboutBoxOnceAtStartThenOnDemandDuringARun()
    {
        TForm1& f = Form();
        // Show() saw it once; it does not come again by itself.
        QVERIFY(!QTest::qWaitFor([&] { return !robot_->seen().empty(); }, 100));

        Choose(0, "100000000");
        int before = -1;
        int after = -1;
        Script s;
        s.Then([&] {
            robot_->Then([&](QWidget* w) {
                QCOMPARE(w, static_cast<QWidget*>(&program_->about));
                before = f.Engine().CharCount();
                // The run waits while the box is open.
                QVERIFY(!QTest::qWaitFor([&] { return f.Engine().CharCount() != before; }, 30));
                after = f.Engine().CharCount();
                static_cast<QDialog*>(w)->done(QDialog::Accepted);
            });
            Controls(f).Info1->trigger();
        });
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
        Controls(f).Hilfe2->trigger();
        HelpViewer* viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("inhalt"));
        viewer->close();

        Controls(f).Button1->setFocus();
        QTest::keyClick(Controls(f).Button1, Qt::Key_F1, Qt::ShiftModifier);
        viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic2"));
        viewer->close();

        // From a control without a context of its own, the window's context is asked for.
        Controls(f).ComboBox1->lineEdit()->setFocus();
        QTest::keyClick(Controls(f).ComboBox1->lineEdit(), Qt::Key_F1, Qt::ShiftModifier);
        viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic2"));
        viewer->close();
    }

    // F1 in the options dialog opens its topic, from any of its controls, and the
    // dialog stays open and usable; in the main window F1 is still the contents.
    void f1InTheOptionsDialogOpensItsTopic()
    {
        TForm1& f = Form();
        ActivateForm();
        QTest::keyClick(Controls(f).Button1, Qt::Key_F1);
        QVERIFY(ActiveHelpViewer());
        QCOMPARE(ActiveHelpViewer()->CurrentAnchor(), QStringLiteral("inhalt"));
        ActiveHelpViewer()->close();

        QStringList opened;
        robot_->Then([&](QWidget* w) {
            QCOMPARE(w->objectName(), QStringLiteral("BtnBottomDlg"));
            for (const char* name : {"OKBtn", "Edit2", "CaseSensFlag"}) {
                QWidget* control = Child<QWidget>(*w, name);
                control->setFocus();
                QTRY_VERIFY(control->hasFocus());
                QTest::keyClick(control, Qt::Key_F1);
                HelpViewer* viewer = ActiveHelpViewer();
                opened << (viewer ? viewer->CurrentAnchor() : QStringLiteral("none"));
                if (viewer) viewer->close();
                QVERIFY(w->isVisible());
            }
            static_cast<QDialog*>(w)->accept();
        });
        Controls(f).Optionen1->trigger();
        QCOMPARE(opened, QStringList({"topic4", "topic4", "topic4"}));
    }

    // The book method in the window: degree 5, length 300.
    void degreeFiveRunEndsOneAheadOfItsText()
    {
        TForm1& f = Form();
        RunToItsEnd(5, "300");
        QCOMPARE(Controls(f).Memo1->length(), 299);
        QCOMPARE(Controls(f).Label2->text(), QStringLiteral("300"));
        QCOMPARE(Controls(f).Gauge1->percent(), 100);
        QCOMPARE(Controls(f).Panel1->text().size(), 4);
        int hits = 0;
        for (QLabel* l : Controls(f).HitLabels) hits += l->text().toInt();
        QCOMPARE(hits, 299 - 4);
    }

    // After degree 12 the list names the word degrees; a run of one writes whole
    // words within the length, shows its last words as they are, and is kept in
    // the settings file by its item.
    void wordDegreesRunInTheWindow_data()
    {
        QTest::addColumn<int>("degree");
        for (int words = 1; words <= WordDegreeCount; ++words)
            QTest::newRow(qPrintable(QStringLiteral("words %1").arg(words))) << words;
    }
    void wordDegreesRunInTheWindow()
    {
        QFETCH(int, degree);
        TForm1& f = Form();
        const int order = WordOrder(degree);
        QCOMPARE(Controls(f).ComboBox1->itemText(order), QStringLiteral("Wörter %1. Ordnung").arg(degree));
        QVERIFY(Controls(f).ComboBox1->width() >= Controls(f).ComboBox1->sizeHint().width());  // the name is seen whole
        QVERIFY(Controls(f).ComboBox1->geometry().right() < Controls(f).Label1->x());
        RunToItsEnd(order, "400");
        const QString text = Controls(f).Memo1->text();
        QVERIFY(text.size() <= 400 && text.size() > 300);
        QCOMPARE(Controls(f).Label2->text(), QString::number(text.size()));
        QVERIFY(!text.contains(QStringLiteral("  ")) && !text.startsWith(u' ') && !text.endsWith(u' '));
        const QStringList words = text.split(u' ');
        const int unit = std::max(1, degree - 1);
        QCOMPARE(Controls(f).Panel1->text(), words.mid(words.size() - unit).join(u' '));  // no ␣ between words
        int hits = 0;
        for (QLabel* l : Controls(f).HitLabels) hits += l->text().toInt();
        QCOMPARE(hits, static_cast<int>(words.size()) - (degree == 1 ? 0 : degree - 1));
        // However wide the words, the boxes keep their order and the buttons their room.
        QVERIFY(Controls(f).GroupBox2->contentsRect().contains(Controls(f).Panel1->geometry()));
        QVERIFY(Controls(f).GroupBox2->geometry().right() < Controls(f).GroupBox1->x());
        QCOMPARE(Controls(f).GroupBox1->geometry().right(), 514);

        robot_->ThenPress("OK");
        QVERIFY(f.close());
        QVERIFY(ReadFile(config_.filePath("Quillor.ini")).contains("Approximationsgrad=" + QByteArray::number(order)));
        Restart("[Data]\r\nApproximationsgrad=" + QByteArray::number(order) + "\r\n");
        QCOMPARE(Controls(Form()).ComboBox1->currentIndex(), order);
        QCOMPARE(Controls(Form()).ComboBox1->currentText(), QStringLiteral("Wörter %1. Ordnung").arg(degree));
    }

    // A paused run of a word degree goes on only with its own item.
    void pausedWordDegreeGoesOnOnlyWithItsOwnItem()
    {
        TForm1& f = Form();
        Choose(WordOrder(2), "100000000");
        Script s;
        s.Then([&] { Controls(f).Button2->click(); });
        s.Then([&] {
            ChooseDegree(f, WordOrder(3));
            QVERIFY(!Controls(f).Button2->isEnabled());
            ChooseDegree(f, 12);
            QVERIFY(!Controls(f).Button2->isEnabled());
            ChooseDegree(f, WordOrder(2));
            QVERIFY(Controls(f).Button2->isEnabled());
            Controls(f).Button2->click();
        });
        s.Then([&] { SetLength("1"); });
        s.Start(40);
        f.Button1Click();
        QVERIFY(s.Done());
        QCOMPARE(robot_->Count(EndMessage), 1);
        QCOMPARE(f.Engine().Order(), WordOrder(2));
    }
};

QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
