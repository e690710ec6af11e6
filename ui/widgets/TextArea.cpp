/*
 * Shows growing text as wrapped lines, with a caret, a selection, clipboard copies and screen
 * reader events. The layout holds the text and the line starts; the vertical scroll bar's value is
 * the index of the top line, so painting, hit testing and scrolling all count in lines. A change
 * goes to the layout first, then to the scroll range, then to the caret's visibility, because each
 * step reads the result of the one before. The selection is the span between anchor_ and caret_,
 * in either order. One timer blinks the caret, another gathers appended text into a single
 * accessibility event.
 */
#include "TextArea.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Accessible.h"

namespace quillor {

namespace {

constexpr int SideMargin = 3;
constexpr int TopMargin = 2;
constexpr int AnnounceInterval = 500;  // ms
constexpr int FocusFrameWidth = 2;

}  // namespace

// The layout starts with width 0; resizeEvent() gives it the real one.
TextArea::TextArea(QWidget* parent) : QAbstractScrollArea(parent), layout_(CharAdvances(font()), 0)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Every exposed pixel is painted here, white whatever the style says.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(1);
    applyFont();
    InstallAccessibleInterfaces();
}

qreal TextArea::wrapWidth() const { return qreal(viewport()->width() - 2 * SideMargin); }

void TextArea::clear()
{
    announce_.stop();
    // Only the part already told is reported as removed: with 120 characters of which 100 were
    // told, the event names 100. It has to be built before the layout drops the text.
    if (announced_ > 0 && QAccessible::isActive()) {
        QAccessibleTextRemoveEvent removed(this, 0, text().left(announced_));
        QAccessible::updateAccessibility(&removed);
    }
    announced_ = 0;
    layout_.clear();
    caret_ = anchor_ = 0;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TextArea::insertText(const QString& s)
{
    const int start = selectionStart();
    const int count = selectionLength();
    if (s.isEmpty() && count == 0) return;
    // Appending with the caret at the end is the cheap path: no full wrap, and as little
    // repainting as possible. Everything else takes the other branch, which lays out the whole
    // text again.
    if (count == 0 && start == length()) {
        const int lines = lineCount();
        layout_.append(s);
        // A running timer is not restarted, or a steady stream of characters would put the
        // announcement off for as long as it lasts.
        if (QAccessible::isActive() && !announce_.isActive()) announce_.start(AnnounceInterval, this);
        caret_ = anchor_ = length();
        updateScrollRange();
        // A scroll repaints the whole viewport through QAbstractScrollArea, so only an append that
        // did not scroll has to name its own area.
        if (!ensureCaretVisible()) {
            // Within the last line only the new characters need painting; a break
            // moves a word down, and both lines are painted again.
            if (lineCount() == lines) updateRun(lines - 1, start, length());
            else updateLines(std::max(0, lines - 1), lineCount() - 1);
        }
    } else {
        announceInserted();  // what came before, then the change itself
        // Taken before the layout changes, since the event needs the old characters.
        const QString removed = text().mid(start, count);
        layout_.replace(start, count, s);
        if (QAccessible::isActive() && start < announced_) {
            QAccessibleTextUpdateEvent changed(this, start, removed, s);
            QAccessible::updateAccessibility(&changed);
        }
        // The update event has covered the change, so the whole text counts as told and the timer
        // will not repeat any of it.
        announced_ = length();
        caret_ = anchor_ = start + int(s.size());
        updateScrollRange();
        ensureCaretVisible();
        viewport()->update();
    }
    caretShown_ = true;  // the caret stands in the part just painted
}

// Drops the selection and, unlike moveCaret(), does not scroll.
void TextArea::setCaretPosition(int pos)
{
    caret_ = anchor_ = std::clamp(pos, 0, length());
    viewport()->update();
    announceCaret();
}

void TextArea::selectAll() { setSelection(0, length()); }

void TextArea::setSelection(int start, int length)
{
    anchor_ = std::clamp(start, 0, this->length());
    // Added in 64 bits, so a huge length cannot overflow: start 5 with the largest int in a text
    // of 20 puts the caret at 20. A negative length puts the caret before the anchor.
    caret_ = int(std::clamp<qint64>(qint64(anchor_) + length, 0, this->length()));
    viewport()->update();
    announceCaret();
}

QRect TextArea::characterRect(int pos) const
{
    if (pos < 0 || pos >= length()) return {};
    const int line = layout_.lineAt(pos);
    const qreal left = SideMargin + layout_.advance(layout_.lineStart(line), pos);
    // A character of zero advance still gets a rectangle one pixel wide, so the result is not
    // mistaken for the null one. A line scrolled out of view gives a y outside the viewport.
    return QRect(int(std::floor(left)), lineTop(line), std::max(1, int(std::ceil(layout_.advanceOf(pos)))),
                 lineHeight_);
}

void TextArea::scrollToPosition(int pos)
{
    if (lineCount() == 0) return;
    QScrollBar* bar = verticalScrollBar();
    const int line = layout_.lineAt(std::clamp(pos, 0, length()));
    // A line out of view goes to the top, where ensureCaretVisible() scrolls only as far as
    // needed. The bar limits the value, so one of the last lines may end up lower.
    if (line < bar->value() || line >= bar->value() + visibleLineCount()) bar->setValue(line);
}

// Appended text not yet told, in one piece.
void TextArea::announceInserted()
{
    // Callers other than the timer come here early; the pending timer would then have nothing left
    // to tell.
    announce_.stop();
    if (announced_ >= length()) return;
    if (QAccessible::isActive()) {
        QAccessibleTextInsertEvent inserted(this, announced_, text().mid(announced_));
        QAccessible::updateAccessibility(&inserted);
    }
    announced_ = length();
}

void TextArea::announceCaret()
{
    if (!QAccessible::isActive()) return;
    // The appended text goes first, as the caret may stand in characters the reader has not heard
    // of yet.
    announceInserted();
    if (selectionLength() > 0) {
        QAccessibleTextSelectionEvent selected(this, selectionStart(), selectionStart() + selectionLength());
        // The caret is at the start of a selection extended backwards, so its place is given
        // explicitly.
        selected.setCursorPosition(caret_);
        QAccessible::updateAccessibility(&selected);
    } else {
        QAccessibleTextCursorEvent moved(this, caret_);
        QAccessible::updateAccessibility(&moved);
    }
}

void TextArea::copy()
{
    if (selectionLength() == 0) return;
    QGuiApplication::clipboard()->setText(selectedText());
}

void TextArea::setTextColor(const QColor& color)
{
    textColor_ = color;
    viewport()->update();
}

void TextArea::applyFont()
{
    // Drawn without kerning, so the glyphs stand where the summed advances put them.
    paintFont_ = font();
    paintFont_.setKerning(false);
    const QFontMetrics metrics(paintFont_, viewport());
    // At least 1, because line numbers are found by dividing by it.
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    // Read before the advances change, while the bar's value still fits the old lines.
    const int topChar = lineCount() > 0 ? layout_.lineStart(verticalScrollBar()->value()) : 0;
    layout_.setAdvances(CharAdvances(paintFont_, viewport()));
    updateScrollRange();
    verticalScrollBar()->setValue(layout_.lineAt(topChar));
    viewport()->update();
}

void TextArea::rewrap(qreal width)
{
    const int topChar = lineCount() > 0 ? layout_.lineStart(verticalScrollBar()->value()) : 0;
    layout_.setWidth(width);
    // The range comes before the value, since the bar would cut a value beyond its old maximum.
    updateScrollRange();
    verticalScrollBar()->setValue(layout_.lineAt(topChar));
}

int TextArea::visibleLineCount() const
{
    // Counts whole lines only: a height of 205 with lines of 20 gives 203 / 20 = 10. A viewport
    // lower than one line still counts as 1.
    return std::max(1, (viewport()->height() - TopMargin) / lineHeight_);
}

void TextArea::updateScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    const int visible = visibleLineCount();
    // The last line stops at the bottom of the view: 30 lines with 10 visible give a maximum of
    // 20. Text that fits gives 0.
    const int maximum = std::max(0, lineCount() - visible);
    if (bar->maximum() != maximum) bar->setRange(0, maximum);
    if (bar->pageStep() != visible) bar->setPageStep(visible);
}

