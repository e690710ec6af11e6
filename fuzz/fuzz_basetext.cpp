// The base-text reader on any bytes, against a plain reading of the line rules.
// Input: one byte for the reader's block size, one for its longest line (both
// small, so that every edge is reached), then the file's contents.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "basetext.h"
#include "check.h"

namespace {

// The lines as the rules cut them: up to CR or the end; an LF right behind the
// CR belongs to the break; Ctrl-Z ends the data; a line longer than `longest`
// comes in pieces of that length.
std::vector<std::string> ExpectedLines(std::string_view data, std::size_t longest)
{
    data = data.substr(0, data.find('\x1A'));
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t cr = data.find('\r', at);
        const std::string_view line = data.substr(at, cr == std::string_view::npos ? std::string_view::npos : cr - at);
        std::size_t piece = 0;
        do {
            lines.emplace_back(line.substr(piece, longest));
            piece += longest;
        } while (piece < line.size());
        if (cr == std::string_view::npos) break;
        at = cr + 1;
        if (at < data.size() && data[at] == '\n') ++at;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::size_t block = 1 + data[0] % 16;
    const std::size_t longest = data[1] == 0 ? quillor::BaseTextReader::MaxLineLength : data[1] % 40 + 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    // The file lives in memory: no disk in the loop.
    const int fd = ::memfd_create("basetext", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));

    quillor::BaseTextReader reader(block, longest);
    FUZZ_CHECK(reader.Open("/proc/self/fd/" + std::to_string(fd)));
    const std::vector<std::string> expected = ExpectedLines(text, longest);
    std::vector<std::string> got;
    std::string line;
    while (!reader.AtEnd()) {
        FUZZ_CHECK(got.size() < expected.size());
        reader.ReadLine(line);
        FUZZ_CHECK(line.size() <= longest);
        got.push_back(line);
    }
    FUZZ_CHECK(got == expected);
    reader.ReadLine(line);
    FUZZ_CHECK(line.empty() && reader.AtEnd());

    reader.Rewind();
    FUZZ_CHECK(reader.ReadLine() == (expected.empty() ? std::string() : expected.front()));

    std::string joined;
    for (const std::string& l : expected) joined += l;
    FUZZ_CHECK(quillor::TextChecksum(reader) == quillor::ChecksumUpdate(0xFFFF, joined.data(), joined.size()));
    FUZZ_CHECK(reader.AtEnd());

    reader.Close();
    ::close(fd);
    return 0;
}
