// The help: the file found by its bare name, opened at its contents and at the
// topics of the help context numbers, a clear message when it is missing, and a
// viewer that still takes input while a modal error box is open.
#include <QAbstractTextDocumentLayout>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>

#include "ui/help/HelpViewer.h"

using namespace quillor;

namespace {

const QString HelpFile = QStringLiteral("QUILLOR.HLP");
const QString ContentsHeading = QStringLiteral("Quillor 1.0 - Hilfe");

// The text of the first block that the viewer shows at its top.
QString HeadingAtTop(const QTextBrowser* browser)
{
    const int top = browser->verticalScrollBar()->value();
    const QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        if (doc->documentLayout()->blockBoundingRect(block).bottom() > top) return block.text();
    return {};
}

// Follows the WindowBlocked / WindowUnblocked events a window gets from modality.
class BlockedWatch : public QObject {
public:
    explicit BlockedWatch(QWindow* window) { window->installEventFilter(this); }
    bool blocked = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked) blocked = true;
        if (event->type() == QEvent::WindowUnblocked) blocked = false;
        return false;
    }
};

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir empty_;
    void InDataFolder() { QVERIFY(QDir::setCurrent(QUILLOR_DATA_DIR)); }
    // The text of topic n as the viewer shows it, opened by its context.
    QString Topic(int n)
    {
        InDataFolder();
        if (!WinHelp(nullptr, HelpFile, HELP_CONTEXT, n)) return {};
        const QString text = ActiveHelpViewer()->Browser()->document()->toPlainText();
        const qsizetype from = text.indexOf(QStringLiteral("\n%1. ").arg(n));
        const qsizetype to = text.indexOf(QStringLiteral("\n%1. ").arg(n + 1), from + 1);
        return from < 0 || to < 0 ? QString() : text.mid(from, to - from);
    }
    QString TopicTwo() { return Topic(2); }

