// The one pseudo-random generator of the program: a 32-bit linear congruential
// generator whose draws must come out bit for bit the same on every machine.
#pragma once

#include <cstdint>

namespace quillor {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : seed_(seed) {}

    void SetSeed(std::uint32_t seed) { seed_ = seed; }
    std::uint32_t Seed() const { return seed_; }

    // 0 .. n-1, for n >= 1
    std::uint32_t IntBelow(std::uint32_t n)
    {
        Advance();
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed_) * n) >> 32);
    }

    // [0, 1)
    double Real()
    {
        Advance();
        return seed_ / 4294967296.0;
    }

    // a .. b, for a <= b
    int Uniform(int a, int b)
    {
        return a + static_cast<int>(IntBelow(static_cast<std::uint32_t>(b - a + 1)));
    }

private:
    void Advance() { seed_ = seed_ * 134775813u + 1u; }

    std::uint32_t seed_;
};

}  // namespace quillor
