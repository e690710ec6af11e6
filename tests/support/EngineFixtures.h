// Helpers of the engine tests: steering the random generator, fixture files,
// base texts that pass the verification, and the engine with its fake window.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basetext.h"
#include "book.h"
#include "engine.h"
#include "tests/support/EngineTestPeer.h"
#include "tests/support/FakeHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/VerifiedLines.h"

namespace quillor {
// gtest prints a text number as the design writes it.
inline void PrintTo(TextNumber text, std::ostream* out) { *out << "text " << text.Number(); }
}  // namespace quillor

namespace quillor::testing {

// --- The random generator ---------------------------------------------------------

inline constexpr std::uint32_t LcgFactor = 134775813u;
inline constexpr std::uint32_t LcgFactorInverse = 3645876429u;  // LcgFactor * this = 1 mod 2^32

// The seed from which the next draw advances the generator to `next`.
constexpr std::uint32_t SeedBefore(std::uint32_t next) { return (next - 1u) * LcgFactorInverse; }

// A seed whose next integer draw below n is k.
inline std::uint32_t SeedForInt(std::uint32_t n, std::uint32_t k)
{
    const std::uint64_t next = ((static_cast<std::uint64_t>(k) << 32) + n - 1) / n;  // ceil(k * 2^32 / n)
    return SeedBefore(static_cast<std::uint32_t>(next));
}

// A seed whose next real draw is r, or the closest value above r the generator can give.
inline std::uint32_t SeedForReal(double r)
{
    return SeedBefore(static_cast<std::uint32_t>(std::ceil(r * 4294967296.0)));
}

// The number of lines the opening of a context run skips, for a run whose
// generator starts from `seed`: the first draw picks the text, the second the skip.
inline int OpeningSkip(std::uint32_t seed, int* text = nullptr)
{
    Random rng(seed);
    const int cur = rng.Uniform(1, 4);
    if (text) *text = cur;
    return rng.Uniform(0, BaseTexts[cur - 1].LineCount - 21);
}

// A seed from which a context run opens with line `skip` + 1 of whichever text
// its first draw picks (the opening skips `skip` lines).
inline std::uint32_t SeedForOpeningSkip(int skip)
{
    for (std::uint32_t seed = 1;; ++seed)
        if (OpeningSkip(seed) == skip) return seed;
}

// --- Files ------------------------------------------------------------------------------

using test::TempDir;
using test::VerifiedLines;

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The texts as the reader hands them out, collected into a book.
inline Book CollectedBook(const std::vector<std::string>& files)
{
    TempDir dir;
    Book book;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = dir.File("t" + std::to_string(i));
        WriteBytes(path, files[i]);
        BaseTextReader reader;
        EXPECT_TRUE(reader.Open(path));
        const int text = static_cast<int>(i) + 1;
        book.BeginText(text);
        Book::Collector collect(book, text);
        TextChecksum(reader, &collect);
    }
    return book;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string DataFile(int i) { return std::string(QUILLOR_DATA_DIR) + "/" + BaseTexts[i - 1].FileName; }

inline std::string CrLfLines(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& line : lines) s += line + "\r\n";
    return s;
}

// `count` lines made by repeating `pattern`.
inline std::vector<std::string> Cycle(const std::vector<std::string>& pattern, std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) lines.push_back(pattern[i % pattern.size()]);
    return lines;
}

// Writes Btxt1..4.bxt into `dir` from the given lines, each text behind its
// line of five capitals (VerifiedLines): whole runs can then be made on texts
// small enough to reason about.
inline void WriteVerifiedTexts(const std::string& dir, const std::array<std::vector<std::string>, 4>& texts)
{
    for (int i = 1; i <= 4; ++i) {
        const std::vector<std::string> lines = VerifiedLines(i, texts[i - 1]);
        ASSERT_FALSE(lines.empty()) << "no checksum line found for text " << i;
        const std::string path = dir + "/" + BaseTexts[i - 1].FileName;
        WriteBytes(path, CrLfLines(lines));
        BaseTextReader reader;
        ASSERT_TRUE(reader.Open(path));
        ASSERT_EQ(TextChecksum(reader), BaseTexts[i - 1].Checksum) << "text " << i;
    }
}

// Which of the engine's four readers are open.
inline std::array<bool, 4> OpenReaders(Engine& engine)
{
    std::array<bool, 4> open{};
    for (TextNumber text : AllTexts) open[text.Index()] = Peer(engine).BaseFile(text).IsOpen();
    return open;
}

// --- The engine with its window --------------------------------------------------

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        host.engine = &engine;
        engine.FormShow(12345);
    }

    // Opens reader i on a fixture file holding `bytes`.
    void OpenFixture(int i, const std::string& bytes)
    {
        const std::string path = dir.File("fixture" + std::to_string(i));
        WriteBytes(path, bytes);
        ASSERT_TRUE(Peer(engine).BaseFile(i).Open(path));
    }

    TempDir dir;
    FakeHost host;
    Engine engine{host};
};

}  // namespace quillor::testing
