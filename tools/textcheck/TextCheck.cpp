/*
 * Looks in the base texts for places where a run can get stuck, one degree and one treatment of
 * case at a time, and puts the results into words. CheckDegree lists the search windows, folds
 * case in a copy of the texts, builds a graph of contexts and successors from both, and marks what
 * a run can reach. Dead ends, circles and traps are read off only after that, since all three
 * depend on the marks. A window index and a position lead from a context back to its original
 * spelling and its lines.
 */
#include "TextCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string_view>

#include "ContextGraph.h"
#include "Traps.h"
#include "basetext.h"
#include "cli/Cp1252Utf8.h"
#include "letters.h"

namespace quillor::textcheck {

namespace {

// The string serves as a set, so its length is the number of different successors: "e", "n", "e"
// gives two. Single and the trap search rely on that length.
void AddOnce(std::string& set, char c)
{
    if (set.find(c) == std::string::npos) set += c;
}

// What the search compares: with case ignored, a to z upper-cased, as the engine does.
std::vector<TextLines> Keys(const std::vector<TextLines>& texts, bool caseSensitive)
{
    // Upper-casing swaps byte for byte, so lines keep their lengths and a position found in the
    // keys also fits the original texts. CheckDegree relies on this to quote contexts with their
    // own case.
    std::vector<TextLines> keys = texts;
    if (!caseSensitive)
        for (auto& text : keys)
            for (auto& line : text) std::transform(line.begin(), line.end(), line.begin(), UpperAscii);
    return keys;
}

// Slides a context of n characters over each window and records what follows. With n = 2 the
// window "abac" gives "ab" before "a", "ba" before "c", and "ac", which ends the window and so has
// no successor.
Graph Successors(const std::vector<TextLines>& keys, const std::vector<SearchWindow>& windows, std::size_t n)
{
    Graph graph(n);
    std::string s;
    for (std::uint32_t w = 0; w < windows.size(); ++w) {
        s = WindowText(keys, windows[w], n);
        if (s.size() < n) continue;
        Key key = KeyOf(std::string_view(s).substr(0, n));
        for (std::size_t p = 0;; ++p) {
            bool added;
            Node& node = graph.nodes[graph.FindOrAdd(key, added)];
            if (added) {
                node.window = w;
                node.pos = static_cast<std::uint32_t>(p);
            }
            if (p + n == s.size()) {
                node.stamp = w + 1;  // the first occurrence decides: one at the window's end gives nothing
                break;
            }
            const char successor = s[p + n];
            // Stamps are w + 1 because 0 stands for a node not yet met. With n = 2 the window
            // "abcabd" gives "ab" the successor "c" but not "d".
            if (node.stamp != w + 1) {
                node.stamp = w + 1;
                if (successor != Dropped) AddOnce(windows[w].wholePass ? node.whole : node.partial, successor);
                // A dropped "@" sends the search on: the trap search leaves such contexts alone.
                const int home = successor == Dropped ? Mixed : HomeText(windows[w]);
                // The first text settles the home, the same text leaves it, and another makes it
                // Mixed for good. A context met only at the ends of windows keeps NoText.
                node.home = node.home == NoText || node.home == home ? home : Mixed;
            }
            key = (key >> 8) | (static_cast<Key>(static_cast<unsigned char>(successor)) << (8 * (n - 1)));
        }
    }
    return graph;
}

// Everything a run can reach: an opening is the start of any line long enough
// for the degree, and each successor ever seen leads on.
void MarkProduced(Graph& graph, const std::vector<TextLines>& keys, std::size_t n)
{
    std::vector<std::uint32_t> todo;
    const auto reach = [&](std::uint32_t id) {
        // A node is marked before it is queued, so each enters the list at most once and the loop
        // ends even when contexts lead back to themselves.
        if (id != Graph::None && !graph.nodes[id].produced) {
            graph.nodes[id].produced = true;
            todo.push_back(id);
        }
    };
    for (const auto& text : keys)
        for (const auto& line : text)
            if (line.size() > n + 1) reach(graph.Find(KeyOf(std::string_view(line).substr(0, n))));
    while (!todo.empty()) {
        const std::uint32_t id = todo.back();
        todo.pop_back();
        for (char c : graph.nodes[id].whole) reach(graph.Next(id, c));
        // A run can take these before the texts are rewound, so whatever lies beyond them is
        // within reach as well.
        for (char c : graph.nodes[id].partial) reach(graph.Next(id, c));
    }
}

// Partial successors are left out of the count, as they are gone once every text has been rewound:
// a context with one whole and two partial ones is still single.
bool Single(const Node& node) { return node.produced && node.whole.size() == 1; }

// Cycles among contexts with one successor each: every context is followed
// along its successors until the way leaves them or meets itself.
std::vector<std::vector<std::uint32_t>> Circles(Graph& graph)
{
    std::vector<std::vector<std::uint32_t>> circles;
    std::vector<std::uint32_t> path;
    auto& nodes = graph.nodes;
    for (std::uint32_t start = 0; start < nodes.size(); ++start) {
        path.clear();
        std::uint32_t at = start;
        while (at != Graph::None && Single(nodes[at]) && nodes[at].walk == 0) {
            nodes[at].walk = 1;
            path.push_back(at);
            at = graph.Next(at, nodes[at].whole[0]);
        }
        // A 1 can only stem from this path, as earlier ones were set to 2. The lead-in is cut off:
        // a path 3, 7, 9, 4 that returns to 7 gives the circle 7, 9, 4.
        if (at != Graph::None && nodes[at].walk == 1)
            circles.emplace_back(std::find(path.begin(), path.end(), at), path.end());
        for (std::uint32_t id : path) nodes[id].walk = 2;
    }
    return circles;
}

}  // namespace

std::vector<std::string> BaseTextPaths(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const auto& info : BaseTexts) paths.push_back(folder.empty() ? info.FileName : folder + "/" + info.FileName);
    return paths;
}

