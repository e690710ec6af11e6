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

bool WholePassWindows::ContextOccurs(const std::vector<BaseTextReader>& readers, const std::string& context,
                                     bool caseSensitive)
{
    if (!Refresh(readers)) return true;
    const std::size_t n = context.size();
    FoldInto(foldedContext_, context);
    const auto matches = [&](const std::string& window) {
        return MatchInWindow(window, context, foldedContext_, caseSensitive, scratch_) != std::string::npos;
    };
    const auto lookAhead = [n](const std::string& line) { return line.substr(0, n + 1); };

    bool anEmptyText = false;
    for (const Text& t : texts_) anEmptyText = anEmptyText || t.lines.empty();

    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const auto& lines = texts_[i].lines;
        if (lines.empty()) continue;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            window_ = lines[k];
            window_ += ' ';
            window_ += lookAhead(lines[k + 1]);
            if (matches(window_)) return true;
        }
        // The text's last line: searched alone when empty lines follow it, or when
        // the search rotates into a text with nothing to read; otherwise joined
        // with the first line of the text rotated to. Searched alone, it leaves an
        // empty buffer, so the next window is a blank and the next text's start.
        const bool alone = texts_[i].endsWithEmptyLine || anEmptyText;
        if (alone && matches(lines.back())) return true;
        for (std::size_t j = 0; j < texts_.size(); ++j) {
            // A text follows itself only when it is the only one.
            if ((j == i && texts_.size() > 1) || texts_[j].lines.empty()) continue;
            const std::string start = lookAhead(texts_[j].lines.front());
            if (!texts_[i].endsWithEmptyLine && matches(lines.back() + ' ' + start)) return true;
            if (alone && matches(' ' + start)) return true;
        }
    }
    return false;
}

}  // namespace quillor
