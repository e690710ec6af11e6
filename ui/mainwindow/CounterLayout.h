// Where the pass and hit counters of the four base texts stand in their group box.
// Numbers of the design's sizes stand where designed. A wider number pushes what
// stands to its right along; when the two columns of texts no longer fit side by
// side, the four texts stand one under the other. A number is never nearer to its
// neighbour than NumberGap, whatever its size.
#pragma once

#include <QPoint>

#include <array>

namespace quillor {

inline constexpr int NumberGap = 7;  // about one digit

// Per base text, 0 to 3: the widths of its caption and of its two numbers.
struct CounterWidths {
    std::array<int, 4> Caption{}, Passes{}, Hits{};
};

struct CounterPlaces {
    std::array<QPoint, 4> Caption, Passes, Hits;
    int RowHeight = 16;
};

// inner: the box's inside, where its frame and title leave room.
CounterPlaces PlaceCounters(const CounterWidths& widths, int innerTop, int innerBottom, int innerRight);

// How wide a caption may be: as wide as leaves two numbers of widestNumber room
// inside innerRight when the texts stand one under the other, and never less
// than the design gives it.
int CounterCaptionRoom(int innerRight, int widestNumber);

}  // namespace quillor
