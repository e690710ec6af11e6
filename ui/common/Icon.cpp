#include "Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// The resources live in a static library: nothing would pull them into the
// program unless something refers to them, and this does.
static void InitQuillorResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(quillor);
        return true;
    }();
    (void)done;
}

namespace quillor {

QIcon ProgramIconImage()
{
    InitQuillorResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/quillor-64.png"), QSize(64, 64));
    icon.addFile(QStringLiteral(":/quillor-256.png"), QSize(256, 256));
    return icon;
}

namespace {

QPixmap CheckMark(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1f, 0x8a, 0x2e), size * 0.17, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(size * 0.16, size * 0.54);
    tick.lineTo(size * 0.40, size * 0.78);
    tick.lineTo(size * 0.86, size * 0.22);
    painter.drawPath(tick);
    return pixmap;
}

}  // namespace

QIcon OkCheckMarkImage()
{
    QIcon icon;
    for (int size : {16, 24, 32}) icon.addPixmap(CheckMark(size));
    return icon;
}

}  // namespace quillor
