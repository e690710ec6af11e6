#include "CounterLayout.h"

#include <algorithm>

namespace quillor {

namespace {

// As designed: texts 1 and 2 on the left, 3 and 4 on the right.
constexpr int CaptionLeft[2] = {17, 194};
constexpr int PassesLeft[2] = {118, 295};
constexpr int HitsLeft[2] = {152, 328};
constexpr int RowTop[2] = {25, 51};
constexpr int DesignRowHeight = 16;

int Widest(const std::array<int, 4>& w, int a, int b) { return std::max(w[a], w[b]); }

}  // namespace

CounterPlaces PlaceCounters(const CounterWidths& w, int innerTop, int innerBottom, int innerRight)
{
    CounterPlaces places;

    // Side by side: each column starts where designed, or later when what stands
    // before it needs the room.
    int from = 0;  // the right edge of what stands to the left, plus the gap
    bool fits = true;
    for (int half = 0; half < 2; ++half) {
        const int a = 2 * half, b = a + 1;
        const int caption = std::max(CaptionLeft[half], from);
        const int passes = std::max(PassesLeft[half], caption + Widest(w.Caption, a, b) + NumberGap);
        const int hits = std::max(HitsLeft[half], passes + Widest(w.Passes, a, b) + NumberGap);
        from = hits + Widest(w.Hits, a, b) + NumberGap;
        for (int i : {a, b}) {
            const int top = RowTop[i - a];
            places.Caption[i] = {caption, top};
            places.Passes[i] = {passes, top};
            places.Hits[i] = {hits, top};
        }
        fits = fits && hits + Widest(w.Hits, a, b) <= innerRight;
    }
    if (fits) return places;

    // One under the other: a single column each for captions, passes and hits.
    const auto widest = [](const std::array<int, 4>& v) { return *std::max_element(v.begin(), v.end()); };
    const int captionLeft = CaptionLeft[0];
    const int passes = std::max(PassesLeft[0], captionLeft + widest(w.Caption) + NumberGap);
    const int hits = std::max(HitsLeft[0], passes + widest(w.Passes) + NumberGap);
    places.RowHeight = std::min(DesignRowHeight, (innerBottom - innerTop) / 4);
    for (int i = 0; i < 4; ++i) {
        const int top = innerTop + i * places.RowHeight;
        places.Caption[i] = {captionLeft, top};
        places.Passes[i] = {passes, top};
        places.Hits[i] = {hits, top};
    }
    return places;
}

int CounterCaptionRoom(int innerRight, int widestNumber)
{
    const int designed = PassesLeft[0] - CaptionLeft[0] - NumberGap;
    return std::max(designed, innerRight - CaptionLeft[0] - 2 * (NumberGap + widestNumber));
}

}  // namespace quillor
