// quillor-gen's output one character at a time, as the engine hands it over
// (through the host's call for one character): TextOutput (whole buffers, and
// what waited 0.1 s at the next write) beside a plain buffer that only ever
// writes whole buffers, into /dev/null and into a pipe that a thread drains.
// Prints nanoseconds per character and the ratio.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <sstream>

#include "cli/Cp1252Utf8.h"
#include "cli/TerminalHost.h"
#include "cli/TextOutput.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr long Characters = 50'000'000;
// German text with umlauts, so that the UTF-8 path does its work.
const std::string Sample = "Die K\xF6nigin sa\xDF am Fenster und n\xE4hte, und die Flocken fielen. ";

// The output as it was before the timed writes: a buffer written when full.
class PlainBuffer {
public:
    explicit PlainBuffer(int fd) : fd_(fd) { buffer_.reserve(quillor::TextOutput::BufferSize); }
    // Out of line, as the host's call is for the engine.
    [[gnu::noinline]] void Write(std::string_view cp1252)
    {
        quillor::AppendCp1252AsUtf8(buffer_, cp1252);
        if (buffer_.size() >= quillor::TextOutput::BufferSize) Flush();
    }
    void Finish()
    {
        Flush();
        ::close(fd_);
    }

private:
    void Flush()
    {
        for (std::size_t done = 0; done < buffer_.size();) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
        buffer_.clear();
    }
    int fd_;
    std::string buffer_;
};

template <class Write, class Finish>
double NanosecondsPerCharacter(Write write, Finish finish)
{
    const auto start = Clock::now();
    for (long i = 0; i < Characters; ++i) write(Sample[i % Sample.size()]);
    finish();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / Characters;
}

// Where the text goes: /dev/null, or a pipe with a reader.
struct Sink {
    int fd = -1;
    std::thread reader;
    static Sink Open(bool pipe)
    {
        Sink s;
        if (!pipe) {
            s.fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            return s;
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return s;
        s.fd = ends[1];
        s.reader = std::thread([from = ends[0]] {
            char block[65536];
            while (::read(from, block, sizeof block) > 0) {
            }
            ::close(from);
        });
        return s;
    }
    void Close()
    {
        if (reader.joinable()) reader.join();
    }
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    std::printf("%ld characters one at a time, UTF-8; median of 5 paired runs\n", Characters);
    std::printf("%-10s %14s %14s %8s\n", "into", "plain ns/char", "output ns/char", "ratio");
    for (const bool pipe : {false, true}) {
        std::vector<double> plain, timed;
        for (int run = 0; run < 5; ++run) {
            Sink a = Sink::Open(pipe);
            PlainBuffer p(a.fd);
            plain.push_back(NanosecondsPerCharacter([&p](char c) { p.Write(std::string_view(&c, 1)); },
                                                    [&p] { p.Finish(); }));
            a.Close();
            Sink b = Sink::Open(pipe);
            quillor::TextOutput t(b.fd, true);
            std::ostringstream err;
            quillor::TerminalHost terminal({}, t, err);
            quillor::Host& host = terminal;
            timed.push_back(NanosecondsPerCharacter([&host](char c) { host.InsertChar(c); }, [&t] { t.Finish(); }));
            b.Close();
        }
        const double p = Median(plain), t = Median(timed);
        std::printf("%-10s %14.2f %14.2f %8.3f\n", pipe ? "a pipe" : "/dev/null", p, t, t / p);
    }
}