bool TextArea::ensureCaretVisible()
{
    QScrollBar* bar = verticalScrollBar();
    const int line = layout_.lineAt(caret_);
    const int top = bar->value();
    int wanted = top;
    if (line < top) wanted = line;
    else if (line >= top + visibleLineCount()) wanted = line - visibleLineCount() + 1;
    if (wanted == top) return false;
    bar->setValue(wanted);
    return true;
}

int TextArea::lineTop(int line) const { return TopMargin + (line - verticalScrollBar()->value()) * lineHeight_; }

void TextArea::updateLines(int first, int last)
{
    const QRect lines(0, lineTop(first), viewport()->width(), (last - first + 1) * lineHeight_);
    // Lines scrolled out of view fall away here; the intersection is then empty.
    const QRect visible = lines & viewport()->rect();
    if (!visible.isEmpty()) viewport()->update(visible);
}

void TextArea::updateRun(int line, int from, int to)
{
    const qreal left = SideMargin + layout_.advance(layout_.lineStart(line), from);
    const qreal right = left + layout_.advance(from, to);
    const int overhang = glyphOverhang();
    // Widened on both sides for glyphs that reach past their advance, which also takes in the old
    // caret on the left and the new one on the right. With left 40.3, a run of 7.5 and an overhang
    // of 8, it covers 26 pixels from x 32.
    const QRect run(int(std::floor(left)) - overhang, lineTop(line),
                    int(std::ceil(right - left)) + 2 * overhang + 2, lineHeight_);
    const QRect visible = run & viewport()->rect();
    if (!visible.isEmpty()) viewport()->update(visible);
}

