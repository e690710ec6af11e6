#include "SearchWindows.h"

#include <algorithm>

#include "window.h"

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
    std::vector<TextEnd> ends;
    for (const auto& text : texts) {
        const std::vector<int>& lines = nonEmpty.emplace_back(NonEmptyLines(text));
        if (lines.empty())
            ends.push_back({});
        else
            ends.push_back({text[lines.back()], text[lines.front()], lines.back() + 1 < static_cast<int>(text.size())});
    }
    // The windows of whole passes at the texts' ends are the engine's, by the text
    // whose end they are.
    std::vector<std::vector<SearchWindow>> atEnd(texts.size());
    ForEachEndWindow(ends, RotationReach::AnyRun(ends.size()), [&](const EndWindow& w) {
        const int t = static_cast<int>(w.text), u = static_cast<int>(w.ahead);
        const int last = nonEmpty[t].back(), first = nonEmpty[u].front();
        switch (w.kind) {
        case EndWindow::Kind::Alone: atEnd[t].push_back({t, last, -1, -1}); break;
        case EndWindow::Kind::Blank: atEnd[t].push_back({-1, -1, u, first}); break;
        case EndWindow::Kind::Joined: atEnd[t].push_back({t, last, u, first}); break;
        }
        return false;
    });

    std::vector<SearchWindow> whole, partial;
    for (int t = 0; t < count; ++t) {
        const auto& lines = nonEmpty[t];
        if (lines.empty()) continue;
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) whole.push_back({t, lines[k], t, lines[k + 1]});
        whole.insert(whole.end(), atEnd[t].begin(), atEnd[t].end());

        // Read on from mid-way: a visit that begins at the last line searches it
        // alone, and without an empty line after it the last line is joined with
        // any line of another text.
        const int last = lines.back();
        const bool alone = std::any_of(atEnd[t].begin(), atEnd[t].end(), [](const SearchWindow& w) {
            return w.aheadLine < 0;
        });
        if (!alone) partial.push_back({t, last, -1, -1, false});
        if (!ends[t].EmptyLinesAtEnd)
            for (int u = 0; u < count; ++u) {
                if (u == t) continue;
                for (std::size_t k = 1; k < nonEmpty[u].size(); ++k) partial.push_back({t, last, u, nonEmpty[u][k], false});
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
