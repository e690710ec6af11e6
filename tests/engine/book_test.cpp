#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "book.h"
#include "letters.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// Texts held in memory, taken several at a time, make the book their files'
// readers make: from the lengths of their lines where these meet the line ends
// in the bytes, and from the bytes themselves where they do not.
TEST(Book, HeldTextsMakeTheBookTheirReadersMake)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::uint32_t> pieces;
    };
    const std::uint32_t longest = BaseTextReader::MaxLineLength;
    const std::string full(longest, 'x');
    std::vector<Case> cases = {
        {"lines and empty lines", "eins\r\nzwei\r\n\r\ndrei\r\n", {4, 4, 0, 4}},
        {"a last line without its end", "a\r\nb", {1, 1}},
        {"empty lines only", "\r\n\r\n", {0, 0}},
        {"nothing", "", {}},
        {"a line as long as a piece", "k\r\n" + full + "\r\nEnde\r\n", {1, longest, 4}},
        {"a line of two pieces and one more", full + full + "yz\r\n\r\n", {longest, longest, 2, 0}},
        {"no lengths", "ab\r\ncd\r\n", {}},
        {"too few", "ab\r\ncd\r\n", {2}},
        {"one too many", "ab\r\ncd\r\n", {2, 2, 0}},
        {"too short", "ab\r\ncd\r\n", {1, 1}},
        {"too long", "ab\r\ncd\r\n", {2, 5}},
        {"lone CR and LF", "ab\rcd\ne\r\n", {2, 4}},
        {"a short piece goes on", "abcd\r\n", {2, 2}},
        {"Ctrl-Z", "ab\r\n\x1A" "cd\r\n", {2, 3}},
        {"a full piece, then a lone CR", full + "\rz\r\n", {longest, 1}},
        {"a line end within", "ab\rcd", {5}},
        {"longer than a piece", full + "yz\r\n", {longest + 2}},
    };
    std::vector<std::string> files;
    std::vector<Book::HeldText> held;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.push_back(c.bytes);
        held.push_back({c.bytes, &c.pieces});
        Book alone;
        alone.TakeHeldTexts({{c.bytes, &c.pieces}});
        EXPECT_TRUE(alone.SameTexts(CollectedBook({c.bytes})));
    }
    // All at once, and as bytes alone; each text is said to be read once.
    std::vector<int> read(cases.size(), 0);
    Book all;
    all.TakeHeldTexts(held, [&](std::size_t i) { ++read[i]; });
    EXPECT_TRUE(all.SameTexts(CollectedBook(files)));
    EXPECT_EQ(read, std::vector<int>(cases.size(), 1));
    for (Book::HeldText& h : held) h.pieces = nullptr;
    Book bytes;
    bytes.TakeHeldTexts(held);
    EXPECT_TRUE(bytes.SameTexts(CollectedBook(files)));
}

TEST(Book, HoldsTheNonEmptyLinesJoinedBySpacesAndWhereEachStood)
{
    const Book book = CollectedBook({"ab\r\n\r\ncd\r\n", "", "\r\n\r\n", "x\ry\nz\r\n\r\n\x1A" "ef\r\n"});
    EXPECT_EQ(book.Stream(), "ab cdx y\nz");
    EXPECT_EQ(book.TextCount(), 4);

    const BookText& one = book.Text(1);
    EXPECT_EQ(one.Begin, 0u);
    EXPECT_EQ(one.End, 5u);
    EXPECT_EQ(one.Start, (std::vector<std::uint32_t>{0, 3}));
    EXPECT_EQ(one.Length, (std::vector<std::uint32_t>{2, 2}));
    EXPECT_EQ(one.Raw, (std::vector<std::uint32_t>{0, 2}));
    EXPECT_EQ(one.RawCount, 3u);
    EXPECT_EQ(one.FirstAtOrAfter(1), 1u) << "the empty line is passed over";
    EXPECT_EQ(one.FirstAtOrAfter(3), 2u) << "none left";

    EXPECT_EQ(book.Text(2).RawCount, 0u) << "an empty file has no line at all";
    EXPECT_EQ(book.Text(3).RawCount, 2u);
    EXPECT_EQ(book.Text(3).Lines(), 0u);

    const BookText& four = book.Text(4);
    EXPECT_EQ(four.Raw, (std::vector<std::uint32_t>{0, 1})) << "a lone CR ends a line, a lone LF does not";
    EXPECT_EQ(four.RawCount, 3u) << "nothing behind Ctrl-Z";
}

