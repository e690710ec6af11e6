// Where quillor-gen's text goes: out as it is made, through a buffer of fixed
// size, so that memory stays the same whatever the length; every write checked.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillor {

// A write that failed; Error is the errno value.
class OutputFailed : public std::runtime_error {
public:
    explicit OutputFailed(int error);
    int Error;
};

class TextOutput {
public:
    static constexpr std::size_t BufferSize = 64 * 1024;

    // fd is ours from here: Finish closes it, or else the destructor does;
    // utf8: Windows-1252 text goes out as UTF-8.
    TextOutput(int fd, bool utf8);
    ~TextOutput();
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // Both throw OutputFailed.
    void Write(std::string_view cp1252);
    // Writes what is left and closes fd, whose close may report a write that
    // failed late (a full disk over the network).
    void Finish();

    // Characters taken by Write, as the engine counts them (one byte each).
    std::uint64_t Characters() const { return characters_; }

private:
    void Flush();

    int fd_;
    bool utf8_;
    std::string buffer_;
    std::uint64_t characters_ = 0;
};

}  // namespace quillor
