// Traps: phrases whose hits bring a run back to them whatever its draws.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ContextGraph.h"

namespace quillor::textcheck {

// A trap's step: the context, and where its hit stands (a window, a position).
struct TrapStep {
    std::uint32_t id;
    std::uint32_t window;
    std::uint32_t pos;
};

// A trap's steps, and whether they stay within one window or two neighbouring ones.
using TrapReport = std::function<void(std::vector<TrapStep>, bool)>;

// Traps. A context that stands in one text alone is searched for in the other
// texts in vain, each read to its end, and then in its own text from where that
// text's reader stood: behind the look-ahead line of the text's last hit. So
// once a run meets only such contexts its way is fixed, whatever its draws:
// each hit, the first occurrence in the first window from there on, decides the
// next. Entered from another text's end, a text shows first a blank and the
// start of its reader's line, then the windows of its lines from there to its
// end; rewound, the blank and its first line, and so on. When the hits come
// back to one, the run repeats that stretch for ever. `report` gets each such
// circle and whether it stays within one window or two neighbouring ones.
// Circles of contexts with one successor each are left to the circle check.
void Traps(Graph& graph, const std::vector<TextLines>& keys, const std::vector<SearchWindow>& windows, std::size_t n,
           const TrapReport& report);

}  // namespace quillor::textcheck
