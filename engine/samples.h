// One sample of every degree from one seed: the table of approximations that
// teaching books print, made from the texts in use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine.h"
#include "headlesshost.h"

namespace quillor {

// The samples' length unless another is asked for: two lines of a page each.
inline constexpr const char* SampleLength = "160";

struct DegreeSample {
    int degree = 0;
    std::string text;                    // Windows-1252, as a run of this degree alone makes it
    std::optional<TextNumber> tooSmall;  // this text cannot serve the degree: no sample
    bool deadEnd = false;                // the run ended early at a dead end
};

// Runs every degree from 0 to 12 on `engine`, whose host is `host` and holds
// the length and switches, each as a run of that degree alone from `seed`.
[[nodiscard]] Installation SampleAllDegrees(Engine& engine, HeadlessHost& host, std::uint32_t seed,
                                            std::vector<DegreeSample>& samples);

// The samples as one text to copy or write out: the seed and length, then each
// sample on a line of its own under its name. Windows-1252, lines ended by LF.
std::string AllDegreesText(const Engine& engine, std::uint32_t seed, const std::string& length,
                           const std::vector<DegreeSample>& samples);

}  // namespace quillor
