// The read-only, word-wrapping text area in which the generated text grows. It
// appends a character in constant time at any length of text: only the last display
// line is wrapped again, and only the lines that changed are repainted.
#pragma once

#include "TextLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace quillor {

class TextArea : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    void clear();
    // Replaces the selection by s; the caret ends behind it.
    void insertText(const QString& s);

    void setCaretPosition(int pos);
    int caretPosition() const { return caret_; }
    int length() const { return layout_.length(); }
    QString text() const { return layout_.text(); }

    int selectionStart() const { return std::min(anchor_, caret_); }
    int selectionLength() const { return std::abs(caret_ - anchor_); }
    QString selectedText() const { return text().mid(selectionStart(), selectionLength()); }
    void selectAll();
    void setSelection(int start, int length);
    // The selection to the clipboard as plain text; with nothing selected the
    // clipboard keeps what it had.
    void copy();

    // The display lines as wrapped at the current width.
    int lineCount() const { return layout_.lineCount(); }
    QString line(int i) const { return layout_.line(i); }
    int lineStart(int i) const { return layout_.lineStart(i); }
    int lineAt(int pos) const { return lineCount() > 0 ? layout_.lineAt(pos) : 0; }
    // Where a character stands in the viewport (a null rectangle past the end),
    // the position nearest to a point of the viewport, and scrolling a position
    // into view: for screen readers and magnifiers.
    QRect characterRect(int pos) const;
    int positionAtPoint(QPoint point) const { return positionAt(point); }
    void scrollToPosition(int pos);
    int lineHeight() const { return lineHeight_; }
    qreal wrapWidth() const;

    void setTextColor(const QColor& color);
    QColor textColor() const { return textColor_; }

    // Each character on a background of its own, as `backgroundOf` gives it for
    // its position (an invalid colour: none); an empty function turns it off.
    void setCharacterBackground(std::function<QColor(int)> backgroundOf);
    // The character a point of the viewport is on; -1 when it is on none.
    int characterAt(QPointF point) const;

signals:
    // The user pointed at a character: clicked it, or moved the caret onto it
    // with the keyboard (the character behind the caret, or the last one at the end).
    void characterChosen(int position);

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void applyFont();
    void rewrap(qreal width);
    void updateScrollRange();
    int visibleLineCount() const;
    bool ensureCaretVisible();
    void updateLines(int first, int last);
    void updateRun(int line, int from, int to);
    int glyphOverhang() const;
    void moveCaret(int pos, bool extend);
    int positionAt(QPointF point) const;
    int lineTop(int line) const;
    void restartBlink();
    void announceCaret();
    void announceInserted();

    TextLayout layout_;
    int caret_ = 0;
    int anchor_ = 0;
    QColor textColor_ = Qt::black;
    QFont paintFont_;
    int lineHeight_ = 1;
    int ascent_ = 0;
    bool dragging_ = false;
    bool caretActive_ = false;  // focused and enabled
    bool caretShown_ = true;    // the blink's phase
    QBasicTimer blink_;
    // A screen reader is told of appended text at most every AnnounceInterval, all
    // of it at once: a character at a time would be more than it can speak.
    int announced_ = 0;  // how much of the text it has been told of
    QBasicTimer announce_;
    std::function<QColor(int)> backgroundOf_;
};

}  // namespace quillor
