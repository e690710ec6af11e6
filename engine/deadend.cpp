/*
 * Answers, from copies of each text's non-empty lines, whether a search could still hit anything.
 * Each query first goes through Refresh, which rereads only the texts whose file stamp changed, so
 * repeated questions stay cheap. ContextOccurs tests the joins inside each text itself and hands
 * those at the text ends, which depend on the rotation, to AnyEndWindow.
 */
#include "deadend.h"

#include "window.h"

namespace quillor {

bool WholePassWindows::Refresh(const std::vector<BaseTextReader>& readers)
{
    if (texts_.size() != readers.size()) texts_.assign(readers.size(), Text{});
    for (std::size_t i = 0; i < readers.size(); ++i) {
        Text& t = texts_[i];
        FileStamp stamp;
        if (!readers[i].Stamp(stamp)) return false;
        if (t.known && stamp == t.stamp) continue;
        BaseTextReader again;
        if (!again.OpenSameFile(readers[i])) return false;
        t.lines.clear();
        std::string line;
        bool emptyAfterLast = false;
        do {
            again.ReadLine(line);
            emptyAfterLast = line.empty();
            if (!line.empty()) t.lines.push_back(line);
        } while (!again.AtEnd());
        // Looks at the last read before the end only; a text of nothing but empty lines stays
        // false.
        t.endsWithEmptyLine = !t.lines.empty() && emptyAfterLast;
        t.stamp = stamp;
        t.known = true;
    }
    return true;
}

bool WholePassWindows::AnyLine(const std::vector<BaseTextReader>& readers)
{
    if (!Refresh(readers)) return true;
    for (const Text& t : texts_)
        if (!t.lines.empty()) return true;
    return false;
}

std::size_t WholePassWindows::LineCount(const std::vector<BaseTextReader>& readers, std::size_t i)
{
    return Refresh(readers) ? texts_[i].lines.size() : 0;
}

bool WholePassWindows::ContextOccurs(const std::vector<BaseTextReader>& readers, const std::string& context,
                                     bool caseSensitive, const RotationReach& reach)
{
    if (!Refresh(readers)) return true;
    const std::size_t n = context.size();
    FoldInto(foldedContext_, context);
    const auto matches = [&](const std::string& window) {
        return MatchInWindow(window, context, foldedContext_, caseSensitive, scratch_) != std::string::npos;
    };
    // Enough for a context starting at the next line's first character and the character after it:
    // 4 for n = 3.
    const auto lookAhead = [n](const std::string& line) { return line.substr(0, n + 1); };

    std::vector<TextEnd> ends;
    for (const Text& t : texts_) {
        const auto& lines = t.lines;
        // Written k + 1 < size because size - 1 would wrap around for an empty text.
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            window_ = lines[k];
            window_ += ' ';
            window_ += lookAhead(lines[k + 1]);
            if (matches(window_)) return true;
        }
        // An empty text still gets an entry, so ends keeps the order and count of texts_.
        if (lines.empty())
            ends.push_back({});
        else
            ends.push_back({lines.back(), lookAhead(lines.front()), t.endsWithEmptyLine});
    }
    return AnyEndWindow(ends, reach, matches);
}

}  // namespace quillor
