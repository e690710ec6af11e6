// Printing on real devices. The painter surface is checked on images here; the
// prints through CUPS run only under tests/scripts/test_print.sh, which starts a
// private scheduler with a cups-pdf queue and sets:
//   QUILLOR_CUPS_TEST   "print" (the queue is the default) or "nodefault"
//   QUILLOR_CUPS_QUEUE  the cups-pdf queue (print)
//   QUILLOR_PDF_DIR     where that queue writes its PDFs (print)
//   QUILLOR_CUPS_SPARE  a queue that stays when the default is gone (nodefault)
// Run directly, the CUPS functions skip. Another way into printing (say, the
// main window's command) is one more slot built like
// PrintTextPagesPrintsHeaderLinesAndFooter around PrintAndReadBack, with its
// name added to print_tests in the script.
#include <QComboBox>
#include <QLineEdit>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/printing/Printing.h"
#include "ui/widgets/TextArea.h"
#include "tests/ui/app/own_texts_fixture.h"
#include "tests/ui/app/program_fixture.h"

using namespace quillor;

namespace {

// What the print dialog offered when it came up.
struct SeenDialog {
    QStringList printers;
    bool pageRangeOffered = true;
    bool copiesOffered = false;
    bool propertiesOffered = false;
};

// Accepts the print dialog as soon as it is shown, whoever opens it, and notes
// what it offered. The names are those of Qt's own dialog.
class PrintDialogAcceptor : public QObject {
public:
    PrintDialogAcceptor()
    {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QPrintDialog*>(w); dialog && dialog->isVisible()) {
                    SeenDialog s;
                    if (auto* cb = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
                        for (int i = 0; i < cb->count(); ++i)
                            if (!cb->itemText(i).isEmpty()) s.printers << cb->itemText(i);
                    // Below the collapsed options pane nothing is visible yet; a
                    // part left out is hidden on its own.
                    auto shown = [dialog](const char* name) {
                        QWidget* part = dialog->findChild<QWidget*>(QLatin1String(name));
                        return part && !part->isHidden();
                    };
                    s.pageRangeOffered = shown("gbPrintRange");
                    s.copiesOffered = shown("copies");
                    s.propertiesOffered = shown("properties");
                    seen << s;
                    dialog->accept();
                }
        });
        timer_.start();
    }
    QList<SeenDialog> seen;

private:
    QTimer timer_;
};

// Rows of an image that hold pixels darker than white, as [top, bottom].
std::pair<int, int> InkRows(const QImage& img)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

QStringList NonEmptyLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(u'\n'))
        if (!line.simplified().isEmpty()) out << line.simplified();
    return out;
}

}  // namespace

class TestPrint : public QObject {
    Q_OBJECT

private:
    bool InCupsPhase(const char* mode)
    {
        return qEnvironmentVariable("QUILLOR_CUPS_TEST") == QLatin1String(mode);
    }

    QStringList PdfFiles() const
    {
        return QDir(qEnvironmentVariable("QUILLOR_PDF_DIR"))
            .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    static QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // Runs print (which must show the print dialog once; it is accepted), waits
    // until the queue has finished the job and returns the new PDF as text.
    void PrintAndReadBack(const std::function<void()>& print, QString* text, SeenDialog* dialog)
    {
        const QString queue = qEnvironmentVariable("QUILLOR_CUPS_QUEUE");
        const QStringList before = PdfFiles();
        {
            PrintDialogAcceptor acceptor;
            print();
            QCOMPARE(acceptor.seen.size(), 1);
            *dialog = acceptor.seen.front();
        }
        // The job runs through the filters after submission; "lpstat -o" lists
        // it until the backend has written the PDF.
        QTRY_VERIFY_WITH_TIMEOUT(Run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty(),
                                 60000);
        QStringList added = PdfFiles();
        for (const QString& f : before) added.removeAll(f);
        QCOMPARE(added.size(), 1);
        int rc = -1;
        *text = Run(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"),
                     QDir(qEnvironmentVariable("QUILLOR_PDF_DIR")).filePath(added.front()),
                     QStringLiteral("-")},
                    &rc);
        QCOMPARE(rc, 0);
        qInfo().noquote() << "pdftotext -layout" << added.front() << ":\n" << QString(*text).remove(u'\f');
    }

    // Printer, its properties and copies; no page range and no print to file.
    static void ExpectDialogOffers(const SeenDialog& d)
    {
        QCOMPARE(d.printers, QPrinterInfo::availablePrinterNames());
        QVERIFY(!d.pageRangeOffered);
        QVERIFY(d.copiesOffered);
        QVERIFY(d.propertiesOffered);
    }

