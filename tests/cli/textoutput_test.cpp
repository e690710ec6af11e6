// The text's way out of quillor-gen: a fixed buffer, every write checked.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "TestSupport.h"
#include "cli/TextOutput.h"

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

TEST(TextOutput, WritesUtf8OrTheBytesAsTheyAre)
{
    for (const bool utf8 : {true, false}) {
        const TempFile file;
        TextOutput out(file.Descriptor(), utf8);
        out.Write("Gr\xFC\xDF");
        out.Finish();
        EXPECT_EQ(file.Contents(), utf8 ? "Gr\xC3\xBC\xC3\x9F" : "Gr\xFC\xDF");
        EXPECT_EQ(out.Characters(), 4u);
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

}  // namespace
}  // namespace quillor
