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

// The degree list goes on after MaxDegree with the word degrees 1 to 4, the
// approximations with words as units; their items, and Order, are 13 to 16.
inline constexpr int WordDegreeCount = 4;
inline constexpr int MaxWordOrder = MaxDegree + WordDegreeCount;
constexpr int WordDegreeOf(int order) { return order > MaxDegree && order <= MaxWordOrder ? order - MaxDegree : 0; }
constexpr int WordOrder(int wordDegree) { return MaxDegree + wordDegree; }

}  // namespace quillor
