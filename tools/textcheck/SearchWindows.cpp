#include "SearchWindows.h"

namespace quillor::textcheck {

namespace {

std::vector<int> NonEmptyLines(const TextLines& lines)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) found.push_back(static_cast<int>(i));
    return found;
}

}  // namespace

std::vector<SearchWindow> SearchWindows(const std::vector<TextLines>& texts)
{
    const int count = static_cast<int>(texts.size());
    std::vector<std::vector<int>> nonEmpty;
    int withoutLines = 0;
    for (const auto& text : texts) {
        nonEmpty.push_back(NonEmptyLines(text));
        if (nonEmpty.back().empty()) ++withoutLines;
    }

    std::vector<SearchWindow> whole, partial;
    for (int t = 0; t < count; ++t) {
        const auto& lines = nonEmpty[t];
        if (lines.empty()) continue;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) whole.push_back({t, lines[k], t, lines[k + 1]});

        // The last line is searched alone when an empty line follows it, or when
        // the text rotated to has no line either, which gives no look-ahead.
        // Otherwise only a visit that begins at the last line searches it alone.
        const int last = lines.back();
        const bool endsWithEmptyLine = last + 1 < static_cast<int>(texts[t].size());
        const bool alone = endsWithEmptyLine || withoutLines > 0;
        (alone ? whole : partial).push_back({t, last, -1, -1, alone});
        for (int u = 0; u < count; ++u) {
            if (nonEmpty[u].empty()) continue;
            // After a line searched alone, a blank and the start of the next text
            // that has lines: rewound, its first. The rotation comes back to this
            // text only through two texts without lines.
            if (alone && (u != t || withoutLines >= 2)) whole.push_back({-1, -1, u, nonEmpty[u].front()});
            // Without the empty line, the last line is joined with the text rotated
            // to: its first line once rewound, any line when a run left it mid-way.
            if (!endsWithEmptyLine && u != t)
                for (int line : nonEmpty[u]) {
                    const bool first = line == nonEmpty[u].front();
                    (first ? whole : partial).push_back({t, last, u, line, first});
                }
        }
        // A last line searched alone leaves the buffer empty: a blank and the start
        // of whichever line the next text is read on from.
        for (int line : lines) partial.push_back({-1, -1, t, line, false});
    }
    whole.insert(whole.end(), partial.begin(), partial.end());
    return whole;
}

std::string WindowText(const std::vector<TextLines>& texts, const SearchWindow& window, std::size_t n)
{
    std::string text = window.line >= 0 ? texts[window.text][window.line] : std::string();
    if (window.aheadLine >= 0) {
        text += ' ';
        text.append(texts[window.aheadText][window.aheadLine], 0, n + 1);
    }
    return text;
}

}  // namespace quillor::textcheck
