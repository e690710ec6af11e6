/*
 * Draws the title, date and footer of a printed page and returns the rectangle left between them,
 * with the painter's state restored for the caller.
 */
#include "ViewPage.h"

#include <QDate>
#include <QFont>
#include <QPainter>

#include "ui/printing/Printing.h"

namespace quillor {

QRect DrawViewFrame(QPainter& painter, const QRect& page, const QString& title, const QString& footer)
{
    // The margins of the text's print: an eighth of the width, a twelfth of the height.
    const QRect inside = page.adjusted(page.width() / 8, page.height() / 12, -page.width() / 8, -page.height() / 12);
    painter.save();
    QFont head(QStringLiteral("Arial"));
    head.setPointSize(12);
    head.setBold(true);
    painter.setFont(head);
    painter.setPen(Qt::black);
    // Metrics belong to the font set at that moment, so each height is taken after its setFont.
    const int headHeight = painter.fontMetrics().height();
    painter.drawText(QRect(inside.left(), inside.top(), inside.width(), headHeight), Qt::AlignLeft, title);
    painter.drawText(QRect(inside.left(), inside.top(), inside.width(), headHeight), Qt::AlignRight,
                     PrintDate(QDate::currentDate()));
    QFont foot(QStringLiteral("Arial"));
    foot.setPointSize(8);
    painter.setFont(foot);
    const int footHeight = painter.fontMetrics().height();
    painter.drawText(QRect(inside.left(), inside.bottom() - footHeight, inside.width(), footHeight),
                     Qt::AlignHCenter, footer);
    painter.restore();
    // Two line heights go at each end: with a head of 50 and a foot of 30, the room loses 100
    // above and 60 below.
    return inside.adjusted(0, headHeight * 2, 0, -footHeight * 2);
}

}  // namespace quillor
