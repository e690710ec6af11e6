/*
 * Keeps a progress value within 0 and a maximum and paints it as a bar with its percentage. Both
 * setters store their values and then go through showPercent(), which compares the new percentage
 * with the one last shown and asks for a repaint only if they differ. Painting works from that
 * stored percentage alone.
 */
#include "Gauge.h"

#include <QPainter>

#include <algorithm>

#include "Accessible.h"
#include "texts.h"
#include "ui/common/Cp1252.h"

namespace quillor {

namespace {

const QColor BarColor(0, 0, 255);

}  // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent) { InstallAccessibleInterfaces(); }

QString Gauge::RangeMessage() { return FromCp1252(text::GaugeRange); }

bool Gauge::setMaxValue(int max)
{
    if (max < 0) return false;
    max_ = max;
    // Lowering the maximum takes the progress with it: 80 of 100 becomes 50 of 50 when the maximum
    // drops to 50.
    progress_ = std::min(progress_, max_);
    showPercent();
    return true;
}

void Gauge::setProgress(int progress)
{
    // Called after every generated character: only a new percentage costs a repaint.
    progress_ = std::clamp(progress, 0, max_);
    showPercent();
}

int Gauge::percent() const
{
    if (max_ == 0) return 0;
    // Multiplied in 64 bits, since a progress above 21,474,836 times 100 would overflow an int.
    return int(qint64(progress_) * 100 / max_);
}

void Gauge::showPercent()
{
    const int now = percent();
    if (now == shownPercent_) return;
    shownPercent_ = now;
    update();
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // Taken from the shown percentage, so bar and number agree: 198 pixels at 50 percent fill 99.
    const int filled = int(qint64(inner.width()) * shownPercent_ / 100);
    const QRect bar(inner.left(), inner.top(), filled, inner.height());
    const QRect rest(inner.left() + filled, inner.top(), inner.width() - filled, inner.height());
    p.fillRect(bar, BarColor);

    // The text twice, each copy clipped to one side, so it reads over bar and white alike.
    const QString label = QString::number(shownPercent_) + u'%';
    if (!bar.isEmpty()) {
        p.setClipRect(bar);
        p.setPen(Qt::white);
        p.drawText(inner, Qt::AlignCenter, label);
    }
    if (!rest.isEmpty()) {
        p.setClipRect(rest);
        p.setPen(BarColor);
        p.drawText(inner, Qt::AlignCenter, label);
    }
}

}  // namespace quillor
