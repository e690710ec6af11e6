/*
 * Breaks a text into display lines by adding up character advances measured in one font. An append
 * carries on from the state kept for the last line, while a new width, new advances or a
 * replacement wraps everything again from position 0. The result is an ascending list of line
 * starts, which the lookups by position and by x read.
 */
#include "TextLayout.h"

#include <algorithm>

namespace quillor {

CharAdvances::CharAdvances(const QFont& font, const QPaintDevice* device)
    : metrics_(font, device)
{
    for (size_t u = 0; u < latin1_.size(); ++u) latin1_[u] = metrics_.horizontalAdvance(QChar(char16_t(u)));
}

// Measured at first use and then kept; the cache is written from a const call.
qreal CharAdvances::other(char16_t u) const
{
    auto it = others_.constFind(u);
    if (it == others_.constEnd()) it = others_.insert(u, metrics_.horizontalAdvance(QChar(u)));
    return *it;
}

TextLayout::TextLayout(const CharAdvances& advances, qreal width) : advances_(advances), width_(width) {}

void TextLayout::setAdvances(const CharAdvances& advances)
{
    advances_ = advances;
    relayout();
}

void TextLayout::setWidth(qreal width)
{
    if (width == width_) return;
    width_ = width;
    relayout();
}

void TextLayout::clear()
{
    text_.clear();
    relayout();
}

void TextLayout::append(const QString& s)
{
    const int from = length();
    text_ += s;
    wrap(from);
}

void TextLayout::replace(int start, int count, const QString& s)
{
    text_.replace(start, count, s);
    relayout();
}

// With no starts left, wrap() opens the first line itself, which also resets the last line's
// state.
void TextLayout::relayout()
{
    starts_.clear();
    wrap(0);
}

void TextLayout::openLine(int start, qreal width)
{
    starts_.push_back(start);
    openWidth_ = width;
    breakAfter_ = -1;
    widthAfterBreak_ = width;
    hanging_ = false;
}

// With width 50 and advances of 10, "abc defg" has used 50 after the d. The e does not fit, so a
// line opens at position 4 with width 20, for d and e.
void TextLayout::wrap(int from)
{
    if (starts_.empty() && from < length()) openLine(0, 0);
    for (int p = from; p < length(); ++p) {
        const QChar c = text_[p];
        const qreal a = advances_(c);
        if (c == u' ') {
            if (hanging_) continue;
            if (openWidth_ + a <= width_) {
                openWidth_ += a;
                breakAfter_ = p + 1;
                widthAfterBreak_ = 0;
            } else {
                hanging_ = true;
            }
        } else if (hanging_) {
            openLine(p, a);
        } else if (openWidth_ + a <= width_ || p == starts_.back()) {
            // A line takes at least one character, however narrow it is.
            openWidth_ += a;
            widthAfterBreak_ += a;
        } else if (breakAfter_ >= 0) {
            // The word moves down whole, unless it does not fit a line by itself.
            const int word = breakAfter_;
            const qreal w = widthAfterBreak_;
            if (w + a <= width_ || word == p) {
                openLine(word, w + a);
            } else {
                // Say 10 is used up to the break and 40 behind it, and a character 20 wide
                // follows: 60 exceeds 50, so the word and the character each open a line.
                openLine(word, w);
                openLine(p, a);
            }
        } else {
            openLine(p, a);
        }
    }
}

int TextLayout::lineAt(int pos) const
{
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    return std::max(0, int(it - starts_.begin()) - 1);
}

qreal TextLayout::advance(int from, int to) const
{
    qreal x = 0;
    for (int k = from; k < to; ++k) x += advances_(text_[k]);
    return x;
}

int TextLayout::positionAt(int line, qreal x) const
{
    if (line >= lineCount()) return length();
    const int start = lineStart(line);
    const int end = lineEnd(line);
    qreal left = 0;
    for (int k = start; k < end; ++k) {
        const qreal a = advances_(text_[k]);
        // Past a character's middle the boundary behind it is nearer: with advances of 10, x 14
        // gives 1 and 16 gives 2.
        if (x < left + a / 2) return k;
        left += a;
    }
    // Behind a broken line's hanging space rather than at the next line's start.
    if (line + 1 < lineCount() && text_[end - 1] == u' ') return end - 1;
    return end;
}

int TextLayout::charAt(int line, qreal x) const
{
    if (line >= lineCount()) return length();
    const int start = lineStart(line);
    const int end = lineEnd(line);
    qreal right = 0;
    for (int k = start; k < end; ++k) {
        right += advances_(text_[k]);
        if (x < right) return k;
    }
    // An x beyond the line's end still gives its last character.
    return end - 1;
}

}  // namespace quillor