std::optional<std::vector<TextLines>> ReadTexts(const std::vector<std::string>& paths, std::string& error)
{
    std::vector<TextLines> texts;
    for (const auto& path : paths) {
        BaseTextReader reader;
        if (!reader.Open(path)) {
            // One file that cannot be opened ends the reading and drops the texts read before it,
            // so the caller gets all of them or none.
            error = "cannot open " + path;
            return std::nullopt;
        }
        TextLines lines;
        while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
        texts.push_back(std::move(lines));
    }
    return texts;
}

std::vector<Finding> CheckDegree(const std::vector<TextLines>& texts, int degree, bool caseSensitive)
{
    // A degree counts the context and the character behind it: degree 5 searches for contexts of 4
    // characters.
    const std::size_t n = static_cast<std::size_t>(degree - 1);
    const auto windows = SearchWindows(texts);
    const auto keys = Keys(texts, caseSensitive);
    Graph graph = Successors(keys, windows, n);
    MarkProduced(graph, keys, n);

    // Named as it stands in the text where it was first seen, case and all.
    const auto seen = [&](std::uint32_t id) {
        const Node& node = graph.nodes[id];
        return WindowText(texts, windows[node.window], n).substr(node.pos, n);
    };
    const auto findingAt = [&](FindingKind kind, std::uint32_t window, std::uint32_t pos, std::string repeats) {
        const SearchWindow& w = windows[window];
        // The join space belongs to the line it ends.
        const std::size_t bufferSize = w.line >= 0 ? texts[w.text][w.line].size() : 0;
        // With a buffer line of 20 characters, position 20 is the blank and still counts as
        // beginning in that line, while 21 is the first character of the look-ahead.
        const bool beginsInBuffer = w.line >= 0 && pos <= bufferSize;
        const bool endsInBuffer = w.line >= 0 && pos + n <= bufferSize;
        return Finding{kind,
                       degree,
                       caseSensitive,
                       WindowText(texts, w, n).substr(pos, n),
                       std::move(repeats),
                       (beginsInBuffer ? w.text : w.aheadText) + 1,
                       (beginsInBuffer ? w.line : w.aheadLine) + 1,
                       (endsInBuffer ? w.text : w.aheadText) + 1,
                       (endsInBuffer ? w.line : w.aheadLine) + 1,
                       {}};
    };
    const auto finding = [&](FindingKind kind, std::uint32_t id, std::string repeats) {
        return findingAt(kind, graph.nodes[id].window, graph.nodes[id].pos, std::move(repeats));
    };

    // In the order the contexts are first met in the texts.
    std::vector<std::pair<std::uint32_t, Finding>> found;
    // A context with successors in partial windows alone is a dead end too, since whole passes
    // show nothing behind it.
    for (std::uint32_t id = 0; id < graph.nodes.size(); ++id)
        if (graph.nodes[id].produced && graph.nodes[id].whole.empty())
            found.emplace_back(id, finding(FindingKind::DeadEnd, id, {}));
    for (auto& circle : Circles(graph)) {
        std::rotate(circle.begin(), std::min_element(circle.begin(), circle.end()), circle.end());
        // Each context's last character is what came behind the one before it.
        std::string repeats;
        // Starts at the second context and wraps round to the first: for the circle "ab", "ba" the
        // last characters are "a", then "b", so "ab" is followed by "ab" again and again.
        for (std::size_t i = 1; i <= circle.size(); ++i) repeats += seen(circle[i % circle.size()]).back();
        found.emplace_back(circle[0], finding(FindingKind::Circle, circle[0], repeats));
    }
    // A trap is named once, at the hit of its first context, with the other lines it takes.
    std::set<std::vector<std::uint32_t>> traps;
    Traps(graph, keys, windows, n, [&](std::vector<TrapStep> circle, bool neighbouring) {
        std::rotate(circle.begin(),
                    std::min_element(circle.begin(), circle.end(), [](const auto& a, const auto& b) { return a.id < b.id; }),
                    circle.end());
        std::vector<std::uint32_t> ids;
        for (const TrapStep& step : circle) ids.push_back(step.id);
        // The same round of contexts can be carried by other hits or entered at another step.
        // Starting at the lowest id makes such rounds comparable, and the set drops the repeats.
        if (!traps.insert(ids).second) return;
        std::string repeats;  // as the text has it, case and all
        std::vector<int> lines;
        for (const TrapStep& step : circle) {
            repeats += WindowText(texts, windows[step.window], n)[step.pos + n];
            const SearchWindow& w = windows[step.window];
            // A window with an empty buffer is named by its look-ahead line. The text needs no
            // mention, as a trap's hits all stand in one.
            const int line = (w.line >= 0 ? w.line : w.aheadLine) + 1;
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
        }
        Finding f = findingAt(neighbouring ? FindingKind::Trap : FindingKind::WideTrap, circle[0].window,
                              circle[0].pos, repeats);
        std::sort(lines.begin(), lines.end());
        for (int line : lines)
            if (line != f.line && line != f.endLine) f.trapLines.push_back(line);
        found.emplace_back(circle[0].id, std::move(f));
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Finding> findings;
    for (auto& f : found) findings.push_back(std::move(f.second));
    return findings;
}

std::vector<Finding> CheckTexts(const std::vector<TextLines>& texts)
{
    std::vector<Finding> findings;
    // Each pass needs a graph of its own, since the degree sets the length of the contexts and
    // ignoring case merges some of them.
    for (bool caseSensitive : {true, false})
        for (int degree = MinDegree; degree <= MaxDegree; ++degree) {
            auto more = CheckDegree(texts, degree, caseSensitive);
            findings.insert(findings.end(), more.begin(), more.end());
        }
    return findings;
}

std::string DescribeMode(int degree, bool caseSensitive)
{
    return "degree " + std::to_string(degree) + (caseSensitive ? ", case told apart" : ", case ignored");
}

std::string Describe(const Finding& finding)
{
    // Quoted, with a line feed inside a line (which the reader keeps) made visible.
    const auto quoted = [](const std::string& bytes) {
        std::string shown = "\"";
        for (char c : bytes) {
            // Compared as unsigned because a plain char may be signed: 0xE4 would then be -28 and
            // be escaped like a control character. A line feed comes out as \x0A.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
                shown += escaped;
            } else {
                shown += Cp1252ToUtf8(std::string_view(&c, 1));
            }
        }
        return shown + "\"";
    };
    const auto place = [](int text, int line) { return "text " + std::to_string(text) + ", line " + std::to_string(line); };
    std::string where = place(finding.text, finding.line);
    if (finding.endText != finding.text)
        where += " into " + place(finding.endText, finding.endLine);
    else if (finding.endLine != finding.line)
        where += " into line " + std::to_string(finding.endLine);
    const std::string mode = DescribeMode(finding.degree, finding.caseSensitive);
    switch (finding.kind) {
    case FindingKind::DeadEnd:
        return mode + ": dead end " + quoted(finding.context) + " (" + where + "): nothing follows it in whole passes, its search never ends";
    case FindingKind::Circle:
        return mode + ": circle " + quoted(finding.context) + " (" + where + "): then " + quoted(finding.repeats) + " over and over";
    case FindingKind::Trap:
    case FindingKind::WideTrap:
        break;
    }
    std::string lines;
    for (int line : finding.trapLines) lines += (lines.empty() ? ", and line " : " and ") + std::to_string(line);
    if (finding.trapLines.size() > 1) lines.replace(0, 11, ", and lines ");
    return std::string(finding.kind == FindingKind::WideTrap ? "note: " : "") + mode + ": trap " +
           quoted(finding.context) + " (" + where + lines +
           "): in no other text, and each search meets it first where the last left off; then " +
           quoted(finding.repeats) + " over and over";
}

}  // namespace quillor::textcheck