// The first occurrence at or after a position, as a plain scan finds it: over
// every context length, both case modes, positions at text borders, bytes above
// 127 (ordered as unsigned in the table) and a stretch longer than the scan.
TEST(Book, FinderGivesTheFirstOccurrenceAtOrAfterAPosition)
{
    std::mt19937 rng(5);
    const std::string alphabet = "abAB \xE4\xC4\xFF\x01z";
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        std::string bytes;
        for (int k = 0; k < 1500; ++k) {
            const char c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(rng)];
            bytes += c;
            if (k % 97 == 96) bytes += "\r\n";
        }
        files.push_back(bytes);
    }
    Book book = CollectedBook(files);
    const std::string& s = book.Stream();
    std::string folded(s);
    for (char& c : folded) c = UpperAscii(c);

    for (std::uint32_t n = 1; n <= 11; ++n) {
        for (const bool caseSensitive : {true, false}) {
            const std::string& in = caseSensitive ? s : folded;
            for (int round = 0; round < 60; ++round) {
                const int text = std::uniform_int_distribution<int>(1, 3)(rng);
                const BookText& t = book.Text(text);
                const std::uint32_t x = std::uniform_int_distribution<std::uint32_t>(t.Begin, t.End - 1)(rng);
                // A context that occurs somewhere, often more than the scan's length away.
                const std::uint32_t at = std::uniform_int_distribution<std::uint32_t>(0, s.size() - n)(rng);
                std::string context = s.substr(at, n);
                if (!caseSensitive && round % 2) context[0] = LowerCp1252(context[0]);
                std::string key(context);
                if (!caseSensitive)
                    for (char& c : key) c = UpperAscii(c);

                // The search may be bounded anywhere in the text.
                const std::uint32_t limit =
                    round % 3 == 0 ? t.End : std::uniform_int_distribution<std::uint32_t>(x, t.End)(rng);
                std::uint32_t expected = Book::Finder::None;
                for (std::uint32_t p = x; p + n <= limit; ++p)
                    if (in.compare(p, n, key) == 0) {
                        expected = p;
                        break;
                    }
                // Told where the context stands (or a place where it may not), the
                // finder takes its occurrences from there, or searches.
                const std::uint32_t elsewhere = std::uniform_int_distribution<std::uint32_t>(0, s.size() - 1)(rng);
                for (const std::uint32_t place : {Book::Finder::None, at, elsewhere}) {
                    Book::Finder finder;
                    finder.Reset(book, context, caseSensitive, place);
                    ASSERT_EQ(finder.Next(x, limit), expected) << "n " << n << ", case " << caseSensitive << ", text "
                                                               << text << ", from " << x << " to " << limit
                                                               << ", told " << place;
                }
            }
        }
    }
}

// One occurrence in filler, looked for from every position before it: on the
// way it lies inside the short scan, across its end, and behind it.
TEST(Book, FinderFindsAnOccurrenceWhereverTheScanEnds)
{
    for (std::uint32_t n = 1; n <= 6; ++n) {
        const std::string context = std::string("bcdefg").substr(0, n);
        const std::uint32_t at = 400;
        Book book = CollectedBook({std::string(at, 'a') + context + std::string(50, 'a')});
        const BookText& t = book.Text(1);
        for (const bool caseSensitive : {true, false}) {
            Book::Finder finder;
            finder.Reset(book, context, caseSensitive);
            for (std::uint32_t x = at - 300; x <= at; ++x)
                ASSERT_EQ(finder.Next(x, t.End), at) << "n " << n << ", from " << x;
            EXPECT_EQ(finder.Next(at + 1, t.End), Book::Finder::None);
            EXPECT_EQ(finder.Next(0, at + n - 1), Book::Finder::None) << "it must end by the limit";
        }
    }
}

