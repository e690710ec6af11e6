// Where quillor-gen's text goes: out as it is made, through a buffer of fixed
// size, so that memory stays the same whatever the length; every write checked.
// The buffer keeps the writes few, but made text never waits in it long: what
// waited MaxDelay goes out at the next write or event turn, and to a terminal
// every line goes out as it ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "Cp1252Utf8.h"

namespace quillor {

class FileReplacement;

// A write that failed; Error is the errno value.
class OutputFailed : public std::runtime_error {
public:
    explicit OutputFailed(int error);
    int Error;
};

class TextOutput {
public:
    static constexpr std::size_t BufferSize = 64 * 1024;
    static constexpr std::chrono::milliseconds MaxDelay{100};

    // fd is ours from here: Finish closes it, or else the destructor does;
    // utf8: Windows-1252 text goes out as UTF-8; maxDelay: how long made text
    // may wait for more.
    TextOutput(int fd, bool utf8, std::chrono::milliseconds maxDelay = MaxDelay);
    // A file replaced as a whole: nobody sees any of it before Finish puts it in
    // the file's place, so it is written in whole buffers only.
    TextOutput(FileReplacement& file, TextForm form);
    ~TextOutput();
    TextOutput(const TextOutput&) = delete;
    TextOutput& operator=(const TextOutput&) = delete;

    // All three throw OutputFailed.
    void Write(std::string_view cp1252);
    // An event turn of the run: text that has waited long enough goes out.
    void Turn();
    // Writes what is left and closes fd, whose close may report a write that
    // failed late (a full disk over the network); a replaced file takes its place.
    void Finish();

    // Characters taken by Write, as the engine counts them (one byte each).
    std::uint64_t Characters() const { return characters_; }

private:
    void Flush();

    int fd_;
    TextForm form_;
    FileReplacement* file_ = nullptr;
    bool terminal_ = false;
    std::string buffer_;
    std::uint64_t characters_ = 0;
    // Set every MaxDelay by the ticker, cleared by every flush: a plain load
    // per write, where reading a clock would cost more than the write itself.
    std::atomic<bool> due_{false};
    std::mutex tickLock_;
    std::condition_variable_any tick_;
    std::jthread ticker_;  // last: it stops before what it sets is gone
};

}  // namespace quillor
