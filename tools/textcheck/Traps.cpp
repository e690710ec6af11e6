/*
 * Finds rounds of hits that a run cannot leave, taking one text at a time. It gathers the windows
 * made of that text alone, lists the hits possible in them, and sorts these by context so that the
 * next hit can be looked up. Each hit has at most one next hit, and following these links until
 * they end or meet themselves gives the circles. The graph must come from the same keys, windows
 * and n, with its produced marks already set.
 */
#include "Traps.h"

#include <algorithm>
#include <optional>

namespace quillor::textcheck {

void Traps(Graph& graph, const std::vector<TextLines>& keys, const std::vector<SearchWindow>& windows, std::size_t n,
           const TrapReport& report)
{
    // Runs on across the texts, because the stamps in the nodes are not cleared between them: a
    // count begun anew could match an old stamp and hide a first occurrence.
    std::uint32_t windowStamp = 0;
    for (int t = 0; t < static_cast<int>(keys.size()); ++t) {
        // The windows of the text's lines in order; then those of a blank and a
        // line's start, each with the index of that line.
        std::vector<std::uint32_t> searched;
        for (std::uint32_t w = 0; w < windows.size(); ++w)
            if (windows[w].wholePass && windows[w].line >= 0 && HomeText(windows[w]) == t) searched.push_back(w);
        // Indexes into searched below this bound are windows of lines, and those from it on are
        // windows that begin with the blank. Later steps tell the two apart by it.
        const std::size_t lineCount = searched.size();
        if (lineCount == 0) continue;
        std::vector<std::uint32_t> lineOf(lineCount);
        for (std::uint32_t j = 0; j < lineCount; ++j) lineOf[j] = j;
        std::vector<std::optional<std::uint32_t>> indexOfLine(keys[t].size());
        for (std::uint32_t j = 0; j < lineCount; ++j) indexOfLine[windows[searched[j]].line] = j;
        std::vector<std::optional<std::uint32_t>> blankBefore(lineCount);  // its index in `searched`
        for (std::uint32_t w = 0; w < windows.size(); ++w) {
            if (windows[w].line >= 0 || windows[w].aheadText != t) continue;
            const std::optional<std::uint32_t> j = indexOfLine[windows[w].aheadLine];
            // The same blank and line can come as a whole-pass window and as a partial one. Both
            // hold the same characters, so one is enough.
            if (!j || blankBefore[*j]) continue;
            blankBefore[*j] = static_cast<std::uint32_t>(searched.size());
            searched.push_back(w);
            lineOf.push_back(*j);
        }

        // Every context of each window, and the hits a run can take there: first
        // occurrences, with a successor, of contexts that stand in this text alone.
        std::vector<std::vector<std::uint32_t>> ids(searched.size());
        std::vector<TrapStep> hits;
        std::vector<std::vector<std::optional<std::uint32_t>>> hitAt(searched.size());  // position -> index in hits
        for (std::uint32_t w = 0; w < searched.size(); ++w) {
            const std::string text = WindowText(keys, windows[searched[w]], n);
            if (text.size() < n) continue;
            hitAt[w].assign(text.size(), std::nullopt);
            ++windowStamp;
            Key key = KeyOf(std::string_view(text).substr(0, n));
            for (std::uint32_t p = 0; p + n <= text.size(); ++p) {
                if (p > 0) key = (key >> 8) | (static_cast<Key>(static_cast<unsigned char>(text[p + n - 1])) << (8 * (n - 1)));
                // Successors entered the contexts of all windows into the graph, so the result can
                // be used as an index without a test for None.
                const std::uint32_t id = graph.Find(key);
                ids[w].push_back(id);
                Node& node = graph.nodes[id];
                const bool first = node.trapStamp != windowStamp;
                node.trapStamp = windowStamp;
                // A later occurrence in the window is no hit even when the first one stands at the
                // window's end and has no successor, because the first decides.
                if (first && p + n < text.size() && node.home == t && node.produced) {
                    hitAt[w][p] = static_cast<std::uint32_t>(hits.size());
                    hits.push_back({id, w, p});
                }
            }
        }
        // Each context's hits in the lines' windows, in the order of the lines.
        std::vector<std::uint32_t> byContext;
        for (std::uint32_t i = 0; i < hits.size(); ++i)
            if (hits[i].window < lineCount) byContext.push_back(i);
        // The sort must be stable: hits were gathered window by window, and within a context they
        // have to stay in that order for the lookup of the next one.
        std::stable_sort(byContext.begin(), byContext.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return hits[a].id < hits[b].id; });
        for (std::uint32_t i = 0; i < byContext.size(); ++i) {
            Node& node = graph.nodes[hits[byContext[i]].id];
            // Contexts 5, 5, 8 in the sorted list give node 5 the range 0 to 2 and node 8 the
            // range 2 to 3, ends not included. A context hit only in blank windows keeps its empty
            // range.
            if (i == 0 || hits[byContext[i - 1]].id != hits[byContext[i]].id) node.placesBegin = i;
            node.placesEnd = i + 1;
        }

        const auto inBlank = [&](std::uint32_t line, std::uint32_t id) -> std::optional<std::uint32_t> {
            const std::optional<std::uint32_t> b = blankBefore[line];
            if (!b) return std::nullopt;
            const auto& at = ids[*b];
            const auto first = std::find(at.begin(), at.end(), id);
            return first == at.end() ? std::nullopt : hitAt[*b][first - at.begin()];
        };
        // The next hit after `hit`, as an index into hits; none when the run can leave.
        const auto next = [&](const TrapStep& hit) -> std::optional<std::uint32_t> {
            const std::uint32_t id = ids[hit.window][hit.pos + 1];
            const Node& node = graph.nodes[id];
            if (node.home != t) return std::nullopt;
            // A hit leaves the reader behind the window's look-ahead line; at the
            // text's end it is rewound.
            std::uint32_t entry = lineOf[hit.window] + (hit.window < lineCount ? 2 : 1);
            // With 5 line windows, a hit in window 2 gives entry 4, while one in window 3 gives 5,
            // past the end, so the text starts again at 0.
            if (entry >= lineCount) entry = 0;
            if (const auto found = inBlank(entry, id)) return found;
            const auto begin = byContext.begin() + node.placesBegin, end = byContext.begin() + node.placesEnd;
            const auto later = std::find_if(begin, end, [&](std::uint32_t i) { return hits[i].window >= entry; });
            if (later != end) return *later;
            // Nothing was found up to the text's end, so the rewound text is searched from its
            // top: first the blank before its first line, then the context's earliest hit.
            if (const auto found = inBlank(0, id)) return found;
            if (begin != end) return *begin;
            return std::nullopt;
        };

        std::vector<char> walk(hits.size(), 0);  // 0 not yet, 1 on the way being followed, 2 done
        std::vector<std::uint32_t> path;
        for (std::uint32_t start = 0; start < hits.size(); ++start) {
            path.clear();
            std::optional<std::uint32_t> at = start;
            while (at && walk[*at] == 0) {
                walk[*at] = 1;
                path.push_back(*at);
                at = next(hits[*at]);
            }
            if (at && walk[*at] == 1) {
                std::vector<TrapStep> circle;
                bool forced = true;
                std::uint32_t lowest = UINT32_MAX, highest = 0;
                for (auto i = std::find(path.begin(), path.end(), *at); i != path.end(); ++i) {
                    const TrapStep& hit = hits[*i];
                    circle.push_back({hit.id, searched[hit.window], hit.pos});
                    forced = forced && graph.nodes[hit.id].whole.size() == 1;
                    lowest = std::min(lowest, lineOf[hit.window]);
                    highest = std::max(highest, lineOf[hit.window]);
                }
                // The distance is counted in windows, not line numbers, so empty lines do not
                // widen it: 6 and 7 are neighbours, 6 and 8 are not.
                if (!forced) report(std::move(circle), highest - lowest <= 1);
            }
            for (std::uint32_t i : path) walk[i] = 2;
        }
    }
}

}  // namespace quillor::textcheck
