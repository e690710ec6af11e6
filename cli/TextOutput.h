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
#include <cstring>
#include <memory>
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

    // All four throw OutputFailed.
    void Write(std::string_view cp1252)
    {
        if (cp1252.size() == 1)
            Put(cp1252[0]);
        else
            WriteMany(cp1252);
    }
    // One character, as the engine makes them: the common case, kept short.
    void Put(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        const ByteCode& code = (*codes_)[byte];
        std::memcpy(end_, &code, sizeof code);
        end_ += code.length;
        ++characters_;
        if (end_ >= full_ || due_.load(std::memory_order_relaxed) || byte == lineEnd_) Flush();
    }
    // An event turn of the run: text that has waited long enough goes out.
    void Turn()
    {
        if (due_.load(std::memory_order_relaxed) && end_ != buffer_.get()) Flush();
    }
    // Raised when a turn has something to do: until then a run's turns can pass
    // this output by.
    const std::atomic<bool>& TurnDue() const { return due_; }
    // Writes what is left and closes fd, whose close may report a write that
    // failed late (a full disk over the network); a replaced file takes its place.
    void Finish();

    // Characters taken by Write and Put, as the engine counts them (one byte each).
    std::uint64_t Characters() const { return characters_; }

private:
    void WriteMany(std::string_view cp1252);
    void Flush();

    int fd_;
    FileReplacement* file_ = nullptr;
    const ByteCodes* codes_;
    // A terminal gets each line as it ends; -1 matches no byte.
    int lineEnd_ = -1;
    // BufferSize bytes, and room behind them for the last code's four.
    std::unique_ptr<char[]> buffer_{new char[BufferSize + sizeof(ByteCode)]};
    char* end_ = buffer_.get();
    char* const full_ = buffer_.get() + BufferSize;
    std::uint64_t characters_ = 0;
    // Set every MaxDelay by the ticker, cleared by every flush: a plain load
    // per write, where reading a clock would cost more than the write itself.
    std::atomic<bool> due_{false};
    std::mutex tickLock_;
    std::condition_variable_any tick_;
    std::jthread ticker_;  // last: it stops before what it sets is gone
};

}  // namespace quillor
