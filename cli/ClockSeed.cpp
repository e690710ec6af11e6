#include "ClockSeed.h"

namespace quillor {

std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // The system clock counts UTC without leap seconds, so every day has 86,400,000 ms.
    const auto sinceEpoch = floor<milliseconds>(when.time_since_epoch());
    const auto sinceMidnight = sinceEpoch - floor<days>(sinceEpoch);
    return static_cast<std::uint32_t>(sinceMidnight.count());
}

std::uint32_t ClockSeed() { return MillisecondsSinceMidnightUtc(std::chrono::system_clock::now()); }

}  // namespace quillor
