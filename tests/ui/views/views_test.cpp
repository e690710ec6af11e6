// The views of the method in the window: "Alle Stufen" against single runs,
// "Informationsgehalt" against the engine's figures and its marked bar, each
// from the Extras menu of the running program as well.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include "headlesshost.h"
#include "samples.h"
#include "ui/common/Cp1252.h"
#include "ui/views/AllDegreesWindow.h"
#include "ui/views/InformationChart.h"
#include "ui/views/InformationWindow.h"
#include "tests/support/ChildWidget.h"
#include "tests/ui/app/program_fixture.h"

using namespace quillor;

namespace {

// A single run of one degree, as quillor-gen's --degree makes it.
std::string SingleRun(const std::string& folder, const std::vector<OwnText>& own, int degree, int length,
                      std::uint32_t seed, bool caseSensitive, bool period)
{
    HeadlessHost host({degree, std::to_string(length), caseSensitive, period});
    Engine engine(host);
    engine.SetTextFolder(folder);
    std::string error;
    if (!own.empty() && !engine.UseOwnTexts(own, error)) return "cannot hold: " + error;
    engine.FormShow(seed);
    if (engine.StartGeneration() != Installation::Intact) return "texts broken";
    return host.Text();
}

OwnText Own(const std::string& name, const std::string& raw)
{
    OwnText text;
    std::string error;
    if (!ConvertOwnText(name, raw, text, error)) qFatal("%s", error.c_str());
    return text;
}

// The lowest row of the image that is not white, within [top, bottom).
int LowestInk(const QImage& image, int top, int bottom)
{
    int lowest = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                lowest = y;
                break;
            }
    return lowest;
}

}  // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private slots:
    void everySampleIsTheSingleRunOfItsDegree_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("period");
        QTest::newRow("shipped texts") << false << true << false;
        QTest::newRow("shipped texts, case off, period") << false << false << true;
        QTest::newRow("own texts") << true << true << false;
    }
    void everySampleIsTheSingleRunOfItsDegree()
    {
        QFETCH(bool, own);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, period);
        const std::vector<OwnText> texts = {
            Own("gedicht.txt", "Der Mond ist aufgegangen,\ndie goldnen Sternlein prangen\n"),
            Own("kurz.txt", "so kurz\n"),  // too small from degree 7 on
        };
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        std::string error;
        if (own) QVERIFY(window.UseOwnTexts(texts, error));

        bool broken = false;
        AllDegreesWindow view(window, {caseSensitive, period}, QFont(), QString(), [&](Installation) { broken = true; });
        view.Make(31337);
        QVERIFY(!broken);
        QCOMPARE(view.Seed(), 31337u);
        QCOMPARE(test::Child<QLabel>(view, "AlleStufenStartwert")->text(), QStringLiteral("Startwert: 31337"));
        QCOMPARE(view.Samples().size(), 13u);
        for (const DegreeSample& sample : view.Samples()) {
            if (own && sample.degree >= 7) {
                QVERIFY2(sample.tooSmall && *sample.tooSmall == TextNumber(2), qPrintable(QString::number(sample.degree)));
                continue;
            }
            QVERIFY(!sample.tooSmall);
            QCOMPARE(sample.text, SingleRun(QUILLOR_DATA_DIR, own ? texts : std::vector<OwnText>{}, sample.degree, 160,
                                            31337, caseSensitive, period));
        }

        // Another length keeps the seed.
        auto* length = test::Child<QSpinBox>(view, "AlleStufenLaenge");
        length->setValue(40);
        emit length->editingFinished();
        QCOMPARE(view.Seed(), 31337u);
        QCOMPARE(view.Samples()[5].text,
                 SingleRun(QUILLOR_DATA_DIR, own ? texts : std::vector<OwnText>{}, 5, 40, 31337, caseSensitive, period));
    }

    void newDrawsAnotherSeedAndCopyTakesItAll()
    {
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        AllDegreesWindow view(window, {}, QFont(), QString(), [](Installation) { QFAIL("texts broken"); });
        view.Make(5);
        const std::string before = view.Samples()[8].text;
        test::Child<QPushButton>(view, "AlleStufenNeu")->click();
        QVERIFY(view.Seed() != 5u);
        QVERIFY(view.Samples()[8].text != before);
        QCOMPARE(view.Samples()[8].text, SingleRun(QUILLOR_DATA_DIR, {}, 8, 160, view.Seed(), true, false));

        test::Child<QPushButton>(view, "AlleStufenKopieren")->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, view.Text());
        QCOMPARE(copied, FromCp1252(AllDegreesText(window, view.Seed(), "160", view.Samples())));
        const QString shown = test::Child<QTextBrowser>(view, "AlleStufenText")->toPlainText();
        for (const DegreeSample& sample : view.Samples()) {
            QVERIFY(copied.contains(FromCp1252(sample.text)));
            QVERIFY(shown.contains(FromCp1252(text::DegreeName(sample.degree))));
            QVERIFY(shown.contains(FromCp1252(sample.text)));
        }
    }

    // The page holds every sample above its footer, even at the longest length.
    void thePrintedSamplesFitOnOnePage()
    {
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        AllDegreesWindow view(window, {}, QFont(), QString(), [](Installation) { QFAIL("texts broken"); });
        auto* length = test::Child<QSpinBox>(view, "AlleStufenLaenge");
        for (const int chars : {160, 1200}) {
            length->setValue(chars);
            view.Make(77);
            QImage page(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
            page.setDotsPerMeterX(5906);
            page.setDotsPerMeterY(5906);
            page.fill(Qt::white);
            QPainter painter(&page);
            DrawAllDegreesPage(painter, page.rect(), QStringLiteral("Alle Stufen"), view.Samples(), window, QFont(),
                               QStringLiteral("Generiert mit Quillor 1.0"));
            painter.end();
            // Between the body and the footer line (the last twelfth and the line above it) nothing is drawn.
            const int footerTop = page.height() - page.height() / 12 - 40;
            const int bodyInk = LowestInk(page, page.height() / 12, footerTop - 40);
            QVERIFY2(bodyInk > page.height() / 3, qPrintable(QString::number(bodyInk)));
            QCOMPARE(LowestInk(page, footerTop - 40, footerTop), -1);
        }
    }

    void theInformationWindowShowsTheEnginesFiguresAndMarksTheDegree()
    {
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        std::vector<EntropyRow> rows;
        QCOMPARE(window.MeasureInformation(false, rows), Installation::Intact);
        InformationWindow view(rows, 5, false, QStringLiteral("Mitgelieferte Basistexte"), QString());
        auto* table = test::Child<QTableWidget>(view, "InformationsgehaltTabelle");
        QCOMPARE(table->rowCount(), 13);
        const QLocale german(QLocale::German, QLocale::Germany);
        for (int n = 0; n <= 12; ++n) {
            QCOMPARE(table->item(n, 0)->text(), QString::number(n));
            QCOMPARE(table->item(n, 1)->text(), german.toString(rows[n].bits, 'f', 3));
            QCOMPARE(table->item(n, 2)->text(), german.toString(qulonglong(rows[n].contexts)));
            QCOMPARE(table->item(n, 3)->text(), german.toString(qulonglong(rows[n].once)));
            QCOMPARE(table->item(n, 1)->font().bold(), n == 5);
        }
        QVERIFY(test::Child<QLabel>(view, "InformationsgehaltTexte")->text().contains("nicht unterschieden"));

        // The marked bar in its colour, the others in theirs; the shares seen once rise.
        auto* chart = test::Child<InformationChart>(view, "InformationsgehaltDiagramm");
        chart->resize(640, 400);
        const QImage image = chart->grab().toImage();
        const auto colourAt = [&](int n) {
            const QRect bar = ChartBar(chart->rect(), rows, n);
            return QColor(image.pixel(bar.center().x(), bar.bottom() - 2));
        };
        QCOMPARE(colourAt(5), ChartMarkedColor);
        QCOMPARE(colourAt(2), ChartBarColor);
        QCOMPARE(colourAt(9), ChartBarColor);
        QVERIFY(OnceShare(rows[12]) > OnceShare(rows[4]));
        QVERIFY(ChartBar(chart->rect(), rows, 0).height() > ChartBar(chart->rect(), rows, 12).height());
    }

    // From the Extras menu of the program: the views open over the texts in use.
    void theExtrasMenuOpensBothViews()
    {
        QTemporaryDir config;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QUILLOR_DATA_DIR);
        auto robot = std::make_unique<ModalRobot>();
        {
            ProgramUnderTest program(config.path());
            TForm1& form = program.form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTRY_VERIFY(!robot->seen().empty());  // the about box
            QTRY_VERIFY(!QApplication::activeModalWidget());
            form.ComboBox1->setCurrentIndex(7);

            std::size_t samples = 0;
            robot->Then([&](QWidget* w) {
                auto* view = qobject_cast<AllDegreesWindow*>(w);
                QVERIFY(view);
                samples = view->Samples().size();
                view->accept();
            });
            test::Child<QAction>(form, "AlleStufen1")->trigger();
            QCOMPARE(samples, 13u);

            int rows = 0;
            bool marked = false;
            robot->Then([&](QWidget* w) {
                auto* table = w->findChild<QTableWidget*>(QStringLiteral("InformationsgehaltTabelle"));
                QVERIFY(table);
                rows = table->rowCount();
                marked = table->item(7, 1)->font().bold();
                static_cast<QDialog*>(w)->accept();
            });
            test::Child<QAction>(form, "Informationsgehalt1")->trigger();
            QCOMPARE(rows, 13);
            QVERIFY(marked);
            robot->ThenPress("OK");
            QVERIFY(form.close());
        }
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
