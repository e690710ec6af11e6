// Own texts in the main window: chosen in the file dialog and run, shown on the
// counter rows and in the group title, refused with a message that keeps the
// texts in use, checked at Start, kept in the settings file, and back to the
// shipped texts.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QScopeGuard>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "tests/support/EngineTestPeer.h"
#include "ui/widgets/TextArea.h"
#include "tests/ui/app/own_texts_fixture.h"
#include "tests/ui/app/program_fixture.h"

using namespace quillor;

namespace {

const QString EndMessage = QStringLiteral("Die Textgenerierung ist beendet.");

QStringList Captions(const TForm1& f)
{
    QStringList shown;
    for (QLabel* l : Controls(f).CaptionLabels)
        if (!l->isHidden()) shown << l->text();
    return shown;
}

// The rows of the texts in use, and no other, with their numbers.
void ExpectRows(const TForm1& f, const QStringList& captions)
{
    QCOMPARE(Captions(f), captions);
    for (std::size_t i = 0; i < Controls(f).CaptionLabels.size(); ++i) {
        const bool shown = i < std::size_t(captions.size());
        QCOMPARE(!Controls(f).PassLabels[i]->isHidden(), shown);
        QCOMPARE(!Controls(f).HitLabels[i]->isHidden(), shown);
    }
}

const QStringList ShippedCaptions{"Basistext 1 :", "Basistext 2 :", "Basistext 3 :", "Basistext 4 :"};

}  // namespace

class OwnTextsTest : public QObject {
    Q_OBJECT

    QTemporaryDir config_;
    QTemporaryDir texts_;
    std::unique_ptr<ProgramUnderTest> program_;
    std::unique_ptr<ModalRobot> robot_;

    TForm1& Form() { return program_->form; }
    QString IniPath() const { return config_.filePath("Quillor.ini"); }

    // Starts the program (with these texts named on its command line); returns
    // once the about box (and whatever came after it) has gone, the robot having
    // seen them.
    void Show(const QStringList& named = {})
    {
        program_.reset();
        robot_ = std::make_unique<ModalRobot>();
        program_ = std::make_unique<ProgramUnderTest>(config_.path());
        Form().UseTextsAtStart(FileSystemPaths(named));
        Form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form()));
        QTRY_VERIFY(!robot_->seen().empty());
        // A box may follow the about box a moment later.
        std::size_t seen = 0;
        do {
            QTRY_VERIFY(!QApplication::activeModalWidget());
            seen = robot_->seen().size();
        } while (QTest::qWaitFor([&] { return robot_->seen().size() != seen; }, 50));
    }
    void Close()
    {
        robot_->ThenPress("OK");
        QVERIFY(Form().close());
        program_.reset();
    }
    void Run(int degree, const QString& length)
    {
        Controls(Form()).ComboBox1->setCurrentIndex(degree);
        program_->options.SetMaxLengthText(length);
        robot_->Forget();
        Form().Button1Click();
    }
    // Own texts chosen through the seam the menu command uses; none refused.
    void Use(const QStringList& paths) { QCOMPARE(Form().UseOwnTextFiles(paths), QString()); }

