/*
 * Checks how a user's own texts are turned into Windows-1252 with CR LF line ends, refused with a
 * place, measured, read back, and then generated from by an engine. The first tests work on raw
 * bytes and on small files in a temporary directory, often comparing two routes to the same
 * result: memory against file, many files against one, runs of characters against single ones. The
 * later tests hand converted texts to an engine through UseOwnTexts, seed it, start a run and look
 * at the text and at how the run ended. Sources are mostly given as bytes with hex escapes, so the
 * encoding under test is the one spelled out in the literal.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "book.h"
#include "headlesshost.h"
#include "owntexts.h"
#include "tests/support/EngineFixtures.h"
#include "tests/support/EngineTestPeer.h"

namespace quillor::testing {
namespace {

TEST(OwnTexts, ConvertedToWindows1252WithCrLf)
{
    struct Case {
        const char* name;
        std::string raw;
        std::string bytes;
        int lines;
    };
    // A literal is split after a hex escape wherever a hex digit follows: "\xDFe" would be read as
    // one escape, so it stands as "\xDF" "e". Cases holding zero bytes give their length, since a
    // plain literal would end at the first zero; the UTF-16 LE one is 22 bytes, the mark and ten
    // characters of two bytes each. In the last case DF 93 is well-formed UTF-8 for U+07D3, but
    // Windows-1252 has no such character, so it does not make the text UTF-8 and the later FC is
    // accepted.
    const Case cases[] = {
        {"UTF-8, LF", "Gr\xC3\xBC\xC3\x9F" "e\nzwei\n", "Gr\xFC\xDF" "e\r\nzwei\r\n", 2},
        {"UTF-8 with BOM", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e\n", "Gr\xFC\xDF" "e\r\n", 1},
        {"CR LF and a lone CR", "eins\r\nzwei\rdrei\n", "eins\r\nzwei\r\ndrei\r\n", 3},
        {"empty lines kept", "a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n", 4},
        {"last line without its end", "a\nb", "a\r\nb\r\n", 2},
        {"not UTF-8: read as Windows-1252", "Gr\xFC\xDF" "e \x80\r\n", "Gr\xFC\xDF" "e \x80\r\n", 1},
        {"an overlong form is not UTF-8", "\xC0\xAF\n", "\xC0\xAF\r\n", 1},
        {"tabs become blanks", "a\tb\n", "a b\r\n", 1},
        {"@ is an ordinary character", "mail@home\n", "mail@home\r\n", 1},
        {"typographic characters Windows-1252 has", "\xE2\x80\x9E" "Ja\xE2\x80\x9C\xE2\x80\xA6\n",
         "\x84Ja\x93\x85\r\n", 1},
        {"an empty file", "", "", 0},
        {"UTF-16 LE with its mark", std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0" "e\0\r\0\n\0z\0\x1E\x20\n\0", 22),
         "Gr\xFC\xDF" "e\r\nz\x84\r\n", 2},
        {"UTF-16 BE with its mark, CR ends a line", std::string("\xFE\xFF\0a\0\r\0b\0\t\0\xE4", 12), "a\r\nb \xE4\r\n", 2},
        {"Windows-1252 whose bytes make UTF-8 only for what it lacks", "mu\xDF\x93 \xFC\n", "mu\xDF\x93 \xFC\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnText t;
        std::string error;
        // The refusal argument is left out here: it is optional, and the message alone explains a
        // failure.
        ASSERT_TRUE(ConvertOwnText("t.txt", c.raw, t, error)) << error;
        EXPECT_EQ(t.Bytes, c.bytes);
        EXPECT_EQ(t.LineCount(), c.lines);
        EXPECT_EQ(t.Name, "t.txt");
    }
}

TEST(OwnTexts, CharacterWindows1252LacksIsRefusedWithItsPlace)
{
    using Kind = OwnTextRefusal::Kind;
    // Each case gives the message and the same facts as fields, so that wording and data cannot
    // drift apart.
    struct Case {
        std::string raw;
        std::string error;
        OwnTextRefusal refusal;
    };
    // Lines and columns count from 1, and columns count characters, not bytes: behind a two-byte ä
    // the emoji stands in column 2, and a byte order mark takes no column, so FF behind "ab" is in
    // column 3. A surrogate pair is one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
    // = U+1F600. A high surrogate without its partner, or a single byte left at the end, is
    // refused as NotUtf16 with code point 0.
    const Case cases[] = {
        {"eins\nzw\xE2\x86\x92i\n", "poem.txt:2:3: character U+2192 does not exist in Windows-1252; change it in the text",
         {Kind::Character, 2, 3, 0x2192}},
        {"\xC3\xA4\xF0\x9F\x98\x80\n", "poem.txt:1:2: character U+1F600 does not exist in Windows-1252; change it in the text",
         {Kind::Character, 1, 2, 0x1F600}},
        {"a\r\nb\r\nc\x1A", "poem.txt:3:2: character U+001A (it would end the text there); change it in the text",
         {Kind::Character, 3, 2, 0x1A}},
        {"Gr\xC3\xBC\xC3\x9F" "e\nzwei \xFC drei\n",
         "poem.txt:2:6: byte 0xFC is not UTF-8, though the text is UTF-8 elsewhere; correct it in the text",
         {Kind::NotUtf8, 2, 6, 0xFC}},
        {"\xEF\xBB\xBF" "ab\xFF", "poem.txt:1:3: byte 0xFF is not UTF-8, though the text is UTF-8 elsewhere; correct it in the text",
         {Kind::NotUtf8, 1, 3, 0xFF}},
        {std::string("ab\0cd\n", 6), "poem.txt:1:3: control character U+0000, which no text holds (is it a text file?)",
         {Kind::Control, 1, 3, 0}},
        {"\x7F" "ELF\x02\x01", "poem.txt:1:1: control character U+007F, which no text holds (is it a text file?)",
         {Kind::Control, 1, 1, 0x7F}},
        {"Seite 1\r\n\x0CSeite 2", "poem.txt:2:1: control character U+000C, which no text holds (is it a text file?)",
         {Kind::Control, 2, 1, 0x0C}},
        {"ein \x81 in Windows-1252", "poem.txt:1:5: control character U+0081, which no text holds (is it a text file?)",
         {Kind::Control, 1, 5, 0x81}},
        {std::string("\xFF\xFEx\0\n\0\0\0", 8), "poem.txt:2:1: control character U+0000, which no text holds (is it a text file?)",
         {Kind::Control, 2, 1, 0}},
        {std::string("\xFF\xFEx\0\x00\xD8y\0", 8), "poem.txt:1:2: a broken UTF-16 character; correct it in the text",
         {Kind::NotUtf16, 1, 2, 0}},
        {std::string("\xFE\xFF\0x\0", 5), "poem.txt:1:2: a broken UTF-16 character; correct it in the text", {Kind::NotUtf16, 1, 2, 0}},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6),
         "poem.txt:1:1: character U+1F600 does not exist in Windows-1252; change it in the text",
         {Kind::Character, 1, 1, 0x1F600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        OwnText t;
        std::string error;
        OwnTextRefusal refusal;
        // The text is not looked at after a refusal; what counts is the result, the message and
        // the refusal's four fields.
        EXPECT_FALSE(ConvertOwnText("poem.txt", c.raw, t, error, &refusal));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(refusal.What, c.refusal.What);
        EXPECT_EQ(refusal.Line, c.refusal.Line);
        EXPECT_EQ(refusal.Column, c.refusal.Column);
        EXPECT_EQ(refusal.CodePoint, c.refusal.CodePoint);
    }
}

// A line too long for the readers is cut where they cut it, so that the line
// lengths the opening counts with are the lines the search reads.
TEST(OwnTexts, LongLinesComeInThePiecesTheReadersHandOut)
{
    TempDir dir;
    // The lengths lie on and around multiples of the 65535 characters a reader hands out at most:
    // exactly one piece, one character more, and exactly two pieces (131070), besides lengths in
    // between and beyond.
    for (std::size_t length : {65535u, 65536u, 70000u, 131070u, 200001u}) {
        SCOPED_TRACE(length);
        const std::string raw = "kurz\n" + std::string(length, 'x') + "\nEnde";
        OwnText t;
        std::string error;
        ASSERT_TRUE(ConvertOwnText("t.txt", raw, t, error)) << error;
        // The bytes themselves are not cut: no line end is put into the long line. Only
        // LineLengths counts it in pieces.
        EXPECT_EQ(t.Bytes, "kurz\r\n" + std::string(length, 'x') + "\r\nEnde\r\n");
        // The converted bytes go through a real file, so the expected lengths come from the reader
        // itself and not from a second calculation in the test.
        WriteBytes(dir.File("t.bxt"), t.Bytes);
        BaseTextReader reader;
        ASSERT_TRUE(reader.Open(dir.File("t.bxt")));
        std::vector<std::uint32_t> pieces;
        while (!reader.AtEnd()) pieces.push_back(static_cast<std::uint32_t>(reader.ReadLine().size()));
        EXPECT_EQ(t.LineLengths, pieces);
        // "kurz" and "Ende" make the 2; the rest is the length divided by 65535, rounded up. 65535
        // gives 1 piece and 3 lines, 65536 gives 2 pieces and 4 lines, 200001 gives 4 pieces and 6
        // lines.
        EXPECT_EQ(t.LineCount(), static_cast<int>(2 + (length + 65534) / 65535));
    }
}

// Runs of characters that stand for themselves are taken at once. Whatever
// breaks a run, wherever it stands among the eight bytes taken together and
// against the end of a reader's piece, the text, its refusal and its measure
// are those of a conversion one character at a time.
TEST(OwnTexts, RunsTakenAtOnceGiveWhatCharactersOneByOneGive)
{
    // Besides line ends, blanks and control characters, the list holds characters of two and three
    // bytes, one that Windows-1252 lacks, a lead byte without its continuation, and a valid
    // character followed by a stray byte. Many of these are refused, so refusals are compared as
    // well as results.
    const std::string breakers[] = {
        "\t", "\r", "\n", "\r\n", " ", "  ", "\x7F", "\x80", "\x81", "\x9F", "\xA0", "\xFF", "\xE4", "\x1A",
        std::string(1, '\0'), "\x1F", "\xC3\xA4", "\xE2\x80\x9E", "\xE2\x86\x92", "\xC3", "\xC3\xA4\xFC",
    };
    // The same breaker read in a text that is UTF-8 by its other characters, and in one that is Windows-1252.
    const std::string marks[] = {"", "\xC3\xBC ", "\xFC "};
    // Plain ASCII of 34 characters, so that every split up to 17 leaves characters on both sides
    // of the breaker, apart from the split at 0, where it comes first.
    const std::string line = "Wortreihe ohne Ende, Wort um Wort.";
    std::vector<std::string> raws;
    for (const std::string& mark : marks)
        for (const std::string& breaker : breakers) {
            // Offsets 0 to 17 put the breaker at each place of two groups of eight bytes and into
            // the start of a third. The marks in front, of zero, three and two bytes, shift the
            // whole line against those groups.
            for (std::size_t at = 0; at <= 17; ++at)
                raws.push_back(mark + line.substr(0, at) + breaker + line.substr(at) + "\n" + line);
            // At the end of a reader's piece, and right behind it.
            for (std::size_t at : {OwnTextMaxLine - 9, OwnTextMaxLine - 1, OwnTextMaxLine, OwnTextMaxLine + 1})
                raws.push_back(mark + std::string(at, 'x') + breaker + "ab cd" + std::string(OwnTextMaxLine, 'y') + "\n");
        }
    // The first line is blanks only and longer than three pieces. In the second, "w " and the
    // blanks fill exactly one piece, 2 + (OwnTextMaxLine - 2), so "x y" opens the next; the words
    // and the blank pieces must be measured alike on both routes.
    raws.push_back(std::string(3 * OwnTextMaxLine + 7, ' ') + "\nw " + std::string(OwnTextMaxLine - 2, ' ') + "x y\n");
    for (const std::string& raw : raws) {
        SCOPED_TRACE(raw.substr(0, 60));
        OwnText fast, plain;
        std::string fastError, plainError;
        OwnTextRefusal fastWhy, plainWhy;
        const bool ok = ConvertOwnText("t.txt", raw, fast, fastError, &fastWhy);
        // Agreement comes before success: both conversions must accept or both must refuse. The
        // message and the refusal are compared in either case, the texts only when there is one.
        ASSERT_EQ(ok, ConvertOwnTextByCharacter("t.txt", raw, plain, plainError, &plainWhy));
        EXPECT_EQ(fastError, plainError);
        EXPECT_EQ(fastWhy.What, plainWhy.What);
        EXPECT_EQ(fastWhy.Line, plainWhy.Line);
        EXPECT_EQ(fastWhy.Column, plainWhy.Column);
        EXPECT_EQ(fastWhy.CodePoint, plainWhy.CodePoint);
        if (!ok) continue;
        EXPECT_EQ(fast.Bytes, plain.Bytes);
        EXPECT_EQ(fast.LineLengths, plain.LineLengths);
        for (const OwnText* t : {&fast, &plain}) {
            // The conversion fills in Measure as it goes; measuring the finished text afresh must
            // give the same three values, on the fast route and on the plain one.
            const OwnTextMeasure measure = MeasureOwnText(*t);
            EXPECT_EQ(t->Measure.LongestLine, measure.LongestLine);
            EXPECT_EQ(t->Measure.MostWords, measure.MostWords);
            EXPECT_EQ(t->Measure.Blank, measure.Blank);
        }
    }
}

// A text's bytes as a book holds them, the engine's own texts among them.
Book Held(const std::string& bytes)
{
    Book book;
    BaseTextReader reader;
    reader.OpenMemory(bytes, 1);
    // The number is the one callers ask for afterwards with Text(1); the collector below is given
    // the same.
    book.BeginText(1);
    Book::Collector collect(book, 1);
    // Called for its reading, not for the checksum: it runs through the reader's lines and passes
    // them to the collector, which is how they get into the book.
    TextChecksum(reader, &collect);
    return book;
}

// Own texts are read from memory: line for line as a reader of the same bytes
// in a file reads them, after a rewind and through a second reader alike, as
// bytes and as the lines a book holds.
TEST(OwnTexts, TheReaderOfBytesInMemoryReadsAsTheFileReaderDoes)
{
    TempDir dir;
    // These bytes are not converted first, so they hold what a converted text does not: lone CRs,
    // lone LFs, a 1A in the middle. The 140000 characters exceed two reader pieces (131070) and
    // come in three.
    const std::string cases[] = {
        "eins\r\nzwei\r\n\r\ndrei",      "cr\ronly\rhere\r", "lone\nLF\r\n", "",
        "vor\x1A" "nach\r\n",             std::string(140000, 'x') + "\r\nEnde\r\n",
    };
    const auto lines = [](BaseTextReader& reader) {
        std::vector<std::string> got;
        while (!reader.AtEnd()) got.push_back(reader.ReadLine());
        return got;
    };
    // The lines again after a rewind, and through a reader of the same text.
    const auto readsAsExpected = [&](BaseTextReader& reader, const std::vector<std::string>& expected) {
        // An ASSERT in here leaves only this lambda, not the test; the test goes on with its next
        // statement.
        EXPECT_TRUE(reader.IsOpen());
        EXPECT_EQ(lines(reader), expected);
        // LineNumber counts the lines handed out so far, so at the end it equals the number read,
        // and for empty bytes it is 0.
        EXPECT_EQ(reader.LineNumber(), expected.size());
        reader.Rewind();
        EXPECT_EQ(lines(reader), expected);
        BaseTextReader again;
        ASSERT_TRUE(again.OpenSameFile(reader));
        EXPECT_EQ(lines(again), expected);
        // A reader opened from another one carries the same stamp, which marks the two as reading
        // the same text.
        FileStamp a, b;
        ASSERT_TRUE(reader.Stamp(a));
        ASSERT_TRUE(again.Stamp(b));
        EXPECT_EQ(a, b);
    };
    // Counted up before each use, so each text opened here from memory or from a book gets a
    // number of its own. The stamp depends on it: equal bytes under two numbers must give
    // different stamps, as checked below.
    std::uint64_t identity = 0;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        WriteBytes(dir.File("t.bxt"), bytes);
        BaseTextReader file;
        ASSERT_TRUE(file.Open(dir.File("t.bxt")));
        // The file reader sets the standard. The expected lines are not written out, since the
        // point is that the other readers agree with it, however it cuts or ends a line.
        const std::vector<std::string> expected = lines(file);
        BaseTextReader memory;
        memory.OpenMemory(bytes, ++identity);
        readsAsExpected(memory, expected);
        FileStamp a, b;
        ASSERT_TRUE(memory.Stamp(a));
        BaseTextReader other;
        other.OpenMemory(bytes, ++identity);
        ASSERT_TRUE(other.Stamp(b));
        EXPECT_NE(a, b) << "another text of the same bytes is another text";

        // The lines as the book holds them, read back as the bytes are read.
        const Book book = Held(bytes);
        const BookText& t = book.Text(1);
        BaseTextReader held;
        // The pointers lead into the book's own arrays. The book is declared before the reader and
        // is therefore destroyed after it; keep that order.
        held.OpenLines({book.Stream().data(), t.Start.data(), t.Length.data(), t.Raw.data(), t.Lines(), t.RawCount},
                       ++identity);
        readsAsExpected(held, expected);

        memory.Close();
        EXPECT_FALSE(memory.IsOpen());
    }
}

TEST(OwnTexts, OnlyRegularFilesAreRead)
{
    TempDir dir;
    WriteBytes(dir.File("a.txt"), "Zeile\n");
    // Opening a FIFO for reading in the usual way waits for a writer, and none comes here. A
    // loader that opened it like a file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    OwnText t;
    std::string error;
    EXPECT_TRUE(LoadOwnText(dir.File("a.txt"), t, error)) << error;
    EXPECT_EQ(t.Bytes, "Zeile\r\n");
    EXPECT_FALSE(LoadOwnText(dir.File("fifo.txt"), t, error)) << "a FIFO must not block";
    EXPECT_EQ(error, dir.File("fifo.txt") + ": not a regular file");
    EXPECT_FALSE(LoadOwnText(dir.Path(), t, error));
    EXPECT_FALSE(LoadOwnText(dir.File("missing.txt"), t, error));
    // The message is the path followed by the system's own text for the error, here the one for
    // ENOENT.
    EXPECT_EQ(error, dir.File("missing.txt") + ": No such file or directory");
}

// Several files read at once come back each in its place, as each alone reads;
// the first that fails says why, in its place, whatever the others do.
TEST(OwnTexts, FilesReadAtOnceAsEachAlone)
{
    TempDir dir;
    std::vector<std::string> paths;
    // Files with an odd number are UTF-8 with LF, those with an even one Windows-1252 with CR LF,
    // and each is 30000 characters longer than the one before, up to 240000. Mixed-up results
    // would therefore differ in name, number and length.
    for (int i = 0; i < 9; ++i) {
        paths.push_back(dir.File("t" + std::to_string(i) + ".txt"));
        WriteBytes(paths.back(), "Text " + std::to_string(i) + (i % 2 ? " \xC3\xBC\n" : " \xFC\r\n") +
                                     std::string(static_cast<std::size_t>(i) * 30000, 'x'));
    }
    const OwnTextLoads loads = LoadOwnTexts(paths);
    // Failed is the index of the first file that could not be loaded; the number of files means
    // that none failed. For an empty list that is 0, as the end of the test shows.
    EXPECT_EQ(loads.Failed, paths.size());
    ASSERT_EQ(loads.Texts.size(), paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(i);
        OwnText alone;
        std::string error;
        ASSERT_TRUE(LoadOwnText(paths[i], alone, error));
        EXPECT_EQ(loads.Texts[i].Name, paths[i]);
        EXPECT_EQ(loads.Texts[i].Bytes, alone.Bytes);
        EXPECT_EQ(loads.Texts[i].LineLengths, alone.LineLengths);
    }

    WriteBytes(paths[5], "gut\nund \x01 nicht\n");
    std::vector<std::string> broken = paths;
    broken[7] = dir.File("missing.txt");
    // Repeated because the order in which files read at once are finished can change from run to
    // run; the outcome must not.
    for (int round = 0; round < 20; ++round) {
        const OwnTextLoads some = LoadOwnTexts(broken);
        // Only the texts before the first failure are relied on; nothing is said here about the
        // later ones.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(some.Texts[i].Bytes, loads.Texts[i].Bytes) << i;
        EXPECT_EQ(some.Failed, 5u);
        EXPECT_EQ(some.Error, paths[5] + ":2:5: control character U+0001, which no text holds (is it a text file?)");
        EXPECT_EQ(some.Refusal.What, OwnTextRefusal::Kind::Control);
        EXPECT_EQ(some.Refusal.Line, 2);
    }
    const OwnTextLoads none = LoadOwnTexts({});
    EXPECT_TRUE(none.Texts.empty());
    EXPECT_EQ(none.Failed, 0u);
}

TEST(OwnTexts, TooSmallForADegreeAndTheOpeningsReach)
{
    using Kind = OwnTextShortfall::Kind;
    struct Case {
        const char* name;
        std::string raw;
        int order;
        Kind problem;
        std::uint32_t longest;
        int skipRange;
    };
    // A line must be longer than the degree: 12 characters do not do for degree 12, 13 do.
    // skipRange is the index, from 0, of the last line that is long enough: with "kurz", an empty
    // line and 13 characters it is 2. Blank text is reported as NoText whatever its length, and
    // degree -1 sets no minimum but still wants some text, whereas degrees 0 and 1 accept even an
    // empty one.
    const Case cases[] = {
        {"a long line last", "kurz\n\nzwölf Zeichen\n", 12, Kind::None, 13, 2},
        {"the last long line early", "dreizehn Zeichen\nab\n\nc\n", 12, Kind::None, 16, 0},
        {"a last line as long as the degree", "dreizehn Zeichen\nzwoelf Zeich\n", 12, Kind::None, 16, 0},
        {"too short for the degree", "ab\nabc\n", 3, Kind::LinesTooShort, 3, 0},
        {"long enough", "ab\nabc\n", 2, Kind::None, 3, 1},
        {"no degree: any line", "ab\n", -1, Kind::None, 2, 0},
        {"empty", "", 2, Kind::NoText, 0, 0},
        {"empty lines only", "\n\n", -1, Kind::NoText, 0, 0},
        {"blanks and tabs only", "  \n\t \n\n", 2, Kind::NoText, 2, 0},
        {"degrees 0 and 1 read no text", "", 1, Kind::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnText t;
        std::string error;
        ASSERT_TRUE(ConvertOwnText("t.txt", c.raw, t, error));
        const OwnTextMeasure measure = MeasureOwnText(t);
        EXPECT_EQ(measure.LongestLine, c.longest);
        const OwnTextShortfall shortfall = OwnTextTooSmall(measure, c.order);
        EXPECT_EQ(shortfall.What, c.problem);
        if (c.problem == Kind::LinesTooShort) {
            EXPECT_EQ(shortfall.LongestLine, c.longest);
            // Needed is the degree itself, and the line has to exceed it: for "ab", "abc" and
            // degree 3, both LongestLine and Needed are 3.
            EXPECT_EQ(shortfall.Needed, static_cast<std::uint32_t>(c.order)) << "a line of more than the degree";
        } else if (!shortfall && c.longest > 0) {
            // Asked of a book filled from the same bytes, so the measure taken at conversion and
            // the lines the engine holds are checked against each other. A text without any
            // characters is left out, having no such line.
            EXPECT_EQ(Held(t.Bytes).Text(1).LastLineLongerThan(c.order), c.skipRange);
        }
    }
}

std::vector<OwnText> Own(const std::vector<std::string>& raws)
{
    std::vector<OwnText> texts;
    for (std::size_t i = 0; i < raws.size(); ++i) {
        OwnText t;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // one. The names own1.txt, own2.txt and so on follow the order of the texts, and later
        // tests look for them in the engine's messages.
        EXPECT_TRUE(ConvertOwnText("own" + std::to_string(i + 1) + ".txt", raws[i], t, error)) << error;
        texts.push_back(t);
    }
    return texts;
}

// Use comes before Run: the first gives the engine its texts, the second seeds it, sets degree and
// length on the host and starts. Use may be called again to replace the texts. An ASSERT failing
// inside either returns from the helper only. A length of n yields at most n - 1 characters.
class OwnTextRun : public EngineTest {
protected:
    void Use(const std::vector<std::string>& raws)
    {
        std::string error;
        ASSERT_TRUE(engine.UseOwnTexts(Own(raws), error)) << error;
    }
    void Run(int degree, int length, std::uint32_t seed)
    {
        engine.FormShow(seed);
        host.degreeIndex = degree;
        host.maxLengthText = std::to_string(length);
        ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
    }
};

// The rotation over k texts: with three or more each next text differs from the
// current and the previous one, two alternate, one stays without a draw; four
// own texts are drawn exactly like the four shipped ones.
TEST_F(OwnTextRun, RotationByTheNumberOfTexts)
{
    // A second engine that is not given own texts and so keeps the four shipped ones; it is
    // stepped only for k = 4.
    FakeHost shippedHost;
    Engine shipped(shippedHost);
    for (std::size_t k : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(std::to_string(k) + " texts");
        // The texts are all alike, as the rotation goes by their number and not by their content.
        Use(std::vector<std::string>(k, "eine Zeile\n"));
        EXPECT_EQ(Peer(engine).TextCount(), k);
        auto p = Peer(engine);
        // Both engines start from the same seed, at text 1 and without a previous text, so equal
        // draws must give equal steps.
        p.Rng().SetSeed(99);
        p.CurText() = TextNumber(1);
        p.PrevText() = TextNumber();
        auto q = Peer(shipped);
        q.Rng().SetSeed(99);
        q.CurText() = TextNumber(1);
        q.PrevText() = TextNumber();
        // Texts are numbered from 1; element 0 stays unused.
        std::vector<int> seen(k + 1, 0);
        for (int step = 0; step < 200; ++step) {
            // Copies, taken before the step: CurText gives access to the engine's own value, which
            // NextBaseText changes.
            const TextNumber cur = Peer(engine).CurText(), prev = Peer(engine).PrevText();
            p.NextBaseText();
            ++seen[Peer(engine).CurText().Number()];
            if (k == 1) {
                EXPECT_EQ(Peer(engine).CurText(), TextNumber(1));
                continue;
            }
            EXPECT_NE(Peer(engine).CurText(), cur);
            if (k >= 3) {
                EXPECT_NE(Peer(engine).CurText(), prev);
            }
            if (k == 4) {
                q.NextBaseText();
                EXPECT_EQ(Peer(engine).CurText(), Peer(shipped).CurText());
                // Equal seeds after each step show that both engines also drew equally often, not
                // merely that they reached the same text.
                EXPECT_EQ(Peer(engine).Rng().Seed(), Peer(shipped).Rng().Seed());
            }
        }
        if (k == 1) {
            EXPECT_EQ(Peer(engine).Rng().Seed(), 99u) << "one text: no draw";
        }
        for (std::size_t i = 1; i <= k; ++i) EXPECT_GT(seen[i], 0) << "text " << i << " is visited";
    }
}

TEST_F(OwnTextRun, AtSignInAnOwnTextIsGenerated)
{
    Use({"post@haus post@haus\n", "an post@haus\n"});
    Run(3, 40, 5);
    EXPECT_NE(host.memo.find('@'), std::string::npos) << host.memo;
    // The length of 40 gives 39 characters. The string searched in the loop below is a set, not a
    // word: the letters of both texts, the @ and the blank.
    EXPECT_EQ(host.memo.size(), 39u);
    // Behind the capitalised opening, only the texts' own characters.
    for (std::size_t i = 1; i < host.memo.size(); ++i)
        EXPECT_NE(std::string("post@haun ").find(host.memo[i]), std::string::npos) << host.memo;
}

// One text whose only line is searched alone: nothing follows its end.
TEST_F(OwnTextRun, DeadEndInAnOwnTextEndsTheRun)
{
    Use({"abcdefg\n\n"});
    Run(3, 300, 7);
    // The run stops after 7 characters of the 299 it could have had: behind the g comes the empty
    // line, which offers nothing to go on with.
    EXPECT_EQ(host.memo, "Abcdefg");
    EXPECT_TRUE(engine.EndedAtDeadEnd());
    EXPECT_EQ(host.endMessages, 1);
    EXPECT_EQ(host.shownPasses.size(), 1u) << "one counter for one text";
}

// Without the empty line the text joins itself, and the run goes round it.
TEST_F(OwnTextRun, OneTextWithoutItsLastEmptyLineFollowsItself)
{
    Use({"abcdefg\n"});
    Run(3, 30, 7);
    // Here the end of the line counts as a blank and the line begins again: three rounds of 8
    // characters are 24, and 5 more make the 29 that a length of 30 allows.
    EXPECT_EQ(host.memo, "Abcdefg abcdefg abcdefg abcde");
    EXPECT_FALSE(engine.EndedAtDeadEnd());
}

// A short poem and a long text (the first shipped text), in sets of one to three.
const std::string Poem =
    "Der Wind weht \xFC" "ber das Land,\n"
    "der Regen f\xE4llt auf den Sand,\n"
    "der Abend kommt und der Tag vergeht,\n"
    "der Mond am hellen Himmel steht.\n"
    "Der Wind, der Regen und der Mond,\n"
    "der Abend, der im Lande wohnt.\n";

std::string OwnRunText(const std::vector<OwnText>& texts, int degree, std::uint32_t seed, bool lineSearch)
{
    // Host and engine are new for each call, so no run can inherit texts, seed or position from an
    // earlier one, and two calls with the same arguments can be compared.
    HeadlessHost host({degree, "3000", true, false});
    Engine engine(host);
    std::string error;
    EXPECT_TRUE(engine.UseOwnTexts(texts, error)) << error;
    engine.SetLineSearch(lineSearch);
    engine.FormShow(seed);
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    return host.Text();
}

// The place in the text's last 1000 characters where a stretch of 40 stands
// twice in a row, or npos.
std::size_t RepeatedStretch(const std::string& text)
{
    // The first test keeps the unsigned subtraction from wrapping for short texts; i + 80 keeps
    // both stretches inside the text, so one of under 80 characters gives npos. For 2999
    // characters the places 1999 to 2919 are tried. A loop of 8 or 20 characters is found too,
    // because 40 is a multiple of it.
    for (std::size_t i = text.size() < 1000 ? 0 : text.size() - 1000; i + 80 <= text.size(); ++i)
        if (text.compare(i, 40, text, i + 40, 40) == 0) return i;
    return std::string::npos;
}

// Fewer than four texts leave the rotation little or no choice; each search
// opening its text at a random line keeps the run from going round one stretch.
TEST(OwnTextsFew, OneToThreeTextsGiveVariedText)
{
    std::string error;
    std::vector<OwnText> poem(1), long1(1);
    ASSERT_TRUE(ConvertOwnText("gedicht.txt", Poem, poem[0], error)) << error;
    ASSERT_TRUE(ConvertOwnText("text1.txt", ReadBytes(DataFile(1)), long1[0], error)) << error;
    // The poem given twice counts as two texts, numbers 1 and 3. With three texts the next must
    // differ from the current and the previous one, which leaves a single choice once two have
    // been used; the variety has to come from where each search opens its text.
    const std::vector<std::pair<const char*, std::vector<OwnText>>> sets = {
        {"the poem", poem},
        {"the long text", long1},
        {"poem and long text", {poem[0], long1[0]}},
        {"poem, long text, poem", {poem[0], long1[0], poem[0]}},
    };
    for (const auto& [name, texts] : sets) {
        // Four sets by seven degrees by three seeds, with two further runs for the first seed of
        // each: 140 runs of 2999 characters.
        for (int degree = 2; degree <= 8; ++degree) {
            SCOPED_TRACE(std::string(name) + ", degree " + std::to_string(degree));
            std::string first;
            for (const std::uint32_t seed : {11u, 22u, 33u}) {
                const std::string text = OwnRunText(texts, degree, seed, false);
                EXPECT_EQ(text.size(), 2999u) << "seed " << seed;
                const std::size_t at = RepeatedStretch(text);
                EXPECT_EQ(at, std::string::npos)
                    << "seed " << seed << ": '" << text.substr(at == std::string::npos ? 0 : at, 80) << "'";
                // The first seed's text is the yardstick: made again it must be identical, and
                // with the line search too, while seeds 22 and 33 must each differ from it.
                if (first.empty()) {
                    first = text;
                    EXPECT_EQ(OwnRunText(texts, degree, seed, false), text) << "one seed, one text";
                    EXPECT_EQ(OwnRunText(texts, degree, seed, true), text) << "the line search alike";
                } else {
                    EXPECT_NE(text, first) << "seed " << seed;
                }
            }
        }
    }
}

// A phrase twice in one window, and nowhere else: every search finds the same
// first occurrence, so the text can only repeat from there. The run ends as at
// a dead end, naming the place; in two lines the phrase leaves a choice.
TEST_F(OwnTextRun, PhraseTwiceInOneWindowEndsTheRunAsACircle)
{
    host.maxPassDisplays = 1'000'000;  // short texts, read round at every character
    for (const bool lineSearch : {false, true}) {
        SCOPED_TRACE(lineSearch ? "line search" : "index");
        engine.SetLineSearch(lineSearch);
        // Set anew in each round, because the end of the loop body leaves the engine with the
        // two-line text.
        Use({"Am Abend war es still im Haus.\nEr sagte es kurz, kurz, kurz, und dann ging er.\n"});
        for (const std::uint32_t seed : {1u, 4u}) {
            Run(12, 3000, seed);
            // For degree 12 the search goes by the last 11 characters. " kurz, kurz" is met after
            // the second "kurz" and again, 6 characters on, after the third; the search would find
            // the first place once more and add another ", kurz" for ever. The run therefore stops
            // at the third, and the 28 characters are 11 for "Er sagte es", twice 6 and 5.
            EXPECT_EQ(host.memo.substr(host.memo.size() - 28), "Er sagte es kurz, kurz, kurz") << host.memo;
            ASSERT_TRUE(engine.EndedInCircle());
            EXPECT_EQ(engine.EndedInCircle()->Context, " kurz, kurz");
            EXPECT_EQ(engine.EndedInCircle()->Text, TextNumber(1));
            EXPECT_EQ(engine.EndedInCircle()->Line, 2u);
            // The message is in Windows-1252 like the texts: 84 and 93 are its opening and closing
            // German quotation marks.
            EXPECT_EQ(engine.CircleMessage(),
                      "\x84 kurz, kurz\x93 steht nur in Zeile 2 von own1.txt; von hier an wiederholt sich der Text.");
            EXPECT_FALSE(engine.EndedAtDeadEnd());
            EXPECT_EQ(host.windowCaption, text::CaptionEnded);
        }
        Use({"Er sagte es kurz, kurz, kurz, und dann ging er.\nSie sagte es kurz, kurz, kurz, und blieb.\n"});
        Run(12, 3000, 1);
        // The phrase now stands in two lines, so a search can land in either and get away through
        // ", und"; the run reaches its full length.
        EXPECT_EQ(host.memo.size(), 2999u);
        EXPECT_FALSE(engine.EndedInCircle());
    }
}

TEST_F(OwnTextRun, ShippedTextsAgainAfterOwnOnes)
{
    Use({"eins zwei drei\n", "vier fünf\n"});
    EXPECT_TRUE(engine.OwnTextsInUse());
    // Names follow the set in use. Text 3, asked for below, exists only once the four shipped
    // texts are back, as just two own ones were given.
    EXPECT_EQ(engine.TextName(TextNumber(2)), "own2.txt");
    engine.UseShippedTexts();
    EXPECT_FALSE(engine.OwnTextsInUse());
    EXPECT_EQ(Peer(engine).TextCount(), 4u);
    EXPECT_EQ(engine.TextName(TextNumber(3)), "Btxt3.bxt");
}

}  // namespace
}  // namespace quillor::testing