// A context common enough to be looked for in the text itself, from every
// position of a stretch and up to every limit near its occurrences: each one
// is found when it ends by the limit, and not when it reaches one byte over.
TEST(Book, FinderScansForACommonContextUpToAnyLimit)
{
    std::string text;
    for (int k = 0; k < 40; ++k) text += std::string(97 + k % 7, 'a') + "bcde";
    Book book = CollectedBook({text});
    const std::string& s = book.Stream();
    const BookText& t = book.Text(1);
    for (std::uint32_t n = 1; n <= 4; ++n) {
        const std::string context = std::string("bcde").substr(0, n);
        for (const bool caseSensitive : {true, false}) {
            Book::Finder finder;
            finder.Reset(book, context, caseSensitive);
            for (std::uint32_t x = 0; x < 700; x += 3)
                for (std::uint32_t limit = x; limit <= std::min(t.End, x + 700); ++limit) {
                    const std::size_t p = s.find(context, x);
                    const std::uint32_t expected =
                        p != std::string::npos && p + n <= limit ? static_cast<std::uint32_t>(p) : Book::Finder::None;
                    ASSERT_EQ(finder.Next(x, limit), expected) << "n " << n << ", from " << x << " to " << limit;
                }
        }
    }
}

// Many occurrences, but too far apart on the whole to be looked for in the
// text itself, crowded at a few places and scattered elsewhere: the place
// guessed from their spread is often far off, and the answer is still the
// first one at or after the position, by any limit.
TEST(Book, FinderFindsTheFirstOfManyUnevenlySpreadOccurrences)
{
    std::mt19937 rng(11);
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        std::string bytes(120000, 'a');
        for (char& c : bytes) c = "ab "[rng() % 3];
        const auto put = [&](std::size_t at) { bytes.replace(at, 2, rng() % 2 ? "qz" : "QZ"); };
        for (int k = 0; k < 400; ++k) put(std::uniform_int_distribution<std::size_t>(1000 + 9000 * i, 3000 + 9000 * i)(rng));
        for (int k = 0; k < 150; ++k) put(std::uniform_int_distribution<std::size_t>(0, bytes.size() - 2)(rng));
        for (std::size_t at = 100; at + 2 < bytes.size(); at += 10007) bytes.replace(at, 2, "\r\n");
        files.push_back(bytes);
    }
    Book book = CollectedBook(files);
    const std::string& s = book.Stream();
    for (const bool caseSensitive : {true, false}) {
        Book::Finder finder;
        finder.Reset(book, "qz", caseSensitive);
        for (int round = 0; round < 3000; ++round) {
            const BookText& t = book.Text(1 + round % 3);
            const std::uint32_t x = std::uniform_int_distribution<std::uint32_t>(t.Begin, t.End - 1)(rng);
            const std::uint32_t limit =
                round % 2 ? t.End : std::uniform_int_distribution<std::uint32_t>(x, t.End)(rng);
            std::uint32_t expected = Book::Finder::None;
            for (std::uint32_t p = x; p + 2 <= limit; ++p)
                if (caseSensitive ? s.compare(p, 2, "qz") == 0 : UpperAscii(s[p]) == 'Q' && UpperAscii(s[p + 1]) == 'Z') {
                    expected = p;
                    break;
                }
            ASSERT_EQ(finder.Next(x, limit), expected) << "case " << caseSensitive << ", from " << x << " to " << limit;
        }
    }
}

// The tables that answer where a reader's line and a position's line are
// give what a search of the line lists gives: empty lines, lines shorter and
// longer than a block, and positions on the joining blanks.
TEST(Book, LineTablesAgreeWithTheLineLists)
{
    std::mt19937 rng(8);
    std::vector<std::string> files;
    for (int i = 0; i < 3; ++i) {
        std::string bytes;
        for (int k = 0; k < 400; ++k) {
            const int length = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                                   ? 0
                                   : std::uniform_int_distribution<int>(1, 150)(rng);
            bytes += std::string(static_cast<std::size_t>(length), 'a') + "\r\n";
        }
        files.push_back(bytes);
    }
    const Book book = CollectedBook(files);
    for (int i = 1; i <= book.TextCount(); ++i) {
        const BookText& t = book.Text(i);
        ASSERT_GT(t.Lines(), 100u);
        for (std::uint32_t r = 0; r <= t.RawCount; ++r)
            ASSERT_EQ(t.FirstAtOrAfter(r),
                      static_cast<std::uint32_t>(std::lower_bound(t.Raw.begin(), t.Raw.end(), r) - t.Raw.begin()))
                << "text " << i << ", raw line " << r;
        for (std::uint32_t q = t.Begin; q < t.End; ++q)
            ASSERT_EQ(t.LineAt(q), static_cast<std::uint32_t>(std::upper_bound(t.Start.begin(), t.Start.end(), q) -
                                                                t.Start.begin() - 1))
                << "text " << i << ", position " << q;
    }
}