private slots:
    void initTestCase()
    {
        QVERIFY(config_.isValid() && texts_.isValid());
        QDir::setCurrent(QUILLOR_DATA_DIR);  // the shipped texts
    }
    void init() { Show(); }
    void cleanup()
    {
        program_.reset();
        robot_.reset();
        QFile::remove(IniPath());
    }

    // The whole way: the menu, the file dialog, a run of degree 4 made of the two
    // texts' words alone, each row named by its file, and back to the shipped texts.
    void twoTextsChosenInTheDialogMakeTheRun()
    {
        TForm1& f = Form();
        const TwoOwnTexts own(texts_);
        robot_->Forget();
        robot_->Then([&](QWidget* w) { ChooseInFileDialog(w, own.folder, own.names); });
        Controls(f).EigeneTexte1->trigger();
        QCOMPARE(robot_->seen().size(), size_t(1));
        QCOMPARE(robot_->seen()[0].text, QStringLiteral("EigeneTexteDialog"));

        ExpectRows(f, {"tiere.txt :", "leute.txt :"});
        QCOMPARE(Controls(f).CaptionLabels[0]->toolTip(), own.paths[0]);
        QCOMPARE(Controls(f).CaptionLabels[1]->toolTip(), own.paths[1]);
        QCOMPARE(Controls(f).PassLabels[1]->accessibleName(), QStringLiteral("leute.txt, Durchläufe"));
        QCOMPARE(Controls(f).HitLabels[0]->accessibleName(), QStringLiteral("tiere.txt, Treffer"));
        QCOMPARE(Controls(f).GroupBox3->title(), QStringLiteral("Texteigenschaften – eigene Texte: tiere.txt, leute.txt"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Quillor 1.0 - [bereit]"));  // the caption stays as it was
        QVERIFY(Controls(f).MitgelieferteTexte1->isEnabled());

        // Neither set can be changed while a run holds its texts.
        bool lockedWhileRunning = false, lockedWhilePaused = false;
        Script s;
        s.Then([&] {
            lockedWhileRunning = !Controls(f).EigeneTexte1->isEnabled() && !Controls(f).MitgelieferteTexte1->isEnabled();
            Controls(f).Button2->click();
        });
        s.When([&] { return f.Engine().RunState() == rsPaused; }, [&] {
            lockedWhilePaused = !Controls(f).EigeneTexte1->isEnabled() && !Controls(f).MitgelieferteTexte1->isEnabled();
            program_->options.SetMaxLengthText(QStringLiteral("1"));
            Controls(f).Button2->click();
        });
        s.Start(5);
        Run(4, QStringLiteral("100000000"));
        QVERIFY(s.Done());
        QVERIFY(lockedWhileRunning && lockedWhilePaused);
        QVERIFY(Controls(f).EigeneTexte1->isEnabled() && Controls(f).MitgelieferteTexte1->isEnabled());

        Run(4, QStringLiteral("3000"));
        QCOMPARE(robot_->Count(EndMessage), 1);
        const QString text = Controls(f).Memo1->text();
        QCOMPARE(text.size(), 2999);  // the count is one ahead of the text
        QString stranger;
        QVERIFY2(TwoOwnTexts::MadeOfTheirWords(text, &stranger), qPrintable(stranger + " in: " + text.left(200)));
        const int hits1 = Controls(f).HitLabels[0]->text().toInt(), hits2 = Controls(f).HitLabels[1]->text().toInt();
        QVERIFY(hits1 > 0 && hits2 > 0);  // each text gave characters
        QCOMPARE(hits1 + hits2, 2999 - 3);  // the opening's three characters are no hit

        // Back: four rows as designed, their numbers zero, the title as it was.
        Controls(f).MitgelieferteTexte1->trigger();
        ExpectRows(f, ShippedCaptions);
        for (QLabel* l : Controls(f).HitLabels) QCOMPARE(l->text(), QStringLiteral("0"));
        QCOMPARE(Controls(f).CaptionLabels[0]->toolTip(), QString());
        QCOMPARE(Controls(f).PassLabels[0]->accessibleName(), QStringLiteral("Basistext 1, Durchläufe"));
        QCOMPARE(Controls(f).GroupBox3->title(), QStringLiteral("Texteigenschaften"));
        QVERIFY(!Controls(f).MitgelieferteTexte1->isEnabled());
        QCOMPARE(Controls(f).CaptionLabels[3]->pos(), QPoint(194, 51));
        Run(4, QStringLiteral("300"));
        QVERIFY(!TwoOwnTexts::MadeOfTheirWords(Controls(f).Memo1->text(), &stranger));
        QCOMPARE(f.Engine().Texts().size(), size_t(4));
    }

    // The window is built before its engine, on memory that held anything: the
    // text choice it comes up with does not depend on what was there before.
    void theTextChoiceIsOpenWhateverTheMemoryHeld()
    {
        program_.reset();
        void* memory = ::operator new(sizeof(ProgramUnderTest));
        std::memset(memory, 0xA5, sizeof(ProgramUnderTest));  // as a program made and gone before may leave it
        auto* program = new (memory) ProgramUnderTest(config_.path());
        const auto gone = qScopeGuard([&] {
            program->~ProgramUnderTest();
            ::operator delete(memory);
        });
        QVERIFY(Controls(program->form).EigeneTexte1->isEnabled());
        QVERIFY(!Controls(program->form).MitgelieferteTexte1->isEnabled());
    }

    // The file dialog opens large enough for its columns: no name, size, type or
    // date is cut, and none needs the view scrolled sideways.
    void fileDialogShowsItsColumnsWhole()
    {
        TForm1& f = Form();
        const TwoOwnTexts own(texts_);
        WriteFile(texts_.filePath(QString::fromUtf8("Märchen der Brüder Grimm.txt")), "Es war einmal.\n");
        robot_->Forget();
        robot_->Then([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            dialog->setDirectory(own.folder);
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(view && view->isVisible());
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
            const QAbstractItemView* cells = view;  // what each column's cells need to be shown whole
            QTRY_VERIFY(cells->sizeHintForColumn(1) > 0);
            // The file details come in from the model's thread and the header fits
            // its sections to them in a later layout pass: wait for that pass.
            const auto cut = [&]() -> QString {
                for (int column = 0; column < 4; ++column)
                    if (view->columnWidth(column) < cells->sizeHintForColumn(column))
                        return QStringLiteral("column %1: %2 for %3").arg(column).arg(view->columnWidth(column))
                            .arg(cells->sizeHintForColumn(column));
                return {};
            };
            QTRY_VERIFY2(cut().isEmpty(), qPrintable(cut()));
            QVERIFY(view->header()->length() <= view->viewport()->width());
            dialog->reject();
        });
        Controls(f).EigeneTexte1->trigger();
        QCOMPARE(robot_->seen().size(), size_t(1));
        QVERIFY(f.OwnTexts().empty());
    }

    // A name that fits the counter box is shown whole, the numbers making room;
    // a longer one gives way in its middle, so that names alike still differ at
    // their end. Numbers of any size still stand apart and inside the box.
    void rowNamesAreShortenedOnlyWhenTheyDoNotFit_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("whole");  // the names shown whole; the others shortened
        const QString long1 = QString::fromUtf8("Aufsatz der Klasse 7b über den Herbst 1.txt");
        const QString long2 = QString::fromUtf8("Aufsatz der Klasse 7b über den Herbst 2.txt");
        QTest::newRow("three that fit") << QStringList{"gedicht-1252.txt", "lied.txt", "c.txt"}
                                        << QStringList{"gedicht-1252.txt", "lied.txt", "c.txt"};
        QTest::newRow("four that fit")
            << QStringList{"gedicht-1252.txt", "gedicht-utf16.txt", QString::fromUtf8("Märchen der Brüder.txt"), "d.txt"}
            << QStringList{"gedicht-1252.txt", "gedicht-utf16.txt", QString::fromUtf8("Märchen der Brüder.txt"), "d.txt"};
        QTest::newRow("three, two too long") << QStringList{long1, long2, "c.txt"} << QStringList{"c.txt"};
        QTest::newRow("two, one too long") << QStringList{"Herbstgedicht.txt", long1} << QStringList{"Herbstgedicht.txt"};
    }
    void rowNamesAreShortenedOnlyWhenTheyDoNotFit()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, whole);
        TForm1& f = Form();
        QStringList paths;
        for (const QString& name : names) {
            paths << texts_.filePath(name);
            WriteFile(paths.back(), "Der Herbst ist da, die Blätter fallen.\n");
        }
        Use(paths);
        const QStringList captions = Captions(f);
        QCOMPARE(captions.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names[i];
            QCOMPARE(Controls(f).CaptionLabels[i]->toolTip(), paths[i]);
            if (whole.contains(name)) {
                QCOMPARE(captions[i], name + QStringLiteral(" :"));
                continue;
            }
            QVERIFY2(captions[i].contains(u'…') && captions[i].startsWith(name.left(3)) &&
                         captions[i].endsWith(name.right(5) + QStringLiteral(" :")),
                     qPrintable(captions[i]));
        }
        QVERIFY(Controls(f).GroupBox3->fontMetrics().horizontalAdvance(Controls(f).GroupBox3->title()) < Controls(f).GroupBox3->width());
        const int max = 2147483647;
        const qsizetype n = names.size();
        for (const Counters& shown : {Counters(n, 0), Counters(n, 999), Counters(n, max)}) {
            program_->program.Host().ShowPasses(shown);
            program_->program.Host().ShowHits(shown);
            program_->program.Host().ShowPending();
            for (int i = 0; i < n; ++i) {
                const QString row = QStringLiteral("row %1 at %2").arg(i).arg(shown[0]);
                QLabel* caption = Controls(f).CaptionLabels[i];
                QVERIFY2(caption->width() >= caption->sizeHint().width(), qPrintable(row));
                QVERIFY2(Controls(f).PassLabels[i]->x() > caption->geometry().right(), qPrintable(row));
                QVERIFY2(Controls(f).HitLabels[i]->x() > Controls(f).PassLabels[i]->geometry().right(), qPrintable(row));
                QVERIFY2(Controls(f).HitLabels[i]->width() >= Controls(f).HitLabels[i]->sizeHint().width(), qPrintable(row));
                for (QLabel* l : {caption, Controls(f).PassLabels[i], Controls(f).HitLabels[i]})
                    QVERIFY2(Controls(f).GroupBox1->contentsRect().contains(l->geometry()), qPrintable(row));
                for (int j = 0; j < n; ++j)
                    if (j != i)
                        QVERIFY2(!caption->geometry().intersects(Controls(f).HitLabels[j]->geometry()) &&
                                     !caption->geometry().intersects(Controls(f).CaptionLabels[j]->geometry()),
                                 qPrintable(row));
            }
        }
    }

    // What cannot serve is said, and the texts in use stay (here one own text).
    void refusedChoicesKeepTheTextsInUse_data()
    {
        QTest::addColumn<QStringList>("files");  // written with Content, or "/" for a folder, "-" for none
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        const QByteArray plain = "Ein Text, der passt.\n";
        QTest::newRow("a character Windows-1252 lacks")
            << QStringList{"gut.txt", "kyrillisch.txt"} << QByteArray("Erste Zeile\nZweite: \xD0\x96uk\n")
            << QStringLiteral("In „kyrillisch.txt“ steht in Zeile 2, Spalte 9 das Zeichen „Ж“ (U+0416), das es in "
                              "Windows-1252 nicht gibt. Bitte ersetzen Sie es im Text durch ein anderes.");
        QTest::newRow("Ctrl-Z") << QStringList{"z.txt"} << QByteArray("ab\x1A" "cd\n")
                                << QStringLiteral("In „z.txt“ steht in Zeile 1, Spalte 3 das Steuerzeichen Strg+Z "
                                                  "(U+001A), das den Text dort beenden würde. Bitte entfernen Sie es "
                                                  "aus dem Text.");
        QTest::newRow("a binary file") << QStringList{"bild.txt"} << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10)
                                       << QStringLiteral("In „bild.txt“ steht in Zeile 1, Spalte 1 das Steuerzeichen "
                                                         "U+007F, das in keinem Text steht. Ist die Datei vielleicht "
                                                         "keine Textdatei?");
        QTest::newRow("NUL in UTF-16") << QStringList{"nul.txt"} << QByteArray("\xFF\xFE" "a\0\n\0b\0\0\0", 10)
                                       << QStringLiteral("In „nul.txt“ steht in Zeile 2, Spalte 2 das Steuerzeichen "
                                                         "U+0000, das in keinem Text steht. Ist die Datei vielleicht "
                                                         "keine Textdatei?");
        QTest::newRow("a stray byte in UTF-8")
            << QStringList{"utf8.txt"} << QByteArray("Gr\xC3\xBC\xC3\x9F" "e\nSch\xF6n\n")
            << QStringLiteral("In „utf8.txt“ steht in Zeile 2, Spalte 4 das Byte 0xF6, das nicht zu UTF-8 passt, "
                              "obwohl der Text sonst in UTF-8 geschrieben ist. Bitte berichtigen Sie die Stelle im Text.");
        QTest::newRow("broken UTF-16") << QStringList{"halb.txt"} << QByteArray("\xFE\xFF\0a\xDC\x00", 6)
                                       << QStringLiteral("In „halb.txt“ steht in Zeile 1, Spalte 2 ein unvollständiges "
                                                         "UTF-16-Zeichen. Bitte berichtigen Sie die Stelle im Text.");
        QTest::newRow("empty") << QStringList{"gut.txt", "leer.txt"} << QByteArray()
                               << QStringLiteral("„leer.txt“ enthält keinen Text.");
        QTest::newRow("blank lines only") << QStringList{"leer.txt"} << QByteArray("\n  \r\n\t\n")
                                          << QStringLiteral("„leer.txt“ enthält keinen Text.");
        QTest::newRow("no such file") << QStringList{"gut.txt", "-fehlt.txt"} << plain
                                      << QStringLiteral("Die Datei „%1/fehlt.txt“ gibt es nicht.");
        QTest::newRow("a folder") << QStringList{"/ordner"} << plain << QStringLiteral("„%1/ordner“ ist keine Datei.");
        QTest::newRow("five texts") << QStringList{"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"} << plain
                                    << QStringLiteral("Quillor kann einen bis vier eigene Texte verwenden; gewählt "
                                                      "waren 5.");
        QTest::newRow("a bar in the name")
            << QStringList{"a|b.txt"} << plain
            << QStringLiteral("Den Pfad „%1/a|b.txt“ kann Quillor sich nicht merken: Er enthält „|“, einen "
                              "Zeilenumbruch oder Leerzeichen am Ende. Bitte benennen Sie die Datei oder ihren "
                              "Ordner um.");
    }
    void refusedChoicesKeepTheTextsInUse()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        TForm1& f = Form();
        QTemporaryDir dir;
        const QString kept = dir.filePath("bisher.txt");
        WriteFile(kept, "Die bisherigen Texte bleiben.\n");
        Use({kept});
        QStringList paths;
        for (QString name : files) {
            if (name.startsWith(u'/')) {
                QVERIFY(QDir(dir.path()).mkdir(name.mid(1)));
                name = name.mid(1);
            } else if (name.startsWith(u'-')) {
                name = name.mid(1);
            } else {
                WriteFile(dir.filePath(name), name == "gut.txt" ? QByteArray("Ein guter Text.\n") : content);
            }
            paths << dir.filePath(name);
        }
        QCOMPARE(f.UseOwnTextFiles(paths), said.contains(QStringLiteral("%1")) ? said.arg(dir.path()) : said);
        ExpectRows(f, {"bisher.txt :"});
        QCOMPARE(f.OwnTexts().size(), size_t(1));
        QCOMPARE(f.Engine().Texts().size(), size_t(1));
        QCOMPARE(Controls(f).GroupBox3->title(), QStringLiteral("Texteigenschaften – eigene Texte: bisher.txt"));
    }

    // A text saved as "Unicode" by a Windows editor, and one with a line longer
    // than the readers take at once, serve as any other: the run is made of
    // their words.
    void utf16AndLongLinesServeAsAnyText()
    {
        TForm1& f = Form();
        QTemporaryDir dir;
        QByteArray utf16 = "\xFF\xFE";
        for (QChar c : QStringLiteral("dog fish lamb fish dog lamb\r\nlamb dog fish dog lamb fish\r\n").repeated(4))
            utf16 += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
        WriteFile(dir.filePath("unicode.txt"), utf16);
        WriteFile(dir.filePath("lang.txt"), QByteArray("crew fish lamb crew lamb crew fish ").repeated(3000) + "\n");
        for (const char* file : {"unicode.txt", "lang.txt"}) {
            Use({dir.filePath(file)});
            robot_->Forget();
            Run(4, QStringLiteral("2000"));
            QCOMPARE(robot_->Count(EndMessage), 1);
            const QString text = Controls(f).Memo1->text();
            QCOMPARE(text.size(), 1999);
            QString stranger;
            QVERIFY2(TwoOwnTexts::MadeOfTheirWords(text, &stranger), qPrintable(stranger + " in: " + text.left(200)));
        }
    }

    // Own texts whose index for the degree is larger than the index's budget:
    // the run has it, and once it has ended the window keeps no more than the
    // budget; the next run builds it again.
    void aLargeIndexIsNotKeptAfterTheRun()
    {
        TForm1& f = Form();
        QTemporaryDir dir;
        QStringList paths;
        const QByteArray text = QByteArray("Der Mond ist aufgegangen, die goldnen Sternlein prangen am Himmel.\n")
                                    .repeated(4300000 / 67);
        for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            WriteFile(dir.filePath(name), text);
            paths << dir.filePath(name);
        }
        Use(paths);
        Book& book = Peer(f.Engine()).TheBook();
        std::size_t during = 0;
        for (int run = 0; run < 2; ++run) {
            Script s;
            s.When([&] { return f.Engine().CharCount() > 20; }, [&] { Controls(f).Button2->click(); });
            s.When([&] { return f.Engine().RunState() == rsPaused; }, [&] {
                during = book.TableBytes();
                program_->options.SetMaxLengthText(QString::number(f.Engine().CharCount() + 10));
                Controls(f).Button2->click();
            });
            s.Start(5);
            Run(5, QStringLiteral("100000000"));
            QVERIFY(s.Done());
            QCOMPARE(robot_->Count(EndMessage), 1);
            QVERIFY2(during > Book::TableBudget, qPrintable(QString::number(during)));
            QVERIFY2(book.TableBytes() <= Book::TableBudget, qPrintable(QString::number(book.TableBytes())));
        }

        // Within the budget, tables stay for the next run.
        Controls(f).MitgelieferteTexte1->trigger();
        Run(5, QStringLiteral("300"));
        QVERIFY(book.HasTable(4, true));
    }

    // Through the menu the reason comes in a box that says what stays.
    void aRefusalInTheMenuIsSaidInABox()
    {
        TForm1& f = Form();
        QTemporaryDir dir;
        WriteFile(dir.filePath("bad.txt"), "\xE2\x82\xAC und \xE2\x84\x96\n");  // "€" has a place, "№" none
        robot_->Forget();
        robot_->Then([&](QWidget* w) { ChooseInFileDialog(w, dir.path(), {"bad.txt"}); });
        Controls(f).EigeneTexte1->trigger();
        QTRY_COMPARE(robot_->seen().size(), size_t(2));
        QCOMPARE(robot_->seen()[1].title, QStringLiteral("Fehler"));
        QCOMPARE(robot_->seen()[1].text,
                 QStringLiteral("In „bad.txt“ steht in Zeile 1, Spalte 7 das Zeichen „№“ (U+2116), das es in "
                                "Windows-1252 nicht gibt. Bitte ersetzen Sie es im Text durch ein anderes.\n\n"
                                "Es bleibt bei den bisherigen Texten."));
        ExpectRows(f, ShippedCaptions);
        QVERIFY(!f.Engine().OwnTextsInUse());

        // A cancelled dialog changes nothing either.
        robot_->Forget();
        robot_->Then([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        Controls(f).EigeneTexte1->trigger();
        QCOMPARE(robot_->seen().size(), size_t(1));
        ExpectRows(f, ShippedCaptions);
    }

    // At Start, texts too small for the degree are said and no run begins;
    // degrees 0 and 1 read no text.
    void textsTooSmallForTheDegreeRefuseTheStart_data()
    {
        QTest::addColumn<QByteArray>("second");  // beside a text that serves every degree
        QTest::addColumn<int>("degree");
        QTest::addColumn<QString>("said");  // empty: the run goes
        const QByteArray shortLines = "abc\nde\nabc\n";
        QTest::newRow("degree 4, lines of 3") << shortLines << 4
                                             << QStringLiteral("Für den Approximationsgrad 4 reichen die eigenen Texte "
                                                               "nicht aus.\n\nIn „zwei.txt“ hat die längste Zeile 3 "
                                                               "Zeichen; nötig ist eine Zeile mit mehr als 4 Zeichen."
                                                               "\n\nWählen Sie einen kleineren Grad oder andere Texte.");
        QTest::newRow("degree 3, a line of 3") << shortLines << 3
                                              << QStringLiteral("Für den Approximationsgrad 3 reichen die eigenen "
                                                                "Texte nicht aus.\n\nIn „zwei.txt“ hat die längste "
                                                                "Zeile 3 Zeichen; nötig ist eine Zeile mit mehr als 3 "
                                                                "Zeichen.\n\nWählen Sie einen kleineren Grad oder "
                                                                "andere Texte.");
        QTest::newRow("degree 2, a line of 3") << shortLines << 2 << QString();
        QTest::newRow("word degree 3, lines of 2 words")
            << QByteArray("ab cd\nde\n") << WordOrder(3)
            << QStringLiteral("Für den Approximationsgrad „Wörter 3. Ordnung“ reichen die eigenen Texte nicht aus."
                              "\n\nIn „zwei.txt“ hat keine Zeile mehr als 2 Wörter; nötig ist eine Zeile mit mehr als "
                              "3 Wörtern.\n\nWählen Sie einen kleineren Grad oder andere Texte.");
        QTest::newRow("one word, word degree 1") << QByteArray("abc") << WordOrder(1) << QString();
        QTest::newRow("one line of 3, degree 1") << QByteArray("abc") << 1 << QString();
        QTest::newRow("one line of 3, degree 0") << QByteArray("abc") << 0 << QString();
    }
    void textsTooSmallForTheDegreeRefuseTheStart()
    {
        QFETCH(QByteArray, second);
        QFETCH(int, degree);
        QFETCH(QString, said);
        TForm1& f = Form();
        QTemporaryDir dir;
        WriteFile(dir.filePath("eins.txt"), QByteArray("Ein Satz mit einer langen Zeile, lang genug.\n").repeated(30));
        WriteFile(dir.filePath("zwei.txt"), second);
        Use({dir.filePath("eins.txt"), dir.filePath("zwei.txt")});
        if (degree < 0) {  // typed, not chosen: no item
            Controls(f).ComboBox1->setCurrentIndex(-1);
            program_->options.SetMaxLengthText(QStringLiteral("20"));
            robot_->Forget();
            f.Button1Click();
        } else {
            Run(degree, QStringLiteral("20"));
        }
        if (said.isEmpty()) {
            QCOMPARE(robot_->Count(EndMessage), 1);
            QVERIFY(Controls(f).Memo1->length() > 0);
            return;
        }
        QCOMPARE(robot_->seen().size(), size_t(1));
        QCOMPARE(robot_->seen()[0].title, QStringLiteral("Fehler"));
        QCOMPARE(robot_->seen()[0].text, said);
        QCOMPARE(f.windowTitle(), QStringLiteral("Quillor 1.0 - [bereit]"));
        QCOMPARE(f.Engine().RunState(), rsReady);
        QCOMPARE(Controls(f).Memo1->length(), 0);
        QVERIFY(Controls(f).Button1->isEnabled() && !Controls(f).Button2->isEnabled() && Controls(f).EigeneTexte1->isEnabled());
    }

    // "Neu" in a pause with a degree the texts cannot serve: the paused run stays.
    void newInAPauseWithADegreeTooHighKeepsThePause()
    {
        TForm1& f = Form();
        WriteFile(texts_.filePath("klein.txt"), QByteArray("abcdef ghi\nghi abcdef\n").repeated(5));
        Use({texts_.filePath("klein.txt")});
        Script s;
        s.Then([&] { Controls(f).Button2->click(); });
        s.When([&] { return f.Engine().RunState() == rsPaused; }, [&] {
            Controls(f).ComboBox1->setCurrentIndex(12);
            Controls(f).Button1->click();  // "Neu": refused with its box, answered by the robot
        });
        s.When([&] { return robot_->seen().size() == 1; }, [&] {
            QCOMPARE(f.Engine().RunState(), rsPaused);
            QCOMPARE(Controls(f).Button1->text(), QStringLiteral("Neu"));
            Controls(f).ComboBox1->setCurrentIndex(3);
            Controls(f).Button2->click();  // Weiter
            program_->options.SetMaxLengthText(QString::number(f.Engine().CharCount() + 10));
        });
        s.Start(10);
        Run(3, QStringLiteral("100000000"));
        QVERIFY(s.Done());
        QVERIFY(robot_->seen()[0].text.startsWith(QStringLiteral("Für den Approximationsgrad 12 reichen")));
        QCOMPARE(robot_->Count(EndMessage), 1);
        QCOMPARE(f.Engine().Order(), 3);
    }

    // The choice is kept as "EigeneTexte=" with the paths between bars; a text
    // gone since then leaves the shipped texts in use, with a message after the
    // about box, and the file as it is without own texts.
    void storedTextsComeBackOrGiveWayToTheShippedOnes()
    {
        const TwoOwnTexts own(texts_);
        Use(own.paths);
        Close();
        const QByteArray file = ReadFile(IniPath());
        QVERIFY2(file.endsWith("SchriftGroesse=14\r\nEigeneTexte=" + QFile::encodeName(own.paths.join(u'|')) + "\r\n"),
                 file.constData());

        Show();
        QVERIFY(robot_->seen().size() == 1);  // the about box alone
        ExpectRows(Form(), {"tiere.txt :", "leute.txt :"});
        QCOMPARE(Form().Engine().Texts().size(), size_t(2));
        Close();

        // One text gone: the other stays in use, and the gone one is named.
        QVERIFY(QFile::remove(own.paths[1]));
        Show();
        QTRY_COMPARE(robot_->seen().size(), size_t(2));
        QCOMPARE(robot_->seen()[1].title, QStringLiteral("Information"));
        QCOMPARE(robot_->seen()[1].text, QStringLiteral("Die Datei „%1“ gibt es nicht.\n\nQuillor verwendet die "
                                                        "übrigen eigenen Texte.")
                                             .arg(own.paths[1]));
        ExpectRows(Form(), {"tiere.txt :"});
        QCOMPARE(Form().Engine().Texts().size(), size_t(1));
        Close();
        QVERIFY(ReadFile(IniPath()).endsWith("EigeneTexte=" + QFile::encodeName(own.paths[0]) + "\r\n"));

        // All gone: the shipped texts, and the file as it is without own texts.
        QVERIFY(QFile::remove(own.paths[0]));
        Show();
        QTRY_COMPARE(robot_->seen().size(), size_t(2));
        QCOMPARE(robot_->seen()[1].text, QStringLiteral("Die Datei „%1“ gibt es nicht.\n\nQuillor verwendet die "
                                                        "mitgelieferten Texte.")
                                             .arg(own.paths[0]));
        ExpectRows(Form(), ShippedCaptions);
        QVERIFY(!Form().Engine().OwnTextsInUse());
        Close();
        QCOMPARE(ReadFile(IniPath()), QByteArray("[Data]\r\nApproximationsgrad=3\r\nTextlaenge=250\r\nMitPunkt=0\r\n"
                                                 "Grossbuchstaben=1\r\nDrucktitel=\r\nSchriftArt=Arial\r\n"
                                                 "SchriftFarbe=0\r\nSchriftGroesse=14\r\n"));
    }

    // Texts named on the command line are taken as a choice in the file dialog
    // is: in place of the stored ones (which are not read), shown, run, and kept
    // in the settings file for the next start.
    void textsNamedAtStartTakeTheStoredOnesPlace()
    {
        const TwoOwnTexts own(texts_);
        QTemporaryDir other;
        const QString stored = other.filePath("gespeichert.txt");
        WriteFile(stored, "Ein gespeicherter Text.\n");
        Use({stored});
        Close();
        QVERIFY(QFile::remove(stored));  // read, it would be named as gone

        Show(own.paths);
        QCOMPARE(robot_->seen().size(), size_t(1));  // the about box alone
        TForm1& f = Form();
        ExpectRows(f, {"tiere.txt :", "leute.txt :"});
        QCOMPARE(Controls(f).CaptionLabels[0]->toolTip(), own.paths[0]);
        Run(4, QStringLiteral("600"));
        QCOMPARE(robot_->Count(EndMessage), 1);
        QString stranger;
        QVERIFY2(TwoOwnTexts::MadeOfTheirWords(Controls(f).Memo1->text(), &stranger), qPrintable(stranger));
        Close();
        QVERIFY(ReadFile(IniPath()).endsWith("EigeneTexte=" + QFile::encodeName(own.paths.join(u'|')) + "\r\n"));

        Show();  // the next start without names: the choice came back from the file
        QCOMPARE(robot_->seen().size(), size_t(1));
        ExpectRows(Form(), {"tiere.txt :", "leute.txt :"});
    }

    // Named texts that cannot serve are refused as in the file dialog, in its
    // words, after the about box; the texts of the last start stay in use and
    // stay stored, and the box says which are in use.
    void textsNamedAtStartThatCannotServeLeaveTheStoredOnes_data()
    {
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<bool>("storedGone");
        QTest::addColumn<QString>("inUse");
        QTest::newRow("stored texts") << true << false << QStringLiteral("Quillor verwendet die zuletzt gewählten "
                                                                         "eigenen Texte.");
        QTest::newRow("none stored") << false << false << QStringLiteral("Quillor verwendet die mitgelieferten Texte.");
        QTest::newRow("the stored one gone as well")
            << true << true << QStringLiteral("Die Datei „%1“ gibt es nicht.\n\nQuillor verwendet die mitgelieferten Texte.");
    }
    void textsNamedAtStartThatCannotServeLeaveTheStoredOnes()
    {
        QFETCH(bool, storedBefore);
        QFETCH(bool, storedGone);
        QFETCH(QString, inUse);
        const TwoOwnTexts own(texts_);
        QTemporaryDir dir;
        const QString stored = dir.filePath("bisher.txt");
        if (storedBefore) {
            WriteFile(stored, "Die bisherigen Texte bleiben.\n");
            Use({stored});
        }
        Close();
        if (storedGone) QVERIFY(QFile::remove(stored));
        const QByteArray before = ReadFile(IniPath());

        const QString missing = dir.filePath("fehlt.txt");
        Show({own.paths[0], missing});
        QCOMPARE(robot_->seen().size(), size_t(2));
        QCOMPARE(robot_->seen()[1].title, QStringLiteral("Fehler"));
        QCOMPARE(robot_->seen()[1].text,
                 QStringLiteral("Die Datei „%1“ gibt es nicht.\n\n").arg(missing) +
                     (storedGone ? inUse.arg(stored) : inUse));
        TForm1& f = Form();
        if (storedBefore && !storedGone) {
            ExpectRows(f, {"bisher.txt :"});
        } else {
            ExpectRows(f, ShippedCaptions);
            QVERIFY(!f.Engine().OwnTextsInUse());
        }
        Close();
        if (!storedGone) QCOMPARE(ReadFile(IniPath()), before);

        // Five at once: the file dialog's count, the same texts still in use.
        QStringList five;
        for (int i = 0; i < 5; ++i) five << own.paths[i % 2];
        Show(five);
        QCOMPARE(robot_->seen().size(), size_t(2));
        QVERIFY(robot_->seen()[1].text.startsWith(
            QStringLiteral("Quillor kann einen bis vier eigene Texte verwenden; gewählt waren 5.\n\n")));
        QCOMPARE(Form().OwnTexts().size(), size_t(storedBefore && !storedGone ? 1 : 0));
    }

    // A file name that is not UTF-8 (a Latin-1 "ä", as an old archive leaves it)
    // is found through the settings file, run, and kept byte for byte.
    void aStoredNameThatIsNotUtf8IsUsed()
    {
        const TwoOwnTexts own(texts_);
        const QByteArray name = QFile::encodeName(texts_.path()) + "/m\xE4rchen.txt";
        QVERIFY(::rename(QFile::encodeName(own.paths[0]).constData(), name.constData()) == 0);
        const auto removed = qScopeGuard([&] { ::unlink(name.constData()); });  // QDir cannot name it
        const QByteArray stored = "EigeneTexte=" + name + "|" + QFile::encodeName(own.paths[1]) + "\r\n";
        WriteFile(IniPath(), "[Data]\r\nApproximationsgrad=4\r\n" + stored);
        Show();
        QCOMPARE(robot_->seen().size(), size_t(1));  // the about box alone
        TForm1& f = Form();
        QCOMPARE(f.Engine().Texts().size(), size_t(2));
        QCOMPARE(Controls(f).CaptionLabels[0]->text(), QStringLiteral("m\uFFFDrchen.txt :"));
        Run(4, QStringLiteral("500"));
        QCOMPARE(robot_->Count(EndMessage), 1);
        QString stranger;
        QVERIFY2(TwoOwnTexts::MadeOfTheirWords(Controls(f).Memo1->text(), &stranger), qPrintable(stranger));
        QVERIFY(Controls(f).HitLabels[0]->text().toInt() > 0);
        Close();
        QVERIFY2(ReadFile(IniPath()).contains("\r\n" + stored), ReadFile(IniPath()).constData());
    }
};

QTEST_MAIN(OwnTextsTest)
#include "owntexts_test.moc"
