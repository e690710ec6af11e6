/*
 * Feeds BaseTextReader exact bytes and checks the lines, checksums and end it reports, then checks
 * the engine that reads its four texts through such readers. The reader tests write small files
 * and vary block size, line length and byte limit, so that each edge falls inside a read. The
 * library tests open, verify, damage and rotate the four texts, setting and reading the engine's
 * state through Peer. Opens that might hang on a FIFO run beside a watcher thread, so a fault
 * becomes a failed check instead of a stuck test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "basetext.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// Taken from the reader, so the cases built on its edges move along when its sizes change.
constexpr std::size_t ReaderBlock = BaseTextReader::DefaultBufferSize;
constexpr std::size_t Longest = BaseTextReader::MaxLineLength;

// The checksum starts from 0xFFFF, which is therefore also the value of an empty text.
std::uint16_t ChecksumOfBytes(const std::string& s) { return ChecksumUpdate(0xFFFF, s.data(), s.size()); }

// One input and the lines in it before any length limit applies; the test cuts them further with
// Pieces.
struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;         // as the file's line breaks cut it
    std::optional<std::uint16_t> checksum;  // a known value; always also the value of the lines joined
};

// The rules behind the table: a CR ends a line and takes a following LF with it, a lone LF is an
// ordinary character, and Ctrl-Z (0x1A) ends the data wherever it stands. A break at the end opens
// no further line, so "abc\r" is one line, while "abc\r\r\n" is "abc" and an empty one.
std::vector<ReaderCase> ReaderCases()
{
    const std::string a300(300, 'a');
    const std::string before(1000, 'p');
    const std::string across(65000, 'q');     // starts in the first block, ends in the second
    const std::string huge(70000, 'h');       // longer than a whole block and than any line may be
    const std::string longest(Longest, 'l');  // the longest line that comes back whole
    // The LF is then the first byte of the next block. A reader that forgot the CR between two
    // blocks would put that LF at the front of "next".
    const std::string crAtEdge(ReaderBlock - 1, 'c');  // its CR is the block's last byte
    const std::string zAtEdge(ReaderBlock - 1, 'z');
    std::string megabyte(1 << 20, 'm');       // no line break at all, as from an endless source
    // These line feeds, one every 97 bytes, must not end a line: the whole megabyte is one line,
    // returned in pieces.
    for (std::size_t i = 0; i < megabyte.size(); i += 97) megabyte[i] = '\n';
    return {
        {"abc CRLF", "abc\r\n", {"abc"}, 0x14B5},
        {"abc without a final line break", "abc", {"abc"}, 0x14B5},
        {"abc CRLF CRLF", "abc\r\n\r\n", {"abc", ""}, 0x14B5},
        {"abc LF def CRLF", "abc\ndef\r\n", {"abc\ndef"}, std::nullopt},
        {"abc CR def", "abc\rdef", {"abc", "def"}, ChecksumOfBytes("abcdef")},
        {"abc CRLF ctrl-Z xyz", "abc\r\n\x1Axyz\r\n", {"abc"}, 0x14B5},
        {"ctrl-Z inside a line", "ab\x1A" "cd\r\nef", {"ab"}, std::nullopt},
        {"empty file", "", {}, 0xFFFF},
        {"ctrl-Z only", "\x1A", {}, 0xFFFF},
        {"empty lines only", "\r\n\r\n\r\n", {"", "", ""}, 0xFFFF},
        {"empty line first", "\r\nabc", {"", "abc"}, 0x14B5},
        {"abc CR at the end", "abc\r", {"abc"}, 0x14B5},
        {"lone CR then CRLF", "abc\r\r\n", {"abc", ""}, 0x14B5},
        {"leading LF", "\nabc\r\n", {"\nabc"}, std::nullopt},
        {"check value 123456789", "123456789\r\n", {"123456789"}, 0x7584},
        // From state 0xFFFF one byte b gives 0xFF00 + T[b XOR 0xFF]: the table's first entries.
        {"table entry 0", "\xFF", {"\xFF"}, 0xFF00},
        {"table entry 1", "\xFE", {"\xFE"}, 0xFF21},
        {"table entry 2", "\xFD", {"\xFD"}, 0xFF42},
        {"table entry 7", "\xF8", {"\xF8"}, 0xFFE7},
        {"line of 300 characters", a300 + "\r\nx\r\n", {a300, "x"}, std::nullopt},
        {"line across a block boundary", before + "\r\n" + across + "\r\nend", {before, across, "end"}, std::nullopt},
        {"the longest line, then its CR LF", longest + "\r\nx\r\n", {longest, "x"}, std::nullopt},
        {"line longer than a block", huge + "\r\nend\r\n", {huge, "end"}, std::nullopt},
        {"a megabyte without a CR", megabyte, {megabyte}, std::nullopt},
        {"CR ends a block, LF starts the next", crAtEdge + "\r\nnext\r\n", {crAtEdge, "next"}, std::nullopt},
        {"ctrl-Z ends a block", zAtEdge + "\x1A" + "junk\r\n", {zAtEdge}, std::nullopt},
    };
}

// What ReadLine returns: every line cut into pieces of at most `longest` characters.
std::vector<std::string> Pieces(const std::vector<std::string>& lines, std::size_t longest)
{
    // With a limit of 5, "abcdef" gives "abcde" and "f", while "abcde" gives one piece and no
    // empty one after it. The loop tests at its end so that an empty line still gives one empty
    // piece.
    std::vector<std::string> pieces;
    for (const std::string& line : lines) {
        std::size_t at = 0;
        do {
            pieces.push_back(line.substr(at, longest));
            at += longest;
        } while (at < line.size());
    }
    return pieces;
}

class Reader : public EngineTest {};

TEST_F(Reader, SplitsBytesIntoLinesAndChecksumsThem)
{
    struct Sizes {
        std::size_t buffer;
        std::size_t longest;
    };
    // The real sizes, and tiny ones that put a block or a line edge at every byte.
    for (const Sizes sizes : {Sizes{ReaderBlock, Longest}, Sizes{7, 5}, Sizes{1, 1}, Sizes{3, 64}}) {
        for (const ReaderCase& c : ReaderCases()) {
            if (sizes.buffer < 4 && c.bytes.size() > 4096) continue;  // a system call per byte: slow and no wiser
            SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(sizes.buffer) + ", longest line " +
                         std::to_string(sizes.longest));
            // The expected lines depend on the length limit but not on the block size, which must
            // never show in the result.
            const std::vector<std::string> expected = Pieces(c.lines, sizes.longest);
            const std::string path = dir.File("case");
            WriteBytes(path, c.bytes);
            BaseTextReader reader(sizes.buffer, sizes.longest);
            ASSERT_TRUE(reader.Open(path));

            std::vector<std::string> lines;
            while (!reader.AtEnd()) {
                // The loop has just asked the same question; asking again shows that looking for
                // the end swallows no byte.
                ASSERT_FALSE(reader.AtEnd()) << "AtEnd consumes nothing";
                lines.push_back(reader.ReadLine());
                // A reader that never reports its end would otherwise fill memory in this loop.
                ASSERT_LT(lines.size(), expected.size() + 5) << "the reader does not come to its end";
            }
            EXPECT_EQ(lines.size(), expected.size());
            for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
                ASSERT_TRUE(lines[i] == expected[i]) << "line " << i + 1 << " has " << lines[i].size()
                                                     << " characters, expected " << expected[i].size();
            EXPECT_EQ(reader.ReadLine(), "") << "a read at the end gives the empty string";
            EXPECT_TRUE(reader.AtEnd()) << "and stays at the end";

            // The reader is at its end here, for some cases because of a Ctrl-Z, and Rewind has to
            // clear that state too.
            reader.Rewind();
            EXPECT_TRUE(reader.ReadLine() == (expected.empty() ? std::string() : expected[0])) << "after Rewind";

            // The pieces of a long line give the checksum of the whole line.
            std::string joined;
            for (const auto& line : c.lines) joined += line;
            // The checksum covers the characters without their line breaks, hence the lines joined
            // with nothing between them.
            const std::uint16_t sum = TextChecksum(reader);
            EXPECT_EQ(sum, ChecksumOfBytes(joined)) << "the lines written one after another";
            // The comparison above uses ChecksumUpdate on both sides and would miss a fault in it;
            // the constants in the table do not depend on it.
            if (c.checksum) {
                EXPECT_EQ(sum, *c.checksum);
            }
            EXPECT_TRUE(reader.AtEnd()) << "TextChecksum leaves the reader at its end";
            EXPECT_EQ(TextChecksum(reader), sum) << "and rewinds it first";
        }
    }
}

// The first text is one line of seven characters with the LF among them, the second two lines that
// join to the six of "abcdef".
TEST_F(Reader, LineFeedInsideALineEntersTheChecksum)
{
    OpenFixture(1, "abc\ndef\r\n");
    OpenFixture(2, "abc\r\ndef\r\n");
    const std::uint16_t withLf = TextChecksum(Peer(engine).BaseFile(1));
    const std::uint16_t twoLines = TextChecksum(Peer(engine).BaseFile(2));
    EXPECT_NE(withLf, twoLines);
    EXPECT_EQ(twoLines, ChecksumOfBytes("abcdef"));
}

// Unblocks whoever hangs in opening the FIFO at `path` for reading, should that
// take longer than a few seconds, and remembers that it had to.
class FifoRescue {
public:
    explicit FifoRescue(std::string path) : path_(std::move(path)), thread_([this] { Watch(); }) {}
    // The flag is set under the lock, so the watcher cannot miss it between testing the flag and
    // going to sleep. The join then ends the thread before the members it uses are destroyed.
    ~FifoRescue()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Meant to be asked once the open has returned. The watcher sets the flag before it releases
    // the open, so a rescued open is always seen here; the flag is atomic because the thread may
    // still be running.
    bool Needed() const { return needed_; }

private:
    void Watch()
    {
        std::unique_lock lock(mutex_);
        // Gives true as soon as the destructor has set done_, and false only after five seconds
        // without it.
        if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
        needed_ = true;
        // O_NONBLOCK keeps the watcher from hanging too: with no reader waiting, the open of a
        // FIFO fails at once. A regular file at this path keeps its content, since nothing is
        // truncated or written.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);  // succeeds once a reader waits
        if (fd >= 0) ::close(fd);
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> needed_{false};
    // Declared last because members are initialised in this order: the thread starts at once and
    // uses all those above it.
    std::thread thread_;
};

TEST_F(Reader, OpensOnlyRegularFilesAndNeverWaits)
{
    WriteBytes(dir.File("real.bxt"), "eins\r\nzwei\r\n");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("folder"));
    // Links are followed, and what they lead to decides: a regular file opens, while a device, a
    // FIFO or a missing target does not.
    std::filesystem::create_symlink(dir.File("real.bxt"), dir.File("link-to-real"));
    std::filesystem::create_symlink("/dev/zero", dir.File("link-to-zero"));
    std::filesystem::create_symlink(dir.File("fifo"), dir.File("link-to-fifo"));
    std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling"));
    struct Case {
        const char* name;
        bool opens;
    };
    const Case cases[] = {
        {"real.bxt", true},      {"link-to-real", true}, {"nothing-here.bxt", false}, {"fifo", false},
        {"link-to-fifo", false}, {"link-to-zero", false}, {"folder", false},          {"dangling", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseTextReader reader;
        bool opened;
        {
            // A watcher for each case, ended by this block before the results are checked. Only
            // the FIFO and the link to it could keep an open waiting.
            FifoRescue rescue(dir.File("fifo"));
            opened = reader.Open(dir.File(c.name));
            EXPECT_FALSE(rescue.Needed()) << "the open waited for a writer";
        }
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(reader.IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(reader.ReadLine(), "eins");
        }
    }
    // The same device by its own name, without a link in between.
    BaseTextReader device;
    EXPECT_FALSE(device.Open("/dev/zero")) << "an endless source";
}

TEST_F(Reader, ReadsNoFurtherThanItsLimitAndSaysWhetherTheFileGoesOn)
{
    const std::string text = "eins\r\nzwei\r\n";  // 12 bytes
    struct Case {
        const char* name;
        std::string bytes;
        // Counted in bytes of the file, line breaks included: 12 covers both lines, while 7 covers
        // "eins", its CR LF and the 'z'.
        std::uint64_t limit;
        std::vector<std::string> lines;
        // True if data goes on behind the limit. A Ctrl-Z as the next byte means that the text was
        // complete, whatever follows it.
        bool tooLong;
    };
    const Case cases[] = {
        {"ends at the limit", text, 12, {"eins", "zwei"}, false},
        {"one byte more", text + "x", 12, {"eins", "zwei"}, true},
        {"Ctrl-Z right behind the limit ends the data there", text + "\x1A" "garbage", 12, {"eins", "zwei"}, false},
        {"cut inside a line", text, 7, {"eins", "z"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir.File("t.bxt"), c.bytes);
        // With blocks of 5 bytes the limit of 12 falls inside the third block and that of 7 inside
        // the second, so the reader has to stop within a block.
        BaseTextReader reader(5);  // blocks smaller than the text
        ASSERT_TRUE(reader.Open(dir.File("t.bxt")));
        reader.LimitTo(c.limit);
        // The second pass shows that the limit outlives Rewind and that TooLong gives the same
        // answer again.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<std::string> lines;
            while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(reader.TooLong(), c.tooLong);
            reader.Rewind();
        }
    }
}

// Each reader reads at its own position, so a second reader of the same open
// file (the dead-end check's, or an own text's) moves nobody, and needs no /proc.
TEST_F(Reader, ReadersOfOneOpenFileDoNotMoveEachOther)
{
    WriteBytes(dir.File("t.bxt"), "eins\r\nzwei\r\ndrei\r\n");
    // Blocks of 4 bytes cannot hold the 18 bytes of the file, so each reader must go back to it
    // after the other has moved.
    BaseTextReader first(4), second(4);
    ASSERT_TRUE(first.Open(dir.File("t.bxt")));
    EXPECT_EQ(first.ReadLine(), "eins");
    // With the name gone, the second reader cannot open the file by its path and has to share the
    // first one's open file.
    ASSERT_TRUE(std::filesystem::remove(dir.File("t.bxt")));  // the name is gone, the file is not
    ASSERT_TRUE(second.OpenSameFile(first));
    EXPECT_EQ(second.ReadLine(), "eins");
    EXPECT_EQ(second.ReadLine(), "zwei");
    EXPECT_EQ(first.ReadLine(), "zwei");
    second.Close();
    EXPECT_EQ(first.ReadLine(), "drei");
    EXPECT_TRUE(first.AtEnd());

    const int fd = ::open(dir.File("u.bxt").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "vier\r\n", 6), 6);  // its own position is at the end now
    BaseTextReader own;
    // The text must come from the start of the file, although the descriptor's own position is 6.
    ASSERT_TRUE(own.OpenDescriptor(fd));
    EXPECT_EQ(own.ReadLine(), "vier");
    own.Close();
    // On a closed descriptor fcntl gives -1. Getting FD_CLOEXEC also shows that the descriptor's
    // flag was left alone.
    EXPECT_EQ(::fcntl(fd, F_GETFD), FD_CLOEXEC) << "the caller's descriptor stays open";
    ::close(fd);
}

// --- The shipped texts --------------------------------------------------------------

TEST(ShippedTexts, MatchTheBuiltInTableAndCarryAnOpeningNearTheirEnd)
{
    // Texts are numbered from 1, but the table BaseTexts counts from 0, hence the i - 1 here and
    // in the tests below.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(BaseTexts[i - 1].FileName);
        BaseTextReader reader;
        ASSERT_TRUE(reader.Open(DataFile(i)));
        std::vector<std::string> lines;
        while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
        EXPECT_EQ(static_cast<int>(lines.size()), BaseTexts[i - 1].LineCount);
        // The reader is at its end after the loop; TextChecksum rewinds it before it reads.
        EXPECT_EQ(TextChecksum(reader), BaseTexts[i - 1].Checksum);
        ASSERT_GE(BaseTexts[i - 1].LineCount, 21);
        // The opening of a degree 12 run needs a line of 13 characters after any
        // line at which the skip can stop, that is among the last 21 lines.
        bool longEnough = false;
        // For a text of 100 lines k runs from 79 to 99, the last 21 lines. One line that is long
        // enough will do.
        for (std::size_t k = lines.size() - 21; k < lines.size(); ++k) longEnough |= lines[k].size() >= 13;
        EXPECT_TRUE(longEnough);
    }
}

// --- Opening and closing the four texts ------------------------------------------------

class Library : public EngineTest {
protected:
    // A copy of the shipped texts that a test may break.
    void CopyDataTexts()
    {
        for (int i = 1; i <= 4; ++i)
            std::filesystem::copy_file(DataFile(i), dir.File(BaseTexts[i - 1].FileName));
        engine.SetTextFolder(dir.Path());
    }

    // Reads the shipped file through a reader of its own, so the comparison does not move the
    // engine's readers.
    static std::string FirstLine(int i)
    {
        BaseTextReader reader;
        reader.Open(DataFile(i));
        return reader.ReadLine();
    }
};

TEST_F(Library, OpenBaseTextsVerifiesAndRewindsAllFourAndZeroesTheCounters)
{
    engine.SetTextFolder(QUILLOR_DATA_DIR);
    // Values other than zero, so that the reset can be seen. The current and previous text are set
    // as well because opening must leave those two alone.
    Peer(engine).Passes() = {1, 2, 3, 4};
    Peer(engine).Hits() = {5, 6, 7, 8};
    Peer(engine).CurText() = TextNumber(3);
    Peer(engine).PrevText() = TextNumber(2);
    Peer(engine).OpenBaseTexts();
    for (int i = 1; i <= 4; ++i) {
        // Verifying reads each text to its end, so getting the first line here proves the rewind.
        EXPECT_TRUE(Peer(engine).BaseFile(i).IsOpen());
        EXPECT_EQ(Peer(engine).BaseFile(i).ReadLine(), FirstLine(i)) << "text " << i << " is at its first line";
    }
    EXPECT_EQ(Peer(engine).Passes(), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(Peer(engine).Hits(), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(Peer(engine).CurText().Number(), 3);
    EXPECT_EQ(Peer(engine).PrevText().Number(), 2);
    EXPECT_TRUE(host.log.empty()) << "no display and no event turn:\n" << host.LogText();

    Peer(engine).Passes() = {1, 1, 1, 1};
    Peer(engine).Hits() = {2, 2, 2, 2};
    // Closing sets the counters to zero without telling the host.
    Peer(engine).CloseBaseTexts();
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Peer(engine).BaseFile(i).IsOpen());
    EXPECT_EQ(Peer(engine).Passes(), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(Peer(engine).Hits(), (Counters{0, 0, 0, 0}));
    EXPECT_TRUE(host.log.empty()) << "the displays keep the run's counts";
}

TEST_F(Library, BrokenInstallationEndsTheRunBeforeAnythingIsWritten)
{
    const std::string notFound = text::TextsNotFound;
    const std::string changed = text::TextsChanged;
    // Pins the wording and the encoding: \xE4 is the single byte for "ä" in code page 1252.
    EXPECT_EQ(notFound, "Basistexte nicht gefunden.");
    EXPECT_EQ(changed, "Die Basistexte sind ver\xE4ndert worden.");
    enum class Damage { Remove, ChangeAByte, Fifo, LinkToDevice, Folder };
    struct Case {
        const char* name;
        int text;
        Damage damage;
        Installation result;
        std::string message;
        // Texts are opened and verified in turn. If text 3 is missing, 1 and 2 stay open and 4 is
        // not reached; after a wrong checksum none is open.
        std::array<bool, 4> open;  // the readers when the error is reported
    };
    const Case cases[] = {
        {"Btxt3 missing", 3, Damage::Remove, Installation::TextsNotFound, notFound, {true, true, false, false}},
        {"Btxt1 missing", 1, Damage::Remove, Installation::TextsNotFound, notFound, {false, false, false, false}},
        {"Btxt2 changed by one byte", 2, Damage::ChangeAByte, Installation::TextsChanged, changed,
         {false, false, false, false}},
        {"Btxt4 changed by one byte", 4, Damage::ChangeAByte, Installation::TextsChanged, changed,
         {false, false, false, false}},
        {"Btxt2 a FIFO", 2, Damage::Fifo, Installation::TextsNotFound, notFound, {true, false, false, false}},
        {"Btxt1 a link to /dev/null", 1, Damage::LinkToDevice, Installation::TextsNotFound, notFound,
         {false, false, false, false}},
        {"Btxt4 a folder", 4, Damage::Folder, Installation::TextsNotFound, notFound, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        for (int i = 1; i <= 4; ++i)
            std::filesystem::copy_file(DataFile(i), folder.File(BaseTexts[i - 1].FileName));
        const std::string victim = folder.File(BaseTexts[c.text - 1].FileName);
        if (c.damage == Damage::ChangeAByte) {
            std::string bytes = ReadBytes(victim);
            // The first 'e' in the second half becomes an 'f'. Length and line breaks stay the
            // same, so only the checksum can give the change away.
            const std::size_t at = bytes.find('e', bytes.size() / 2);
            ASSERT_NE(at, std::string::npos);
            bytes[at] = 'f';
            WriteBytes(victim, bytes);
        } else {
            // The name must be free before a FIFO, a link or a folder can take the text's place.
            std::filesystem::remove(victim);
        }
        if (c.damage == Damage::Fifo) {
            ASSERT_EQ(::mkfifo(victim.c_str(), 0600), 0);
        }
        // An empty device: read, it would pass for an empty text.
        if (c.damage == Damage::LinkToDevice) std::filesystem::create_symlink("/dev/null", victim);
        if (c.damage == Damage::Folder) std::filesystem::create_directory(victim);
        FakeHost window;
        // Declared after its host and so destroyed before it; the engine never outlives the window
        // it was given.
        Engine run(window);
        window.engine = &run;
        run.FormShow(7);
        run.SetTextFolder(folder.Path());
        // A degree that draws on the texts; degrees 0 and 1 would run without them.
        window.degreeIndex = 3;
        window.memo = "old text";
        Installation result;
        {
            // Watches the damaged file's own path, which in one case is a FIFO that nobody writes
            // to.
            FifoRescue rescue(victim);
            result = run.StartGeneration();
            EXPECT_FALSE(rescue.Needed()) << "the open waited for a writer";
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(InstallationMessage(result), c.message);
        EXPECT_EQ(OpenReaders(run), c.open);
        EXPECT_EQ(run.RunState(), rsRunning) << "the run stops where it found the fault";
        EXPECT_EQ(window.memo, "") << "cleared by BeginRun, then nothing written";
        EXPECT_EQ(window.Count(Call::Insert), 0);
        EXPECT_EQ(window.endMessages, 0);
        if (c.damage == Damage::Remove && c.text == 3) {
            // Texts 1 and 2 were verified and rewound before text 3 was looked for.
            EXPECT_EQ(Peer(run).BaseFile(1).ReadLine(), FirstLine(1));
            EXPECT_EQ(Peer(run).BaseFile(2).ReadLine(), FirstLine(2));
        }
    }
}

// Degree 2 is the lowest that needs the texts; degrees 0 and 1 must run to their end from the same
// empty folder.
TEST_F(Library, TextsOutsideTheTextFolderAreNotFoundButLetterRunsDoNotNeedThem)
{
    engine.SetTextFolder(dir.Path());  // empty
    host.degreeIndex = 2;
    EXPECT_EQ(engine.StartGeneration(), Installation::TextsNotFound);

    FakeHost window;
    // A failed run leaves its engine in rsRunning, so the letter runs get an engine and a host of
    // their own.
    Engine letters(window);
    window.engine = &letters;
    letters.FormShow(7);
    letters.SetTextFolder(dir.Path());
    for (int degree : {0, 1}) {
        window.degreeIndex = degree;
        window.maxLengthText = "20";
        EXPECT_EQ(letters.StartGeneration(), Installation::Intact);
        EXPECT_EQ(window.memo.size(), 20u);
    }
    // One end message for each of the two finished runs.
    EXPECT_EQ(window.endMessages, 2);
}

// A huge file in a text's place is read only as far as the text can reach (its
// lines, each at most the reader's longest): then it is changed, and the memory
// the verification takes stays bounded. The file is sparse, 3 GB of nothing.
TEST_F(Library, AFileLongerThanTheShippedTextCanBeIsReadNoFurther)
{
    for (int i = 1; i <= 4; ++i) std::filesystem::copy_file(DataFile(i), dir.File(BaseTexts[i - 1].FileName));
    const std::string victim = dir.File(BaseTexts[0].FileName);
    // Growing the file keeps the shipped text at its front and adds zero bytes behind it. Only the
    // reading limit keeps the engine from going through all of them.
    std::filesystem::resize_file(victim, 3ull << 30);
    // Both ways of searching must stop at the same bound.
    for (bool lineSearch : {false, true}) {
        SCOPED_TRACE(lineSearch);
        engine.SetTextFolder(dir.Path());
        engine.SetLineSearch(lineSearch);
        host.degreeIndex = 3;
        EXPECT_EQ(engine.StartGeneration(), Installation::TextsChanged);
        const std::uint64_t read = Peer(engine).BaseFile(1).BytesRead();
        // The reader must get as far as the longest text allowed and may pass it by one block at
        // most, as it reads in whole blocks. The fixed bound of 200 MiB below catches a limit that
        // has itself grown too large.
        EXPECT_GE(read, LongestShippedText(TextNumber(1)));
        EXPECT_LE(read, LongestShippedText(TextNumber(1)) + BaseTextReader::DefaultBufferSize);
        EXPECT_LT(read, 200u << 20);
        // The failed run stays in rsRunning; the next round has to start from rsReady.
        Peer(engine).RunState() = rsReady;
    }
    // The texts as shipped pass, read whole.
    std::filesystem::copy_file(DataFile(1), victim, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(Peer(engine).OpenBaseTexts(), Installation::Intact);
}

TEST_F(Library, VerificationLooksAtTheChecksumOnly)
{
    // Texts of a few lines with the right checksums pass, whatever their length.
    using Lines = std::vector<std::string>;
    // The helper puts a line in front of each text that makes its checksum come out right, so the
    // given lines start at the second. The third text has no others and must pass as well.
    WriteVerifiedTexts(dir.Path(), {Lines{"eins"}, Lines{"zwei", "drei"}, Lines{}, Lines{"vier"}});
    engine.SetTextFolder(dir.Path());
    EXPECT_EQ(Peer(engine).OpenBaseTexts(), Installation::Intact);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(Peer(engine).BaseFile(i).IsOpen());
    Peer(engine).BaseFile(2).ReadLine();  // the checksum line
    EXPECT_EQ(Peer(engine).BaseFile(2).ReadLine(), "zwei");
}

// --- Rotation and the end of a text -----------------------------------------------------

TEST_F(Library, RotationNeverReturnsToTheCurrentOrThePreviousText)
{
    for (int cur = 1; cur <= 4; ++cur) {
        // 0 stands for no previous text. That leaves three texts to choose from, any other value
        // two.
        for (int prev = 0; prev <= 4; ++prev) {
            if (prev == cur) continue;
            std::set<int> expected;
            for (int i = 1; i <= 4; ++i)
                if (i != cur && i != prev) expected.insert(i);
            std::map<int, int> seen;
            const int trials = 3000;
            // Each pair has a fixed seed, 23 for text 2 after text 3, so the counts are the same
            // in every run.
            Peer(engine).Rng().SetSeed(static_cast<std::uint32_t>(cur * 10 + prev));
            for (int t = 0; t < trials; ++t) {
                // NextBaseText changes both numbers, so every trial has to start by putting them
                // back.
                Peer(engine).CurText() = TextNumber(cur);
                Peer(engine).PrevText() = TextNumber(prev);
                Peer(engine).NextBaseText();
                EXPECT_EQ(Peer(engine).PrevText().Number(), cur);
                ++seen[Peer(engine).CurText().Number()];
            }
            std::set<int> reached;
            for (const auto& [text, n] : seen) {
                reached.insert(text);
                const double share = static_cast<double>(n) / trials;
                // The share should be 1/2 or 1/3. Over 3000 trials its standard deviation is about
                // 0.009, so 0.05 leaves more than five of them.
                EXPECT_NEAR(share, 1.0 / static_cast<double>(expected.size()), 0.05)
                    << "from " << cur << " after " << prev << " to " << text;
            }
            EXPECT_EQ(reached, expected) << "from " << cur << " after " << prev;
        }
    }
}

TEST_F(Library, AnyThreeConsecutiveTextsDiffer)
{
    Peer(engine).CurText() = TextNumber(2);
    // Starts without a previous text, so the first rotation has three texts to choose from.
    Peer(engine).PrevText() = TextNumber(0);
    std::vector<int> texts{Peer(engine).CurText().Number()};
    for (int i = 0; i < 5000; ++i) {
        Peer(engine).NextBaseText();
        texts.push_back(Peer(engine).CurText().Number());
    }
    for (std::size_t i = 2; i < texts.size(); ++i) {
        ASSERT_NE(texts[i], texts[i - 1]) << "rotation " << i;
        ASSERT_NE(texts[i], texts[i - 2]) << "rotation " << i;
        // Matters for i = 2, where it compares the first two texts; later rounds have made this
        // comparison already.
        ASSERT_NE(texts[i - 1], texts[i - 2]) << "rotation " << i;
    }
}

TEST_F(Library, WrapAtEndCountsAPassRewindsAndRotatesOnlyAtTheEnd)
{
    OpenFixture(1, "eins\r\nzwei\r\n");
    for (int i = 2; i <= 4; ++i) OpenFixture(i, "anders\r\n");
    Peer(engine).CurText() = TextNumber(1);
    Peer(engine).PrevText() = TextNumber(3);
    // Puts text 1 between its two lines: begun, but not at its end.
    Peer(engine).BaseFile(1).ReadLine();
    // A rotation draws a random number and so changes the seed. The same seed later shows that
    // none was drawn.
    const std::uint32_t seed = Peer(engine).Rng().Seed();

    Peer(engine).WrapAtEnd();  // not at the end: nothing happens
    EXPECT_EQ(Peer(engine).CurText().Number(), 1);
    EXPECT_EQ(Peer(engine).PrevText().Number(), 3);
    EXPECT_EQ(Peer(engine).Passes(), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(Peer(engine).Rng().Seed(), seed);
    EXPECT_TRUE(host.log.empty());
    // Proves that the first call did not rewind, and brings the text to its end for the second
    // call.
    EXPECT_EQ(Peer(engine).BaseFile(1).ReadLine(), "zwei");

    Peer(engine).WrapAtEnd();  // at the end now
    EXPECT_EQ(Peer(engine).Passes(), (Counters{1, 0, 0, 0}));
    EXPECT_EQ(host.shownPasses, (Counters{1, 0, 0, 0}));
    EXPECT_EQ(host.Count(Call::Passes), 1);
    EXPECT_EQ(Peer(engine).PrevText().Number(), 1);
    // Text 1 has just ended and 3 came before it, so only 2 and 4 are left. The 1 now stored as
    // previous must not hide the 3 from this choice.
    EXPECT_TRUE(Peer(engine).CurText().Number() == 2 || Peer(engine).CurText().Number() == 4);
    EXPECT_EQ(Peer(engine).BaseFile(1).ReadLine(), "eins") << "the ended text waits at its first line";
}

}  // namespace
}  // namespace quillor::testing
