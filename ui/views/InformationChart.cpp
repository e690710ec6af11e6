/*
 * Draws entropy rows as a bar chart with a second scale for the share of contexts seen once. Every
 * position derives from the area passed in: Unit sets the scale, Plot cuts out the margins, and
 * ChartBar places one bar inside, so screen and paper differ only in their rectangle.
 * DrawInformationChart paints from back to front, grid first, then bars, line and legend. The
 * widget just stores rows and degree and hands them on when painting. Rows are addressed by
 * position, so the row for n has to stand at index n.
 */
#include "InformationChart.h"

#include <QPainter>
#include <QLocale>
#include <QPainterPath>
#include <cmath>

namespace quillor {

namespace {

// The plot inside the area: room for the scales left and right, the legend
// above and the numbers below.
int Unit(const QRect& area) { return std::max(6, std::min(area.width() / 60, area.height() / 30)); }
int FontPixels(int unit) { return std::max(8, unit * 3 / 2); }

QRect Plot(const QRect& area, int unit)
{
    const int line = FontPixels(unit) * 5 / 4;
    return area.adjusted(unit * 4, line * 3, -unit * 7, -line * 3);
}

// Rounding up puts the highest grid line on a whole number of bits, such as 5 for a largest value
// of 4.7. Starting at 1 keeps the divisions by this result valid when there are no rows or all
// values are 0.
double TopBits(const std::vector<EntropyRow>& rows)
{
    double top = 1;
    for (const EntropyRow& row : rows) top = std::max(top, row.bits);
    return std::ceil(top);
}

}  // namespace

double OnceShare(const EntropyRow& row)
{
    // A row without contexts counts as 0 instead of dividing by zero; 50 of 200 gives 0.25.
    return row.contexts ? static_cast<double>(row.once) / static_cast<double>(row.contexts) : 0.0;
}

// Works out the plot from the area again, so callers pass the whole area, not the plot. With 13
// rows in 520 x 320 a slot is 432 / 13 = 33.2 pixels; the bar for n = 2 starts at 32 + 73 = 105
// and is 20 wide.
QRect ChartBar(const QRect& area, const std::vector<EntropyRow>& rows, int n)
{
    const QRect plot = Plot(area, Unit(area));
    const int count = std::max<int>(1, static_cast<int>(rows.size()));
    const double slot = static_cast<double>(plot.width()) / count;
    // An n without a row gets 0 bits and so a bar of no height, and rows is not read out of range.
    const double bits = n >= 0 && n < static_cast<int>(rows.size()) ? rows[n].bits : 0.0;
    const int h = static_cast<int>(std::lround(plot.height() * bits / TopBits(rows)));
    const int left = plot.left() + static_cast<int>(std::lround(slot * (n + 0.2)));
    const int width = std::max(1, static_cast<int>(std::lround(slot * 0.6)));
    // QRect's bottom is the last pixel inside, hence the + 1. With a plot bottom of 274 and 4 of 5
    // bits, h is 184, the top lies at 91 and the bar ends on 274.
    return {left, plot.bottom() + 1 - h, width, h};
}

void DrawInformationChart(QPainter& painter, const QRect& area, const std::vector<EntropyRow>& rows, int degree)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int unit = Unit(area);
    const QRect plot = Plot(area, unit);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(FontPixels(unit));
    const QLocale german(QLocale::German, QLocale::Germany);
    painter.setFont(font);
    const int line = painter.fontMetrics().height();
    const double top = TopBits(rows);

