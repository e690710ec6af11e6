#pragma once

#include <chrono>
#include <cstdint>

namespace quillor {

// The window's seed: milliseconds since midnight UTC of the given moment.
std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point when);
std::uint32_t ClockSeed();  // of now

}  // namespace quillor