    // Each page reads: the header, its body lines in order, the footer last, with
    // "Seite n von m" on its line when there is more than one page; the pages'
    // lines together are the body. Returns the number of pages.
    static int ExpectPages(const QString& text, const QString& header, const QStringList& body,
                           const QString& footer = QStringLiteral("Generiert mit Quillor 1.0"))
    {
        QStringList pages = text.split(u'\f');
        while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
        const auto m = pages.size();
        QStringList seenBody;
        for (qsizetype p = 0; p < m; ++p) {
            const QStringList seen = NonEmptyLines(pages[p]);
            const QString page = QStringLiteral("page %1 of %2").arg(p + 1).arg(m);
            if (seen.size() < 2) {
                QTest::qFail(qPrintable(page + ": no header and footer"), __FILE__, __LINE__);
                return -1;
            }
            if (!QTest::qCompare(seen.front(), header.simplified(), "header", qPrintable(page), __FILE__, __LINE__))
                return -1;
            const QString footerLine = m > 1 ? footer + QStringLiteral(" Seite %1 von %2").arg(p + 1).arg(m) : footer;
            if (!QTest::qCompare(seen.back(), footerLine, "footer", qPrintable(page), __FILE__, __LINE__)) return -1;
            seenBody << seen.mid(1, seen.size() - 2);
        }
        QStringList expected;
        for (const QString& line : body) expected << line.simplified();
        if (!QTest::qCompare(seenBody, expected, "body", "the lines", __FILE__, __LINE__)) return -1;
        return int(m);
    }