// A table against a plain stable sort of every position by its context, over
// texts of few distinct bytes, mostly one, so that groups hold far more
// positions than a lookup sorts at once: ordered whole as it is built, and group by group as
// lookups come here and there (with helper threads at it meanwhile, or none),
// then read whole.
TEST(Book, TableOrdersEveryPositionByItsContextThenByPosition)
{
    std::mt19937 rng(11);
    std::vector<std::string> files;
    for (const std::size_t size : {90000u, 3u, 120000u}) {
        std::string bytes;
        for (std::size_t k = 0; k < size; ++k) bytes += "aaaaabA\xE4"[std::uniform_int_distribution<int>(0, 7)(rng)];
        files.push_back(bytes + "\r\n");
    }
    Book book = CollectedBook(files);
    for (std::uint32_t n : {1u, 2u, 3u, 5u, 10u, 11u, 12u}) {
        for (const bool caseSensitive : {true, false}) {
            std::string s = book.Stream();
            if (!caseSensitive)
                for (char& c : s) c = UpperAscii(c);
            std::vector<std::uint32_t> expected;
            for (int i = 1; i <= book.TextCount(); ++i)
                for (std::uint32_t p = book.Text(i).Begin; p + n <= book.Text(i).End; ++p) expected.push_back(p);
            std::stable_sort(expected.begin(), expected.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return s.compare(a, n, s, b, n) < 0; });

            std::vector<BookText> texts;
            for (int i = 1; i <= book.TextCount(); ++i) texts.push_back(book.Text(i));
            const ContextTable whole(book.Stream(), texts, n, caseSensitive);
            const ContextTable byLookups(book.Stream(), texts, n, caseSensitive, {}, 0, 0);
            const ContextTable withHelpers(book.Stream(), texts, n, caseSensitive, {}, 0, 3);
            for (const ContextTable* table : {&whole, &byLookups, &withHelpers}) {
                for (int round = 0; round < 400; ++round) {
                    const std::string key = s.substr(std::uniform_int_distribution<std::size_t>(0, s.size() - n)(rng), n);
                    const auto [first, end] = table->Find(key.data());
                    const auto [lo, hi] = std::equal_range(expected.begin(), expected.end(), key, [&](auto a, auto b) {
                        if constexpr (std::is_same_v<decltype(a), std::string>) return a.compare(0, n, s, b, n) < 0;
                        else return s.compare(a, n, b) < 0;
                    });
                    ASSERT_EQ(std::vector<std::uint32_t>(first, end), std::vector<std::uint32_t>(lo, hi))
                        << "n " << n << ", case " << caseSensitive << ", key " << key;
                    ASSERT_EQ(table->Find(key.data()), std::make_pair(first, end)) << "the same key again";
                }
            }
            for (const ContextTable* table : {&whole, &byLookups, &withHelpers}) {
                const auto all = table->Positions();
                ASSERT_EQ(std::vector<std::uint32_t>(all.begin(), all.end()), expected)
                    << "n " << n << ", case " << caseSensitive;
            }
        }
    }
}

TEST(Book, TheSameTextsKeepTheirTablesAndOthersDropThem)
{
    Book book = CollectedBook({"eins zwei\r\n", "drei\r\n"});
    book.Prepare(2, true);
    EXPECT_TRUE(book.HasTable(2, true));
    EXPECT_FALSE(book.HasTable(2, false));

    EXPECT_TRUE(book.SameTexts(CollectedBook({"eins zwei\r\n", "drei\r\n"})));
    EXPECT_FALSE(book.SameTexts(CollectedBook({"eins\r\nzwei\r\n", "drei\r\n"}))) << "a line break where a space was";
    EXPECT_FALSE(book.SameTexts(CollectedBook({"eins zwei\r\n\r\n", "drei\r\n"}))) << "an empty line more";

    book.TakeTexts(CollectedBook({"vier\r\n", "f\xFCnf\r\n"}));
    EXPECT_FALSE(book.HasTable(2, true));
    EXPECT_EQ(book.Stream(), "vierf\xFCnf");
}

}  // namespace
}  // namespace quillor::testing