// updateRun() and paintEvent() must use the same value: the painted area is cleared to white
// first, so neighbours whose glyphs reach into it have to be drawn again.
int TextArea::glyphOverhang() const { return lineHeight_ / 2; }

int TextArea::positionAt(QPointF point) const
{
    if (lineCount() == 0) return 0;
    const int line = verticalScrollBar()->value() + int(std::floor((point.y() - TopMargin) / lineHeight_));
    // Clamped, so a point above or below the text still gives a position, on the first or last
    // line.
    return layout_.positionAt(std::clamp(line, 0, lineCount() - 1), point.x() - SideMargin);
}

int TextArea::characterAt(QPointF point) const
{
    if (lineCount() == 0) return -1;
    // Rounded down, not towards zero: at y 1 with lines of 20, -0.05 becomes -1, so with the bar
    // at 0 the top margin is on no line.
    const int line = verticalScrollBar()->value() + int(std::floor((point.y() - TopMargin) / lineHeight_));
    if (line < 0 || line >= lineCount()) return -1;
    qreal x = SideMargin;
    for (int i = layout_.lineStart(line); i < layout_.lineEnd(line); ++i) {
        x += layout_.advanceOf(i);
        // x is the right edge of character i, so the first edge beyond the point decides. A point
        // in the left margin passes this test at the first character and gives -1.
        if (point.x() < x) return point.x() >= SideMargin ? i : -1;
    }
    return -1;
}

void TextArea::setCharacterBackground(std::function<QColor(int)> backgroundOf)
{
    // Kept and called from paintEvent() for the characters being drawn, so whatever it refers to
    // must live until it is replaced.
    backgroundOf_ = std::move(backgroundOf);
    viewport()->update();
}

void TextArea::moveCaret(int pos, bool extend)
{
    // Callers may pass one step too far, such as -1 from the left key at the start.
    caret_ = std::clamp(pos, 0, length());
    if (!extend) anchor_ = caret_;
    ensureCaretVisible();
    viewport()->update();
    restartBlink();
    announceCaret();
}

void TextArea::restartBlink()
{
    caretShown_ = true;
    // paintEvent() relies on this flag, so every change of focus or enabled state has to come
    // through here.
    caretActive_ = hasFocus() && isEnabled();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The flash time covers a full cycle, shown and hidden, so each phase gets half. With 0 or
    // less the caret stays shown.
    if (caretActive_ && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
    if (lineCount() > 0) {
        const int line = layout_.lineAt(caret_);
        updateLines(line, line);
    } else {
        viewport()->update();
    }
}

bool TextArea::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt deliver the keys to keyPressEvent() here instead of
            // triggering a window shortcut with the same sequence.
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TextArea::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) applyFont();
    if (e->type() == QEvent::EnabledChange) restartBlink();
    QAbstractScrollArea::changeEvent(e);
}

void TextArea::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    rewrap(wrapWidth());
    updateScrollRange();
}

