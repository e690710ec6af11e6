/*
 * Checks the progress gauge from its arithmetic to its pixels. The first tests set a maximum and a
 * progress and read back the clamped progress and the truncated percentage, including values near
 * the limit of int. A further test counts paint events through an event filter, to hold repaints
 * to changes of the percentage. The last ones grab the widget as an image and sort its pixels into
 * bar colour and white, which ties the width of the bar and the label to the percentage.
 */
#include "ui/widgets/Gauge.h"

#include <QImage>
#include <QtTest>

#include <limits>

using quillor::Gauge;

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returning false passes the event on, so the gauge still paints while it is being counted.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The limits leave a gap between the two colours: a blended pixel at the edge of a letter can
// count as neither.
bool IsBarColor(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }
bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

}  // namespace

class TestGauge : public QObject {
    Q_OBJECT

private slots:
    void startsAtZeroOfHundred()
    {
        Gauge g;
        QCOMPARE(g.maxValue(), 100);
        QCOMPARE(g.progress(), 0);
        QCOMPARE(g.percent(), 0);
    }

    void percentOfProgress_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("shownProgress");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << 300 << 150 << 150 << 50;
        QTest::newRow("max 0") << 0 << 150 << 0 << 0;
        // 2 * 100 / 3 is 66.67, and the fraction is dropped.
        QTest::newRow("truncated, not rounded") << 3 << 2 << 2 << 66;
        QTest::newRow("just below one percent") << 300 << 2 << 2 << 0;
        QTest::newRow("just below full") << 300 << 299 << 299 << 99;
        QTest::newRow("full") << 300 << 300 << 300 << 100;
        QTest::newRow("above max is clamped") << 300 << 301 << 300 << 100;
        QTest::newRow("negative is clamped") << 300 << -5 << 0 << 0;
        QTest::newRow("huge, no overflow") << IntMax << IntMax - 1 << IntMax - 1 << 99;
        QTest::newRow("huge full") << IntMax << IntMax << IntMax << 100;
        // IntMax / 2 is 1073741823, a little less than half of the odd maximum, so 49.99 is cut to
        // 49.
        QTest::newRow("huge half") << IntMax << IntMax / 2 << IntMax / 2 << 49;
        // 30000000 * 100 is 3000000000, more than an int holds, so the product needs a wider type
        // to give 75.
        QTest::newRow("progress*100 above 2^31") << 40000000 << 30000000 << 30000000 << 75;
    }
    void percentOfProgress()
    {
        QFETCH(int, max);
        QFETCH(int, progress);
        Gauge g;
        // The maximum has to come first, because the progress is clamped to the maximum in force
        // when it is set.
        QVERIFY(g.setMaxValue(max));
        g.setProgress(progress);
        QTEST(g.progress(), "shownProgress");
        QTEST(g.percent(), "percent");
    }

    void loweringTheMaximumLowersTheProgress()
    {
        Gauge g;
        g.setMaxValue(300);
        g.setProgress(250);
        QVERIFY(g.setMaxValue(200));
        QCOMPARE(g.progress(), 200);
        QCOMPARE(g.percent(), 100);
        QVERIFY(g.setMaxValue(400));
        QCOMPARE(g.progress(), 200);  // raising it again does not give the old value back
        QCOMPARE(g.percent(), 50);
        // A maximum of 0 is accepted, and the percentage is then 0 without a division by it.
        QVERIFY(g.setMaxValue(0));
        QCOMPARE(g.progress(), 0);
        QCOMPARE(g.percent(), 0);
    }

    void negativeMaximumIsRefused_data()
    {
        QTest::addColumn<int>("max");
        QTest::newRow("-1") << -1;
        QTest::newRow("most negative") << std::numeric_limits<int>::min();
    }
    void negativeMaximumIsRefused()
    {
        QFETCH(int, max);
        Gauge g;
        g.setMaxValue(300);
        g.setProgress(150);
        // A refused maximum must leave maximum, progress and percentage as they were.
        QVERIFY(!g.setMaxValue(max));
        QCOMPARE(g.maxValue(), 300);
        QCOMPARE(g.progress(), 150);
        QCOMPARE(g.percent(), 50);
    }

    void rangeMessageIsTheGaugesOwn()
    {
        QCOMPARE(Gauge::RangeMessage(), QStringLiteral(u"Wert mu\u00DF zwischen 1 und 2147483647 liegen"));
    }

    // setProgress runs after every character; a repaint is only due when the
    // percentage shown changes.
    void repaintsOnlyWhenThePercentageChanges()
    {
        Gauge g;
        g.resize(177, 18);
        g.setMaxValue(300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        PaintCounter counter;
        g.installEventFilter(&counter);
        QCoreApplication::processEvents();
        // The paints still due from showing the widget are handled first and then struck from the
        // count.
        counter.paints = 0;

        g.setProgress(1);
        g.setProgress(2);
        // A requested repaint waits in the event queue, so the events must run before the count
        // means anything.
        QCoreApplication::processEvents();
        // 1 and 2 of 300 are both still 0 %.
        QCOMPARE(counter.paints, 0);

        g.setProgress(3);  // 1 %
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);

        // 3 of 600 is 0.5 %, cut to 0, so the percentage falls from 1 although the progress stays
        // at 3.
        g.setMaxValue(600);  // 0 %
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 2);
    }

    void barCoversThePercentageOfTheInside_data()
    {
        QTest::addColumn<int>("progress");
        QTest::newRow("0 %") << 0;
        QTest::newRow("25 %") << 25;
        QTest::newRow("50 %") << 50;
        QTest::newRow("66 %") << 66;
        QTest::newRow("100 %") << 100;
    }
    void barCoversThePercentageOfTheInside()
    {
        QFETCH(int, progress);
        Gauge g;
        g.resize(202, 40);  // inside 200 wide: one percent is two pixels
        g.setProgress(progress);
        const QImage image = g.grab().toImage();
        const int row = 3;  // above the centred text
        int blue = 0;
        // Columns 0 and 201 are the frame and are left out.
        for (int x = 1; x <= 200; ++x) {
            const QRgb c = image.pixel(x, row);
            QVERIFY2(IsBarColor(c) || IsWhite(c), qPrintable(QString("pixel %1 is %2").arg(x).arg(c, 0, 16)));
            if (IsBarColor(c)) {
                // When column x is blue, exactly x - 1 blue ones must have come before it; a gap
                // would break the count.
                QVERIFY2(x == blue + 1, "the bar grows from the left without gaps");
                ++blue;
            }
        }
        QCOMPARE(blue, 2 * progress);
    }

    // The label is drawn over both parts: there is white text inside the bar and
    // bar-coloured text on the white part when the bar ends in the middle of it.
    void labelReadsOverBarAndWhite()
    {
        Gauge g;
        QFont font = g.font();
        font.setPixelSize(30);
        g.setFont(font);
        g.resize(202, 40);
        g.setProgress(50);
        const QImage image = g.grab().toImage();
        int whiteInBar = 0;
        int barOnWhite = 0;
        for (int y = 1; y < 39; ++y) {
            for (int x = 1; x <= 200; ++x) {
                const QRgb c = image.pixel(x, y);
                // At 50 % the bar ends at column 100, in the middle of the centred label, so both
                // halves must hold pixels that differ from their background.
                if (x <= 100 && !IsBarColor(c)) ++whiteInBar;
                if (x > 100 && !IsWhite(c)) ++barOnWhite;
            }
        }
        QVERIFY(whiteInBar > 20);
        QVERIFY(barOnWhite > 20);
    }
};

QTEST_MAIN(TestGauge)
#include "gauge_test.moc"
