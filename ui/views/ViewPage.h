// The printed page of a view: its title and the date on top, the footer below,
// and the room between them for the view to draw in.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace quillor {

// Draws the frame on the page (device pixels) and returns the room inside it.
QRect DrawViewFrame(QPainter& painter, const QRect& page, const QString& title, const QString& footer);

}  // namespace quillor
