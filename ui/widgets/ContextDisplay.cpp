#include "ContextDisplay.h"

namespace quillor {

namespace {

// Room between the text and the frame, so that a fitting text does not touch it.
constexpr int Padding = 6;

}  // namespace

ContextDisplay::ContextDisplay(QWidget* parent) : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
}

QString ContextDisplay::visibleBlanks(const QString& context)
{
    QString shown = context;
    for (QChar& c : shown)
        if (c == u' ' || c == QChar(0xA0)) c = QChar(0x2423);
    return shown;
}

void ContextDisplay::setContext(const QString& context, bool words)
{
    context_ = context;
    setText(words ? context : visibleBlanks(context));
}

int ContextDisplay::fittingWidth() const
{
    const QMargins m = contentsMargins();
    return fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * Padding;
}

}  // namespace quillor
