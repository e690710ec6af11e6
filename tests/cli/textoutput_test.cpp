// The text's way out of quillor-gen: a fixed buffer, every write checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <poll.h>
#include <sstream>

#include "TestSupport.h"
#include "cli/TextOutput.h"
#include "settings/FileReplace.h"

namespace quillor {
namespace {

using test::TempFile;

off_t SizeOf(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_size : -1;
}

TEST(TextOutput, HoldsBackLessThanOneBufferWhateverTheLength)
{
    const TempFile file;
    TextOutput out(file.Descriptor(), false);
    std::string all;
    for (int i = 0; i < 300; ++i) {
        const std::string piece(997, static_cast<char>('a' + i % 26));
        out.Write(piece);
        all += piece;
        const auto onDisk = static_cast<std::size_t>(SizeOf(file.Descriptor()));
        ASSERT_LT(all.size() - onDisk, TextOutput::BufferSize) << "after " << all.size() << " characters";
    }
    EXPECT_EQ(out.Characters(), all.size());
    out.Finish();
    EXPECT_EQ(file.Contents(), all);
}

// Whole, or a character at a time as the engine hands them over, over many
// buffers: characters of three bytes in UTF-8 stand across their ends.
TEST(TextOutput, WritesUtf8OrTheBytesAsTheyAre)
{
    for (const bool utf8 : {true, false}) {
        for (const bool oneByOne : {false, true}) {
            SCOPED_TRACE(std::string(utf8 ? "UTF-8" : "Windows-1252") + (oneByOne ? ", one by one" : ", whole"));
            const TempFile file;
            TextOutput out(file.Descriptor(), utf8);
            std::string text, expected;
            for (int i = 0; i < 40000; ++i) {
                text += "Gr\xFC\xDF\x80\n";
                expected += utf8 ? "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\n" : "Gr\xFC\xDF\x80\n";
            }
            ASSERT_GT(expected.size(), 2 * TextOutput::BufferSize);
            if (oneByOne)
                for (const char c : text) out.Put(c);
            else
                out.Write(text);
            out.Finish();
            EXPECT_EQ(file.Contents(), expected);
            EXPECT_EQ(out.Characters(), text.size());
        }
    }
}

// A descriptor that does not take what is written, and the error it gives.
struct Refusing {
    const char* name;
    std::function<int()> open;
    int error;
};

TEST(TextOutput, AFailedWriteIsReportedWithItsError)
{
    const Refusing outputs[] = {
        {"a full disk", [] { return ::open("/dev/full", O_WRONLY | O_CLOEXEC); }, ENOSPC},
        {"a closed descriptor",
         [] {
             const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
             ::close(fd);
             return fd;
         },
         EBADF},
        {"a descriptor open for reading", [] { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }, EBADF},
        {"a pipe nobody reads",
         [] {
             int ends[2];
             if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
             ::close(ends[0]);
             return ends[1];
         },
         EPIPE},
    };
    // As when quillor-gen is started with SIGPIPE ignored: the write fails instead.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    for (const Refusing& r : outputs) {
        SCOPED_TRACE(r.name);
        // Short: the error comes at the end, when the rest is written.
        {
            TextOutput out(r.open(), true);
            out.Write("kurz");
            try {
                out.Finish();
                ADD_FAILURE() << "Finish did not fail";
            } catch (const OutputFailed& failure) {
                EXPECT_EQ(failure.Error, r.error);
                EXPECT_STREQ(failure.what(), std::strerror(r.error));
            }
        }
        // Long: it comes as soon as a buffer's worth is to go out.
        {
            TextOutput out(r.open(), false);
            const std::string block(TextOutput::BufferSize, 'x');
            try {
                out.Write(block);
                ADD_FAILURE() << "Write did not fail";
            } catch (const OutputFailed& failure) {
                EXPECT_EQ(failure.Error, r.error);
            }
        }
    }
    std::signal(SIGPIPE, previous);
}

// What a reader of fd gets within ten seconds (a guard against a hang, not a
// measure), calling turn between its looks, as a run's event turns would.
std::string ReadSoon(int fd, const std::function<void()>& turn = [] {})
{
    std::string got;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got.empty() && std::chrono::steady_clock::now() < deadline) {
        turn();
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        char block[4096];
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) got.assign(block, static_cast<std::size_t>(n));
    }
    return got;
}

bool Readable(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

constexpr std::chrono::hours Never{24};

// A slow run's text comes out within the delay, not when a buffer's worth is made;
// until then it is kept for fewer writes.
TEST(TextOutput, TextThatWaitedGoesOutAtTheNextWriteOrTurn)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    {
        TextOutput kept(::dup(ends[1]), false, Never);
        kept.Write("abc");
        kept.Turn();
        EXPECT_FALSE(Readable(ends[0])) << "went out before it was due";
    }
    EXPECT_FALSE(Readable(ends[0])) << "dropped unfinished, it says nothing";

    TextOutput out(::dup(ends[1]), false, std::chrono::milliseconds(10));
    out.Write("Anfang");
    EXPECT_EQ(ReadSoon(ends[0], [&out] { out.Turn(); }), "Anfang") << "at an event turn";
    // After a pause the first character goes out with the write that makes it.
    const auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - since < std::chrono::milliseconds(30)) std::this_thread::yield();
    out.Write("x");
    EXPECT_EQ(ReadSoon(ends[0]), "x") << "at the write";
    out.Finish();
    ::close(ends[0]);
    ::close(ends[1]);
}

// A terminal is written to line by line, however long the delay.
TEST(TextOutput, ToATerminalEachLineGoesOutAsItEnds)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    TextOutput out(terminal, true, Never);
    out.Write("Erste Zeile");
    EXPECT_FALSE(Readable(master));
    out.Write(" zu Ende\nund die n\xE4" "chste");
    EXPECT_EQ(ReadSoon(master), "Erste Zeile zu Ende\r\nund die n\xC3\xA4" "chste");  // the terminal's own CR
    out.Finish();
    ::close(master);
}

// A file in one replace: nothing of it is in the file's place before the end,
// however much is written, and a run that fails leaves the old file.
TEST(TextOutput, AReplacedFileIsSeenOnlyWhenFinished)
{
    const test::TempDir dir;
    const std::string path = dir.File("text.txt");
    const auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    std::ofstream(path, std::ios::binary) << "alt";
    std::string expected;
    for (const bool finish : {false, true}) {
        FileReplacement file(path, FileReplacement::Folders::MustExist);
        TextOutput out(file, TextForm::Cp1252CrLf);
        for (int i = 0; i < 10000; ++i) {
            out.Write("Zeile \x84" + std::to_string(i) + "\x93\n");
            if (finish) expected += "Zeile \x84" + std::to_string(i) + "\x93\r\n";
        }
        if (finish) {
            ASSERT_GT(expected.size(), 2 * TextOutput::BufferSize);
        }
        EXPECT_EQ(contents(), "alt");
        if (finish) out.Finish();
    }
    EXPECT_EQ(contents(), expected);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"text.txt"});
}

}  // namespace
}  // namespace quillor