    // German, whatever the system's language says.
    static QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yy")); }

private slots:
    void PainterSurfacePlacesTextByTheTopOfItsCell()
    {
        QImage img(300, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        QFont font(QStringLiteral("Liberation Mono"), 24);
        int h = 0, ascent = 0;
        {
            QPainter p(&img);
            PainterSurface s(p);
            s.SetFont(font, Qt::red);
            h = s.TextHeight(QStringLiteral("A"));
            ascent = p.fontMetrics().ascent();
            s.DrawText(40, 50, QStringLiteral("A"));
        }
        QCOMPARE(h, QFontMetrics(font, &img).height());
        const auto [top, bottom] = InkRows(img);
        QVERIFY2(top >= 50, qPrintable(QString::number(top)));
        // "A" stands on the baseline, ascent below the cell's top.
        QVERIFY2(bottom >= 50 + ascent - 2 && bottom <= 50 + ascent, qPrintable(QString::number(bottom)));
        QVERIFY(bottom < 50 + h);
        bool sawRed = false;  // the colour set with the font is the pen's
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, bottom);
            sawRed = sawRed || (c.red() > 200 && c.green() < 80 && c.blue() < 80);
        }
        QVERIFY(sawRed);
    }

    void PainterSurfaceKeepsPointSizesAtTheDeviceResolution()
    {
        auto heightAt = [](int dpi) {
            QImage img(10, 10, QImage::Format_RGB32);
            img.setDotsPerMeterX(qRound(dpi / 0.0254));
            img.setDotsPerMeterY(qRound(dpi / 0.0254));
            QPainter p(&img);
            PainterSurface s(p);
            s.SetFont(QFont(QStringLiteral("Liberation Sans"), 12), Qt::black);
            return s.TextHeight(QStringLiteral("A"));
        };
        const int h96 = heightAt(96), h1200 = heightAt(1200);
        QVERIFY2(qAbs(h1200 - h96 * 12.5) <= h96 * 12.5 * 0.08,
                 qPrintable(QStringLiteral("%1 at 96 dpi, %2 at 1200 dpi").arg(h96).arg(h1200)));
    }

    void PrintTextPagesPrintsHeaderLinesAndFooter()
    {
        if (!InCupsPhase("print")) QSKIP("needs the CUPS queue of tests/scripts/test_print.sh");
        const QString queue = qEnvironmentVariable("QUILLOR_CUPS_QUEUE");
        QVERIFY(HasDefaultPrinter());
        QCOMPARE(QPrinterInfo::defaultPrinterName(), queue);

        QPrinter printer(QPrinter::HighResolution);
        QCOMPARE(printer.printerName(), queue);
        const QStringList lines{
            QStringLiteral("Die erste Zeile des Textes,"),
            QStringLiteral("die zweite mit Umlauten: Größe, Übel, Äpfel, süß,"),
            QStringLiteral("und die dritte endet hier."),
        };
        QString text;
        SeenDialog dialog;
        PrintAndReadBack(
            [&] {
                PrintTextPages(nullptr, printer, 7, QStringLiteral("Probedruck"),
                              QFont(QStringLiteral("Arial"), 12), QColor(0, 0, 128), lines);
            },
            &text, &dialog);
        if (QTest::currentTestFailed()) return;
        ExpectDialogOffers(dialog);
        QCOMPARE(ExpectPages(text, QStringLiteral("AP7 - ") + Today() + QStringLiteral(" Probedruck"), lines), 1);
        QCOMPARE(printer.printerName(), queue);  // the chosen printer stays current
    }

    // A finished run printed through the window's own command. The header keeps
    // the run's degree, the footer names the own texts it was made from, also
    // once the shipped texts are chosen again; a text of degree 1 read none. A
    // long text is printed whole, on as many pages as it needs.
    void MainWindowPrintsAFinishedRun_data()
    {
        QTest::addColumn<bool>("ownTexts");
        QTest::addColumn<int>("degree");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("onePage");
        const QString product = QStringLiteral("Generiert mit Quillor 1.0");
        QTest::newRow("shipped texts") << false << 4 << QStringLiteral("Klasse 7b") << product << "300" << true;
        QTest::newRow("own texts") << true << 4 << QString() << QStringLiteral("Eigene Texte: tiere.txt, leute.txt")
                                   << "300" << true;
        QTest::newRow("own texts, degree 1") << true << 1 << QString() << product << "300" << true;
        QTest::newRow("9999 characters") << false << 4 << QStringLiteral("Lang") << product << "9999" << false;
    }
    void MainWindowPrintsAFinishedRun()
    {
        if (!InCupsPhase("print")) QSKIP("needs the CUPS queue of tests/scripts/test_print.sh");
        QFETCH(bool, ownTexts);
        QFETCH(int, degree);
        QFETCH(QString, title);
        QFETCH(QString, footer);
        QFETCH(QString, length);
        QFETCH(bool, onePage);
        QTemporaryDir config, texts;
        QDir::setCurrent(QUILLOR_DATA_DIR);
        ProgramUnderTest program(config.path());
        TForm1& f = program.form;
        auto robot = std::make_unique<ModalRobot>();
        f.show();
        QTRY_VERIFY(!robot->seen().empty());  // the about box
        const TwoOwnTexts own(texts);
        if (ownTexts) QCOMPARE(f.UseOwnTextFiles(own.paths), QString());
        Controls(f).ComboBox1->setCurrentIndex(degree);
        program.options.SetMaxLengthText(length);
        program.options.SetPrintTitle(title);
        f.Button1Click();
        QCOMPARE(robot->Count(QStringLiteral("Die Textgenerierung ist beendet.")), 1);
        robot.reset();  // from here on the print dialog is the only box, and it is accepted
        Controls(f).ComboBox1->setCurrentIndex(9);
        if (ownTexts) Controls(f).MitgelieferteTexte1->trigger();

        QStringList lines;
        for (int i = 0; i < Controls(f).Memo1->lineCount(); ++i) lines << Controls(f).Memo1->line(i);
        QVERIFY(lines.size() > 3);
        QString text;
        SeenDialog dialog;
        PrintAndReadBack([&] { f.Drucken1Click(); }, &text, &dialog);
        if (QTest::currentTestFailed()) return;
        ExpectDialogOffers(dialog);
        const int pages = ExpectPages(text, QStringLiteral("AP%1 - ").arg(degree) + Today() + u' ' + title, lines, footer);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(onePage ? pages == 1 : pages > 2, qPrintable(QString::number(pages)));
    }

    void MainWindowRefusesWithoutADefaultPrinter()
    {
        if (!InCupsPhase("nodefault")) QSKIP("needs tests/scripts/test_print.sh to remove the default");
        QTemporaryDir config;
        ProgramUnderTest program(config.path());
        ModalRobot robot;
        program.form.show();
        QTRY_VERIFY(!robot.seen().empty());
        robot.Forget();
        program.form.Drucken1Click();
        QCOMPARE(robot.seen().size(), size_t(1));  // the error box, and no print dialog
        QCOMPARE(robot.seen()[0].title, QStringLiteral("Quillor 1.0"));
        QCOMPARE(robot.seen()[0].text, QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt."));
    }

    void NoDefaultPrinterIsSeen()
    {
        if (!InCupsPhase("nodefault")) QSKIP("needs tests/scripts/test_print.sh to remove the default");
        // CUPS answers (the spare queue is listed), it just has no default.
        QVERIFY(QPrinterInfo::availablePrinterNames().contains(qEnvironmentVariable("QUILLOR_CUPS_SPARE")));
        QVERIFY(!HasDefaultPrinter());
        QCOMPARE(NoDefaultPrinterMessage(), QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    }
};

QTEST_MAIN(TestPrint)
#include "print_test.moc"