private slots:
    void initTestCase() { QVERIFY(empty_.isValid()); }
    void cleanup()
    {
        if (HelpViewer* viewer = ActiveHelpViewer()) viewer->close();
    }

    void opensTheTopicOfEachCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("data");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("heading");

        // One viewer serves all rows, so each row also starts from the row before.
        QTest::newRow("contents (F1)") << int(HELP_CONTENTS) << 5 << "inhalt" << ContentsHeading;
        QTest::newRow("topic 7, broken installation")
            << int(HELP_CONTEXT) << 7 << "topic7" << "7. Basistexte fehlen oder sind verändert";
        QTest::newRow("topic 2, main window")
            << int(HELP_CONTEXT) << 2 << "topic2" << "2. Das Hauptfenster: Bedienelemente und Menüs";
        QTest::newRow("unknown context 99") << int(HELP_CONTEXT) << 99 << "inhalt" << ContentsHeading;
        QTest::newRow("topic 7 again") << int(HELP_CONTEXT) << 7 << "topic7"
                                       << "7. Basistexte fehlen oder sind verändert";
        QTest::newRow("context 0") << int(HELP_CONTEXT) << 0 << "inhalt" << ContentsHeading;
    }

    void opensTheTopicOfEachCommand()
    {
        QFETCH(int, command);
        QFETCH(int, data);
        QFETCH(QString, anchor);
        QFETCH(QString, heading);
        InDataFolder();

        QVERIFY(WinHelp(nullptr, HelpFile, command, data));
        HelpViewer* viewer = ActiveHelpViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quillor - Hilfe"));
        QCOMPARE(viewer->windowModality(), Qt::NonModal);
        QCOMPARE(viewer->CurrentAnchor(), anchor);
        QCOMPARE(HeadingAtTop(viewer->Browser()), heading);
        if (anchor != QLatin1String("inhalt")) QVERIFY(viewer->Browser()->verticalScrollBar()->value() > 0);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget* w) { return qobject_cast<HelpViewer*>(w) != nullptr; }),
                 1);
    }

    void theDocumentIsGermanHtmlWithAllItsTopics()
    {
        InDataFolder();
        QVERIFY(WinHelp(nullptr, HelpFile, HELP_CONTENTS, 5));
        const QTextDocument& doc = *ActiveHelpViewer()->Browser()->document();
        QVERIFY(HasAnchor(doc, QStringLiteral("inhalt")));
        // 10 to 12: the views of the method, as their windows open them; 13 saving the text.
        for (int topic = 1; topic <= 13; ++topic)
            QVERIFY2(HasAnchor(doc, HelpTopicAnchor(topic)), qPrintable(HelpTopicAnchor(topic)));
        // Read as UTF-8 HTML, not as plain text: no tags and no mangled umlauts show.
        const QString text = doc.toPlainText();
        QVERIFY(!text.contains(QLatin1String("<h2")));
        QVERIFY(text.contains(QStringLiteral("Achtung: Basistexte nicht gefunden. Quillor muss neu installiert werden.")));
        QVERIFY(text.contains(QStringLiteral("Achtung: Die Basistexte sind verändert worden.")));
    }

    // Where the viewer opens: beside the box it was opened from, within the screen
    // and off its edges, shrunk to the room there is; over the box only where no
    // side has room enough to read.
    void placedBesideTheBoxItWasOpenedFrom_data()
    {
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("from");
        QTest::addColumn<QRect>("place");
        // 1280 x 1024: the options dialog centred has room on its right for 436 pixels.
        QTest::newRow("dialog, right, narrowed") << QRect(0, 0, 1280, 1024) << QRect(454, 368, 374, 313)
                                                 << QRect(836, 368, 436, 630);
        // The main window centred on 1280 x 1024: 307 pixels on its right.
        QTest::newRow("main window, right, narrowed") << QRect(0, 0, 1280, 1024) << QRect(324, 276, 633, 472)
                                                      << QRect(965, 276, 307, 630);
        // 2560 x 1440: all of it on the right, moved up to stay on the screen.
        QTest::newRow("wide screen, whole") << QRect(0, 0, 2560, 1440) << QRect(963, 900, 633, 472)
                                            << QRect(1604, 802, 680, 630);
        // A box at the screen's right edge: the viewer goes to its left.
        QTest::newRow("box at the right edge") << QRect(0, 0, 1280, 1024) << QRect(900, 100, 370, 300)
                                               << QRect(212, 100, 680, 630);
        // No room beside, room below (and as much above: below first).
        QTest::newRow("below") << QRect(0, 0, 800, 1000) << QRect(100, 350, 600, 300) << QRect(100, 658, 680, 334);
        // No room on any side (800 x 600, a dialog in the middle): over its right part, off the edge.
        QTest::newRow("no room") << QRect(0, 0, 800, 600) << QRect(213, 156, 374, 288) << QRect(492, 8, 300, 584);
        // A panel at the top: the free area starts below it.
        QTest::newRow("free area not at 0") << QRect(0, 40, 1280, 984) << QRect(454, 30 + 368, 374, 313)
                                            << QRect(836, 386, 436, 630);
    }
    void placedBesideTheBoxItWasOpenedFrom()
    {
        QFETCH(QRect, room);
        QFETCH(QRect, from);
        QFETCH(QRect, place);
        const QRect placed = HelpPlace(room, from, QSize(680, 630));
        QCOMPARE(placed, place);
        QVERIFY(room.adjusted(8, 8, -8, -8).contains(placed));
        if (QByteArray(QTest::currentDataTag()) != "no room") QVERIFY(!placed.adjusted(-7, -7, 7, 7).intersects(from));
    }

    // The degrees' topic says that Zeitlupe exists and where; the main window's
    // topic tells what it does, its paces and how one of the user's own is set.
    void topicsOneAndTwoDescribeSlowMotion()
    {
        const QString topic1 = Topic(1);
        QVERIFY(topic1.startsWith(QStringLiteral("\n1. Die Approximationsgrade")));
        for (const char* said : {"Extras → Zeitlupe", "2 bis 60 Zeichen pro Sekunde"})
            QVERIFY2(topic1.contains(QString::fromUtf8(said)), said);
        const QString topic2 = TopicTwo();
        QVERIFY(topic2.size() > 1000);
        for (const char* said : {"Zeitlupe mit der Wahl „Aus“ oder einem Tempo von 2, 5, 15, 30 oder 60 Zeichen pro Sekunde",
                                 "das neue Tempo gilt ab dem nächsten Zeichen", "Zeitlupe=40", "von 2 bis 60",
                                 "Stop, Weiter, Neu, die Menüs und das Schließfeld wirken",
                                 "Ein Leerzeichen erscheint hier als „␣“"})
            QVERIFY2(topic2.contains(QString::fromUtf8(said)), said);
    }

    // The main window's topic tells how own texts are chosen (also by opening
    // files with Quillor), read, rotated and kept.
    void topicTwoDescribesOwnTexts()
    {
        const QString topic2 = TopicTwo();
        for (const char* said : {"Eigene Texte...", "Mitgelieferte Texte", "einer bis vier",
                                 "Bei drei oder vier Texten ist er stets ein anderer als der aktuelle und der vorige",
                                 "zwei Texte wechseln sich ab", "ein einzelner Text folgt auf sich selbst",
                                 "mindestens eine Zeile mit mehr als n Zeichen", "EigeneTexte=",
                                 "Windows-1252", "gedicht.txt :", "Öffnen mit > Quillor",
                                 "quillor gedicht.txt aufsatz.txt"})
            QVERIFY2(topic2.contains(QString::fromUtf8(said)), said);
    }

    void backAndForwardRetraceTheTopics()
    {
        InDataFolder();
        QVERIFY(WinHelp(nullptr, HelpFile, HELP_CONTEXT, 2));
        QVERIFY(WinHelp(nullptr, HelpFile, HELP_CONTEXT, 7));
        HelpViewer* viewer = ActiveHelpViewer();
        viewer->Browser()->backward();
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic2"));
        viewer->Browser()->forward();
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic7"));
        viewer->ShowContents();
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("inhalt"));
    }

    void aMissingFileIsSaidInTheViewer()
    {
        QVERIFY(QDir::setCurrent(empty_.path()));
        QVERIFY2(HelpFilePath(HelpFile).isEmpty(), "a QUILLOR.HLP lies beside the test program");

        QVERIFY(!WinHelp(nullptr, HelpFile, HELP_CONTEXT, 7));
        HelpViewer* viewer = ActiveHelpViewer();
        QVERIFY(viewer);  // the message is in the viewer: nothing modal to answer
        QVERIFY(!QApplication::activeModalWidget());
        const QString text = viewer->Browser()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Die Hilfedatei QUILLOR.HLP wurde nicht gefunden.")));
        for (const QString& place : HelpFileSearchPlaces(HelpFile))
            QVERIFY2(text.contains(QDir::toNativeSeparators(place)), qPrintable(place));
        QCOMPARE(viewer->CurrentAnchor(), QString());

        // Once the file is there again, the same viewer shows it.
        InDataFolder();
        QVERIFY(WinHelp(nullptr, HelpFile, HELP_CONTEXT, 7));
        QCOMPARE(viewer->CurrentAnchor(), QStringLiteral("topic7"));
        QCOMPARE(HeadingAtTop(viewer->Browser()), QStringLiteral("7. Basistexte fehlen oder sind verändert"));
    }

    void theBareNameIsLookedForWhereTheDataIs()
    {
        QVERIFY(QDir::setCurrent(empty_.path()));
        const QString exeDir = QCoreApplication::applicationDirPath();
        QCOMPARE(HelpFileSearchPlaces(HelpFile),
                 QStringList({QDir(empty_.path()).absoluteFilePath(HelpFile), exeDir + "/QUILLOR.HLP",
                              QDir::cleanPath(exeDir + "/../share/quillor/QUILLOR.HLP")}));

        // The current directory comes first.
        const QString copy = QDir(empty_.path()).absoluteFilePath(HelpFile);
        QVERIFY(QFile::copy(QUILLOR_DATA_DIR "/QUILLOR.HLP", copy));
        QCOMPARE(HelpFilePath(HelpFile), copy);
        QVERIFY(QFile::remove(copy));
        QCOMPARE(HelpFilePath(HelpFile), QString());

        // A name with a folder is taken as it is.
        const QString given = QStringLiteral(QUILLOR_DATA_DIR "/QUILLOR.HLP");
        QCOMPARE(HelpFileSearchPlaces(given), QStringList{given});
        QCOMPARE(HelpFilePath(given), QFileInfo(given).absoluteFilePath());
    }

    // The fatal error box's "&Hilfe" opens topic 7 while the box stays open and modal.
    void takesInputWhileAModalBoxIsOpen()
    {
        InDataFolder();
        QWidget mainWindow;
        mainWindow.show();
        QVERIFY(WinHelp(&mainWindow, HelpFile, HELP_CONTENTS, 5));  // the viewer is already open
        HelpViewer* viewer = ActiveHelpViewer();
        BlockedWatch watch(viewer->windowHandle());

        QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"), QStringLiteral("Achtung: ..."),
                        QMessageBox::NoButton, &mainWindow);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        bool blockedByTheBox = false, opened = false, blockedAfterHelp = true, boxStillOpen = false;
        QString anchor;
        QTimer::singleShot(0, &box, [&] {
            blockedByTheBox = watch.blocked;
            opened = WinHelp(&mainWindow, HelpFile, HELP_CONTEXT, 7);
            QApplication::processEvents();
            blockedAfterHelp = watch.blocked;
            anchor = viewer->CurrentAnchor();
            boxStillOpen = box.isVisible() && QApplication::activeModalWidget() == &box;
            box.done(0);
        });
        box.exec();

        QVERIFY2(blockedByTheBox, "the watch must see the box block the viewer");
        QVERIFY(opened);
        QVERIFY2(!blockedAfterHelp, "the viewer is still blocked by the modal box");
        QCOMPARE(anchor, QStringLiteral("topic7"));
        QVERIFY(boxStillOpen);
        QCOMPARE(ActiveHelpViewer(), viewer);
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
