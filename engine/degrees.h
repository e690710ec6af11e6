// The degrees of approximation a run can have: 0 to MaxDegree, and NoDegree for
// a run without one (no item chosen), which searches with an empty context.
#pragma once

namespace quillor {

inline constexpr int MaxDegree = 12;
inline constexpr int NoDegree = -1;

// Degrees 0 and 1 draw letters and read no text; from this one on, and without a
// degree, a run searches the texts by the book method.
inline constexpr int MinBookDegree = 2;
constexpr bool ReadsTexts(int degree) { return degree < 0 || degree >= MinBookDegree; }

}  // namespace quillor