void TextArea::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRect exposed = e->rect();
    p.fillRect(exposed, Qt::white);
    if (hasFocus()) {
        // The focus mark: a frame in the highlight colour just inside the border.
        const QRect inside = viewport()->rect();
        const QColor mark = palette().color(QPalette::Highlight);
        p.fillRect(QRect(inside.topLeft(), QSize(inside.width(), FocusFrameWidth)), mark);
        p.fillRect(QRect(inside.left(), inside.bottom() - FocusFrameWidth + 1, inside.width(), FocusFrameWidth), mark);
        p.fillRect(QRect(inside.topLeft(), QSize(FocusFrameWidth, inside.height())), mark);
        p.fillRect(QRect(inside.right() - FocusFrameWidth + 1, inside.top(), FocusFrameWidth, inside.height()), mark);
    }
    if (lineCount() == 0 && !(caretActive_ && caretShown_)) return;
    p.setFont(paintFont_);

    const int top = verticalScrollBar()->value();
    // With top 5 and lines of 20, exposed rows 22 to 41 give 5 + 20 / 20 = 6 and 5 + 39 / 20 = 6:
    // just the one line.
    const int first = std::max(top, top + (exposed.top() - TopMargin) / lineHeight_);
    const int last = std::min(lineCount() - 1, top + (exposed.bottom() - TopMargin) / lineHeight_);
    const int selStart = selectionStart();
    const int selEnd = selStart + selectionLength();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightedText = palette().color(QPalette::HighlightedText);

    // Only the characters that reach into the exposed part are drawn: while text
    // grows that is the last few. Runs start at sums of advances, which are exact
    // in Qt's fixed point, so a glyph lands on the same pixels whichever run draws it.
    const QString& all = layout_.text();
    const int overhang = glyphOverhang();
    const qreal exposedLeft = exposed.left() - overhang - SideMargin;
    const qreal exposedRight = exposed.right() + 1 + overhang - SideMargin;
    for (int i = first; i <= last; ++i) {
        const int y = lineTop(i);
        const int lineEnd = layout_.lineEnd(i);
        int start = layout_.lineStart(i);
        qreal x = 0;
        // x is measured from the line's start here, without the margin. Characters ending left of
        // the exposed part are skipped, but their advances still count towards x.
        for (; start < lineEnd && x + layout_.advanceOf(start) <= exposedLeft; ++start) x += layout_.advanceOf(start);
        int end = start;
        for (qreal right = x; end < lineEnd && right < exposedRight; ++end) right += layout_.advanceOf(end);
        x += SideMargin;
        // Filled before the selection, whose highlight therefore covers these backgrounds.
        if (backgroundOf_) {
            qreal bx = x;
            for (int c = start; c < end; ++c) {
                const qreal w = layout_.advanceOf(c);
                if (const QColor back = backgroundOf_(c); back.isValid()) p.fillRect(QRectF(bx, y, w, lineHeight_), back);
                bx += w;
            }
        }
        // Up to three runs: before, inside and behind the selection.
        const int cuts[4] = {start, std::clamp(selStart, start, end), std::clamp(selEnd, start, end), end};
        // Drawing 10 to 30 with 15 to 20 selected gives cuts 10, 15, 20, 30. A selection elsewhere
        // clamps to an empty middle run: 40 to 50 gives 10, 30, 30, 30.
        for (int r = 0; r < 3; ++r) {
            if (cuts[r] == cuts[r + 1]) continue;
            const qreal w = layout_.advance(cuts[r], cuts[r + 1]);
            if (r == 1) {
                p.fillRect(QRectF(x, y, w, lineHeight_), highlight);
                p.setPen(highlightedText);
            } else {
                p.setPen(textColor_);
            }
            p.drawText(QPointF(x, y + ascent_), all.mid(cuts[r], cuts[r + 1] - cuts[r]));
            x += w;
        }
    }

    if (caretActive_ && caretShown_) {
        const int line = layout_.lineAt(caret_);
        const qreal x = SideMargin + (lineCount() > 0 ? layout_.advance(layout_.lineStart(line), caret_) : 0);
        p.fillRect(QRectF(x, lineTop(line), 1, lineHeight_), textColor_);
    }
}

void TextArea::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    moveCaret(positionAt(e->position()), e->modifiers().testFlag(Qt::ShiftModifier));
    dragging_ = true;
    // The caret goes to the nearest boundary, but the signal needs a character really under the
    // point, so a click beside the text sends none.
    if (const int c = characterAt(e->position()); c >= 0) emit characterChosen(c);
}