    // The scales: bits on the left, the share seen once on the right.
    painter.setPen(QColor(0xC8, 0xC8, 0xC8));
    for (int b = 0; b <= static_cast<int>(top); ++b) {
        const int y = plot.bottom() - static_cast<int>(std::lround(plot.height() * b / top));
        painter.drawLine(plot.left(), y, plot.right(), y);
    }
    painter.setPen(Qt::black);
    for (int b = 0; b <= static_cast<int>(top); ++b) {
        const int y = plot.bottom() - static_cast<int>(std::lround(plot.height() * b / top));
        painter.drawText(QRect(area.left(), y - line / 2, plot.left() - area.left() - unit / 2, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(b));
    }
    // Both scales span the full plot height, so 100 % stands level with the top bit value,
    // whatever that is. In a plot 230 high, 25 % lies 57 pixels above the bottom.
    for (int p = 0; p <= 100; p += 25) {
        const int y = plot.bottom() - plot.height() * p / 100;
        painter.setPen(ChartOnceColor);
        painter.drawText(QRect(plot.right() + unit / 2, y - line / 2, area.right() - plot.right(), line),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1 %").arg(p));
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());

    // The bars, each with its value and its n; the degree in use in its own colour.
    for (int n = 0; n < static_cast<int>(rows.size()); ++n) {
        const QRect bar = ChartBar(area, rows, n);
        painter.fillRect(bar, n == degree ? ChartMarkedColor : ChartBarColor);
        painter.setPen(Qt::black);
        // Three bar widths, centred on the bar, give the figure room when it is wider than the bar
        // itself.
        const QRect slot(bar.left() - bar.width(), bar.top() - line, bar.width() * 3, line);
        painter.drawText(slot, Qt::AlignHCenter | Qt::AlignBottom, german.toString(rows[n].bits, 'f', 2));
        painter.drawText(QRect(bar.left() - bar.width(), plot.bottom() + 2, bar.width() * 3, line), Qt::AlignHCenter,
                         QString::number(n));
    }
    painter.drawText(QRect(area.left(), plot.bottom() + 2 + line, area.width(), line), Qt::AlignHCenter,
                     QStringLiteral("n: ein Zeichen, wenn die n \u2212 1 davor bekannt sind (Grad n)"));

    // The share seen once, a line with its points.
    QPainterPath once;
    for (int n = 0; n < static_cast<int>(rows.size()); ++n) {
        const QRect bar = ChartBar(area, rows, n);
        // The share uses the plot height directly and is independent of TopBits: 0.25 of 230 puts
        // the point 57.5 above the bottom. The x comes from the bar, which keeps point and bar
        // aligned.
        const QPointF point(bar.center().x(), plot.bottom() - plot.height() * OnceShare(rows[n]));
        if (n == 0) once.moveTo(point);
        else once.lineTo(point);
    }
    painter.setPen(QPen(ChartOnceColor, std::max(2, unit / 3)));
    // drawPath also fills with the current brush, so without this a brush set by the caller would
    // colour the area under the line.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(once);
    painter.setBrush(ChartOnceColor);
    // The points are drawn after the line and lie on top of it. With a single row the path has no
    // segment, and the point alone shows the share.
    for (int n = 0; n < static_cast<int>(rows.size()); ++n) {
        const QRect bar = ChartBar(area, rows, n);
        painter.drawEllipse(QPointF(bar.center().x(), plot.bottom() - plot.height() * OnceShare(rows[n])), unit / 2.0,
                            unit / 2.0);
    }

    // The legend above the plot.
    int y = area.top() + unit / 2;
    int x = plot.left();
    // Each call draws one entry at x, y and moves x on by four units plus the text width, 32 + 80
    // = 112 for a unit of 8 and a text of 80.
    const auto key = [&](const QColor& color, const QString& text, bool asLine) {
        // The second condition stops an entry that is too wide even for a full line from wrapping
        // again and leaving an empty line.
        if (x + unit * 3 + painter.fontMetrics().horizontalAdvance(text) > area.right() && x > plot.left()) {
            x = plot.left();  // what does not fit goes on a line of its own
            y += line;
        }
        if (asLine) {
            painter.setPen(QPen(color, std::max(2, unit / 3)));
            painter.drawLine(x, y + line / 2, x + unit * 2, y + line / 2);
        } else {
            painter.fillRect(QRect(x, y + line / 4, unit * 2, line / 2), color);
        }
        painter.setPen(Qt::black);
        const int w = painter.fontMetrics().horizontalAdvance(text);
        painter.drawText(QRect(x + unit * 2 + unit / 2, y, w + 2, line), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += unit * 4 + w;
    };
    key(ChartBarColor, QStringLiteral("Bit je Zeichen"), false);
    // Without a bar in the marked colour there is no entry for it either.
    if (degree >= 0 && degree < static_cast<int>(rows.size()))
        key(ChartMarkedColor, QStringLiteral("Grad %1 (eingestellt)").arg(degree), false);
    key(ChartOnceColor, QStringLiteral("nur einmal gesehene Kontexte (rechte Skala)"), true);
    painter.restore();
}

InformationChart::InformationChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InformationsgehaltDiagramm"));
    // Keeps the plot's size positive although the margins have a smallest unit: at 420 x 260 the
    // unit is 7 and 343 x 188 remain.
    setMinimumSize(420, 260);
    // DrawInformationChart paints no background, so the widget has to fill its own; on paper the
    // page shows through.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void InformationChart::SetRows(std::vector<EntropyRow> rows, int degree)
{
    rows_ = std::move(rows);
    degree_ = degree;
    // Screen readers get the figures from the table beside it; here what the picture shows.
    setAccessibleName(QStringLiteral("Diagramm des Informationsgehalts"));
    // front and back need at least one row. The last n is taken from the count, so 13 rows read as
    // n = 12.
    if (!rows_.empty())
        setAccessibleDescription(QStringLiteral("Von %1 Bit bei n = 0 fällt der Wert auf %2 Bit bei n = %3.")
                                     .arg(rows_.front().bits, 0, 'f', 2)
                                     .arg(rows_.back().bits, 0, 'f', 2)
                                     .arg(rows_.size() - 1));
    update();
}

void InformationChart::paintEvent(QPaintEvent*)
{
    // The layout is computed anew from rect() on each paint, so a resized widget needs no further
    // handling.
    QPainter painter(this);
    DrawInformationChart(painter, rect(), rows_, degree_);
}

}  // namespace quillor
