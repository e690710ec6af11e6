// The text of the read-only text area and its display lines, without any widget:
// wrapping can be checked, and measured, on its own.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <array>
#include <vector>

class QPaintDevice;

namespace quillor {

// The advance of every character of one font, measured once: wrapping asks for one
// per character. Kerning is ignored, so a run's width is the plain sum.
class CharAdvances {
public:
    explicit CharAdvances(const QFont& font, const QPaintDevice* device = nullptr);

    qreal operator()(QChar c) const
    {
        const char16_t u = c.unicode();
        return u < latin1_.size() ? latin1_[u] : other(u);
    }

private:
    qreal other(char16_t u) const;

    QFontMetricsF metrics_;
    std::array<qreal, 256> latin1_{};
    mutable QHash<char16_t, qreal> others_;
};

// Wraps like a Windows multi-line edit: a line breaks after its last space that
// fits; a word wider than the line is broken where the line is full; spaces that
// reach past the end of a line stay on it. Lines are laid out greedily from the
// front, so appending can change only the last line; the state of that line is
// kept, which makes an append cost the same at any length of text.
class TextLayout {
public:
    TextLayout(const CharAdvances& advances, qreal width);

    void setAdvances(const CharAdvances& advances);
    void setWidth(qreal width);
    qreal width() const { return width_; }

    const QString& text() const { return text_; }
    int length() const { return int(text_.size()); }

    void clear();
    void append(const QString& s);
    void replace(int start, int count, const QString& s);

    // 0 for an empty text: a display line always holds at least one character.
    int lineCount() const { return int(starts_.size()); }
    int lineStart(int i) const { return starts_[size_t(i)]; }
    int lineEnd(int i) const { return i + 1 < lineCount() ? starts_[size_t(i) + 1] : length(); }
    QString line(int i) const { return text_.mid(lineStart(i), lineEnd(i) - lineStart(i)); }
    // The line on which a caret at pos is shown (the later one at a break).
    int lineAt(int pos) const;

    qreal advanceOf(int pos) const { return advances_(text_[pos]); }
    // Width of the characters from..to-1, which lie on one line.
    qreal advance(int from, int to) const;
    // The character boundary on the line nearest to x (measured from the line's start).
    int positionAt(int line, qreal x) const;
    // The character of the line under x.
    int charAt(int line, qreal x) const;

private:
    void relayout();
    void wrap(int from);
    void openLine(int start, qreal width);

    CharAdvances advances_;
    qreal width_;
    QString text_;
    std::vector<int> starts_;

    // The last line, the only one that appended text can change.
    qreal openWidth_ = 0;        // of its characters, hanging spaces not counted
    int breakAfter_ = -1;        // position after its last fitting space; -1 for none
    qreal widthAfterBreak_ = 0;  // of its characters from breakAfter_ on
    bool hanging_ = false;       // it is full, and spaces hang past its end
};

}  // namespace quillor