void TextArea::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
    QScrollBar* bar = verticalScrollBar();
    QPointF point = e->position();
    // Each move event outside the viewport scrolls one line; the point is then pulled back to the
    // edge, so the caret lands on the line there.
    if (point.y() < 0) bar->setValue(bar->value() - 1);
    else if (point.y() >= viewport()->height()) bar->setValue(bar->value() + 1);
    point.setY(std::clamp(point.y(), 0.0, qreal(viewport()->height() - 1)));
    // The anchor stays where the press left it, which makes the span a selection.
    caret_ = positionAt(point);
    viewport()->update();
    restartBlink();
}

void TextArea::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    dragging_ = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The separate selection clipboard, as on X11, takes the text without touching the ordinary
    // one.
    if (selectionLength() > 0 && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || lineCount() == 0) return;
    const QPointF point = e->position();
    const int line = std::clamp(verticalScrollBar()->value() + int(std::floor((point.y() - TopMargin) / lineHeight_)),
                                0, lineCount() - 1);
    const int at = layout_.charAt(line, point.x() - SideMargin);
    const QString& all = layout_.text();
    // Extends over neighbours of the same kind, spaces or non-spaces: in "ab  cd" the b selects 0
    // to 2, a space 2 to 4. The search runs over the whole text, so a word broken across display
    // lines is taken whole.
    const bool space = all[at] == u' ';
    int start = at;
    int end = at + 1;
    while (start > 0 && (all[start - 1] == u' ') == space) --start;
    while (end < length() && (all[end] == u' ') == space) ++end;
    anchor_ = start;
    caret_ = end;
    dragging_ = false;
    viewport()->update();
    restartBlink();
}

void TextArea::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const bool extend = e->modifiers().testFlag(Qt::ShiftModifier);
    const bool whole = e->modifiers().testFlag(Qt::ControlModifier);
    const int line = layout_.lineAt(caret_);
    // Up, down and the page keys aim for the caret's present x, worked out afresh at each key.
    const qreal x = lineCount() > 0 ? layout_.advance(layout_.lineStart(line), caret_) : 0;
    const auto onLine = [&](int other) {
        if (lineCount() == 0) return 0;
        return layout_.positionAt(std::clamp(other, 0, lineCount() - 1), x);
    };
    switch (e->key()) {
    case Qt::Key_Left: moveCaret(caret_ - 1, extend); break;
    case Qt::Key_Right: moveCaret(caret_ + 1, extend); break;
    case Qt::Key_Up: moveCaret(onLine(line - 1), extend); break;
    case Qt::Key_Down: moveCaret(onLine(line + 1), extend); break;
    case Qt::Key_PageUp: moveCaret(onLine(line - visibleLineCount()), extend); break;
    case Qt::Key_PageDown: moveCaret(onLine(line + visibleLineCount()), extend); break;
    case Qt::Key_Home:
        // With Control the key goes to the start of the text, otherwise to that of the display
        // line.
        moveCaret(whole || lineCount() == 0 ? 0 : layout_.lineStart(line), extend);
        break;
    case Qt::Key_End:
        // The largest x lies behind every character, so positionAt() gives the line's end, or the
        // place before its trailing space if another line follows.
        moveCaret(whole || lineCount() == 0 ? length() : layout_.positionAt(line, std::numeric_limits<qreal>::max()), extend);
        break;
    default:
        // Read-only: typing changes nothing, and the key goes on to the window.
        e->ignore();
        return;
    }
    // At the end of the text no character follows the caret, so the last one is reported.
    if (length() > 0) emit characterChosen(std::min(caret_, length() - 1));
}

void TextArea::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Kopieren"), this, &TextArea::copy)->setEnabled(selectionLength() > 0);
    menu.addAction(QStringLiteral("Alles &markieren"), this, &TextArea::selectAll)->setEnabled(length() > 0);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(e->globalPos());
}

void TextArea::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();  // the focus mark
}

void TextArea::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    restartBlink();
    // restartBlink() repaints only the caret's line, while the frame to be erased runs round the
    // whole viewport.
    viewport()->update();
}

void TextArea::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == announce_.timerId()) {
        // Stops its own timer, so it fires once per batch; the next append starts it again.
        announceInserted();
        return;
    }
    if (e->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    caretShown_ = !caretShown_;
    if (lineCount() > 0) {
        const int line = layout_.lineAt(caret_);
        updateLines(line, line);
    } else {
        viewport()->update();
    }
}

}  // namespace quillor
