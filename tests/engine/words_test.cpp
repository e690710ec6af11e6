// Word degrees: words, the search over them, and whole runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/support/EngineFixtures.h"
#include "words.h"

namespace quillor::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(Words, ARunOfNonBlankCharactersIsAWordPunctuationIncluded)
{
    const struct {
        std::string line;
        Words words;
        std::string joined;
    } cases[] = {
        {"Haus, und Haus.", {"Haus,", "und", "Haus."}, "Haus, und Haus."},
        {"  zwei   Blanks  ", {"zwei", "Blanks"}, "zwei Blanks"},
        {"", {}, ""},
        {"    ", {}, ""},
        {"\xC4pfel \x84so\x93", {"\xC4pfel", "\x84so\x93"}, "\xC4pfel \x84so\x93"},
        {"a\nb c", {"a\nb", "c"}, "a\nb c"},  // a lone LF is a character of its line
    };
    for (const auto& c : cases) {
        Words got;
        SplitWords(c.line, got);
        EXPECT_EQ(got, c.words) << c.line;
        EXPECT_EQ(CountWords(c.line), c.words.size()) << c.line;
        EXPECT_EQ(JoinWords(got), c.joined);
    }
    EXPECT_EQ(JoinWords({"a", "b", "c", "d"}, 1, 2), "b c");
}

TEST(Words, OnlyTheFirstOccurrenceCountsAndAWordMustFollowIt)
{
    const Words window = {"in", "der", "Stadt", "wohnen", "der", "Stadt", "Leute"};
    const struct {
        Words context;
        bool caseSensitive;
        std::size_t at;
    } cases[] = {
        {{"der", "Stadt"}, true, 1},
        {{"Stadt", "Leute"}, true, std::string::npos},  // the window's last word has nothing behind it
        {{"Leute"}, true, std::string::npos},
        {{"DER", "stadt"}, true, std::string::npos},
        {{"DER", "stadt"}, false, 1},
        {{"wohnen"}, true, 3},
        {{}, true, std::string::npos},  // an empty context occurs nowhere
    };
    for (const auto& c : cases) EXPECT_EQ(MatchWords(window, c.context, c.caseSensitive), c.at) << JoinWords(c.context);
    // The first occurrence decides, even when a later one has a word after it.
    EXPECT_EQ(MatchWords({"x", "a", "b", "a", "b"}, {"b"}, true), 2u);
    EXPECT_EQ(MatchWords({"x", "b", "a", "b"}, {"a", "b"}, true), std::string::npos);
    // Only a to z are folded: umlauts keep their case, punctuation stays part of the word.
    EXPECT_FALSE(SameWord("\xC4pfel", "\xE4pfel", false));
    EXPECT_TRUE(SameWord("haus,", "HAUS,", false));
    EXPECT_FALSE(SameWord("Haus", "Haus,", false));
}

// The most words in a line of an own text, as CountWords counts each line:
// lines of every length around eight bytes, blanks in runs, at either end or none.
TEST(Words, AnOwnTextsMostWordsInALineAreCountWordsAtItsLongestLine)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 300; ++round) {
        std::string raw;
        std::size_t most = 0;
        const int lines = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int l = 0; l < lines; ++l) {
            std::string line;
            const int length = std::uniform_int_distribution<int>(0, 40)(rng);
            for (int k = 0; k < length; ++k) line += " ax\xE4"[std::uniform_int_distribution<int>(0, 3)(rng)];
            most = std::max(most, CountWords(line));
            raw += line + "\n";
        }
        OwnText text;
        std::string error;
        ASSERT_TRUE(ConvertOwnText("t", raw, text, error)) << error;
        ASSERT_EQ(MeasureOwnText(text).MostWords, most) << raw;
    }
}

TEST(Words, AnOwnTextServesAWordDegreeWithALineOfMoreWordsThanTheDegree)
{
    OwnText text;
    std::string error;
    ASSERT_TRUE(ConvertOwnText("t", "eins zwei\n\n  drei vier  f\xFCnf \n", text, error)) << error;
    const OwnTextMeasure measure = MeasureOwnText(text);
    EXPECT_EQ(measure.MostWords, 3u);
    EXPECT_FALSE(OwnTextTooSmall(measure, WordOrder(1)));
    EXPECT_FALSE(OwnTextTooSmall(measure, WordOrder(2)));
    const OwnTextShortfall three = OwnTextTooSmall(measure, WordOrder(3));
    EXPECT_EQ(three.What, OwnTextShortfall::Kind::TooFewWords);
    EXPECT_EQ(three.MostWords, 3u);
    EXPECT_EQ(three.Needed, 3u) << "a line of more than three words";
    ASSERT_TRUE(ConvertOwnText("t", "  \n\n", text, error)) << error;
    EXPECT_EQ(OwnTextTooSmall(MeasureOwnText(text), WordOrder(1)).What, OwnTextShortfall::Kind::NoText);
}

// --- The search -------------------------------------------------------------------------

// Four texts read by hand: text 1 holds the lines given, the others nothing
// of the contexts asked for.
class WordSearch {
public:
    WordSearch(const Lines& text1, bool index)
    {
        window.engine = &engine;
        window.maxTurns = 100'000;
        for (int i = 1; i <= 4; ++i) {
            const std::string path = dir.File("t" + std::to_string(i));
            WriteBytes(path, CrLfLines(i == 1 ? text1 : Lines{"nichts davon hier"}));
            EXPECT_TRUE(Peer(engine).BaseFile(i).Open(path));
        }
        if (index) Peer(engine).LoadBook();
    }

    // One search that rotates from text `from` (with `prev` before it) into text 1.
    std::string Find(const Words& context, bool caseSensitive = true, int from = 4, int prev = 0)
    {
        Peer(engine).RunState() = rsRunning;
        Peer(engine).CurText() = TextNumber(from);
        Peer(engine).PrevText() = TextNumber(prev);
        Peer(engine).Rng().SetSeed(SeedForInt(4, 0));
        window.caseSensitive = caseSensitive;
        const std::optional<std::string> word = Peer(engine).FindNextWord(context);
        EXPECT_TRUE(word) << JoinWords(context);
        return word.value_or("");
    }

    TempDir dir;
    FakeHost window;
    Engine engine{window};
};

// The texts as the reader hands them out, collected into a book and numbered in words.
void CollectWords(const std::vector<std::string>& files, Book& book, WordBook& words)
{
    book = CollectedBook(files);
    words.Build(book);
}

// Lines of words drawn mostly from a few, one of them most of all, so that the
// ranges of the index hold many positions, and else from `rare` more (a thousand:
// their numbers take two bytes); empty lines and lines of blanks between them.
std::string SkewedLines(std::mt19937& rng, std::size_t lines, int mostPercent, int rare = 1000)
{
    const std::vector<std::string> few = {"und", "Und", "UND", "Haus,", "haus,", "ging", "die", "Die"};
    std::string bytes;
    for (std::size_t k = 0; k < lines; ++k) {
        const int words = std::uniform_int_distribution<int>(-2, 12)(rng);
        if (words == -1) bytes += "   ";
        for (int w = 0; w < words; ++w) {
            const int draw = std::uniform_int_distribution<int>(0, 99)(rng);
            bytes += (w > 0 ? " " : "") +
                     (draw < mostPercent ? std::string("der")
                      : draw < (mostPercent + 100) / 2
                          ? few[std::uniform_int_distribution<std::size_t>(0, few.size() - 1)(rng)]
                          : "w" + std::to_string(std::uniform_int_distribution<int>(0, rare - 1)(rng)));
        }
        bytes += "\r\n";
    }
    return bytes;
}

// Against the stream itself: the first occurrence of a context at or behind a
// position, and the line that holds a position or follows a reader, by the
// tables against the searches they replace.
TEST(WordIndex, FindsTheFirstOccurrenceAndTheLinesAsTheStreamHasThem)
{
    std::mt19937 rng(25);
    Book book;
    WordBook words;
    CollectWords({SkewedLines(rng, 3000, 40), SkewedLines(rng, 2, 40), "", SkewedLines(rng, 5000, 70)}, book, words);
    for (std::uint32_t m = 1; m <= 3; ++m) {
        for (const bool caseSensitive : {true, false}) {
            SCOPED_TRACE("m " + std::to_string(m) + ", case " + std::to_string(caseSensitive));
            const std::vector<std::uint32_t>& s = words.Stream(caseSensitive);
            for (int i = 1; i <= words.TextCount(); ++i) {
                const BookText& t = words.Lines(m, i);
                for (int round = 0; round < 300 && t.End - t.Begin >= m; ++round) {
                    const auto at = [&] { return std::uniform_int_distribution<std::uint32_t>(t.Begin, t.End - m)(rng); };
                    const std::uint32_t from = at();
                    const std::vector<std::uint32_t> key(s.begin() + from, s.begin() + from + m);
                    WordBook::Finder finder;
                    finder.Reset(words, key, caseSensitive);
                    const std::uint32_t x = at();
                    std::uint32_t expected = WordBook::Finder::None;
                    for (std::uint32_t p = x; p + m <= t.End; ++p)
                        if (std::equal(key.begin(), key.end(), s.begin() + p)) {
                            expected = p;
                            break;
                        }
                    ASSERT_EQ(finder.Next(x, t.End), expected) << "text " << i << ", from " << x;
                }
                BookText searched = t;  // without its tables it searches
                searched.Before.clear();
                searched.BlockLine.clear();
                ASSERT_EQ(t.Before.size(), t.RawCount) << "text " << i;
                for (std::uint32_t r = 0; r <= t.RawCount; ++r)
                    ASSERT_EQ(t.FirstAtOrAfter(r), searched.FirstAtOrAfter(r)) << "text " << i << ", raw line " << r;
                if (t.Lines() > 0) {
                    ASSERT_FALSE(t.BlockLine.empty()) << "text " << i;
                }
                for (std::uint32_t q = t.Begin; q < t.End; ++q)
                    ASSERT_EQ(t.LineAt(q), searched.LineAt(q)) << "text " << i << ", position " << q;
            }
        }
    }
}

// Contexts of a text's own common word and a rarer one, asked for from random
// places (mostly found far off, through the table), against the stream.
void FirstOccurrencesOfTwoWords(WordBook& words, std::mt19937& rng)
{
    const std::vector<std::uint32_t>& s = words.Stream(true);
    const BookText& t = words.Text(1);
    for (std::uint32_t m = 2; m <= 3; ++m) {
        for (int round = 0; round < 200; ++round) {
            const std::uint32_t x = std::uniform_int_distribution<std::uint32_t>(t.Begin, t.End - m)(rng);
            // A context of the common word and a rare one, mostly found far from where it is asked for.
            std::vector<std::uint32_t> key(m, s[x]);
            while (key.back() == s[x]) key.back() = s[std::uniform_int_distribution<std::uint32_t>(t.Begin, t.End - 1)(rng)];
            std::uint32_t expected = WordBook::Finder::None;
            for (std::uint32_t p = x; p + m <= t.End; ++p)
                if (std::equal(key.begin(), key.end(), s.begin() + p)) {
                    expected = p;
                    break;
                }
            WordBook::Finder finder;
            finder.Reset(words, key, true);
            ASSERT_EQ(finder.Next(x, t.End), expected) << "m " << m << ", from " << x;
        }
    }
}

// Two texts that take the index's other ways of ordering: one word nearly
// everywhere, whose range is larger than the scratch and is ordered in place;
// and so many words that two numbers do not fit in 32 bits together.
TEST(WordIndex, ALargeRangeAndManyWordsAreOrderedToo)
{
    std::mt19937 rng(26);
    for (const bool manyWords : {false, true}) {
        SCOPED_TRACE(manyWords ? "many words" : "a large range");
        Book book;
        WordBook words;
        CollectWords({manyWords ? SkewedLines(rng, 40000, 20, 1000000) : SkewedLines(rng, 240000, 95)}, book, words);
        if (manyWords) {
            std::vector<std::uint32_t> numbers = words.Stream(true);
            std::sort(numbers.begin(), numbers.end());
            ASSERT_GT(std::unique(numbers.begin(), numbers.end()) - numbers.begin(), 65536);
        } else {
            ASSERT_GT(words.Size(), 1200000u);
        }
        FirstOccurrencesOfTwoWords(words, rng);
    }
}

TEST(WordSearches, TheWindowJoinsALineToTheFirstWordsOfTheNext)
{
    // Each text goes on after the lines of a case, so that no case reaches its end.
    const Lines town = {"in der Stadt", "wohnen viele Leute", "in der Nacht", "und am Tag", "und noch eine Zeile mehr",
                        "und dann das Ende"};
    const struct {
        const char* name;
        Words context;
        bool caseSensitive;
        Lines lines;
        std::string word;
    } cases[] = {
        {"in the buffer line", {"der"}, true, town, "Stadt"},
        {"the first word of the next line follows", {"der", "Stadt"}, true, town, "wohnen"},
        {"a context over the line's end", {"Stadt", "wohnen", "viele"}, true, town, "Leute"},
        {"found again once the look-ahead is the buffer", {"viele", "Leute"}, true, town, "in"},
        {"case ignored, the word as read", {"IN", "DER"}, false, {"In der Stadt", "x y z", "Ende"}, "Stadt"},
        {"case told apart", {"in", "der"}, true, {"In der Stadt", "x y z", "in der Nacht", "x y z"}, "Nacht"},
        {"a line of blanks is no line", {"Stadt"}, true, {"in der Stadt", "   ", "wohnen viele", "a b c"}, "wohnen"},
        // A line shorter than the context is read with the next: the word after it is found.
        {"a short line between", {"wieder", "herunter."}, true,
         {"mit Bärten wieder", "herunter.", "", "Matthes blickte hinauf", "und sah", "nichts mehr davon"}, "Matthes"},
        {"punctuation stays with its word", {"Haus"}, true, {"das Haus, das Haus steht", "a b c", "Ende"}, "steht"},
    };
    for (const auto& c : cases) {
        for (bool index : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (index ? ", index" : ", line search"));
            WordSearch search(c.lines, index);
            EXPECT_EQ(search.Find(c.context, c.caseSensitive), c.word);
            EXPECT_EQ(Peer(search.engine).Hits()[0], 1);
        }
    }
}

TEST(WordSearches, EachCallRotatesAndReadsOnWhereTheTextWasLeft)
{
    for (bool index : {false, true}) {
        WordSearch search({"der Hund bellt", "der Hahn kr\xE4ht", "der Hund schl\xE4" "ft", "und nun", "Ende"}, index);
        EXPECT_EQ(search.Find({"Hund"}), "bellt");
        EXPECT_EQ(Peer(search.engine).CurText().Number(), 1);
        EXPECT_EQ(search.Find({"Hund"}, true, 2, 3), "schl\xE4" "ft");
        EXPECT_EQ(Peer(search.engine).Hits()[0], 2);
    }
}

// --- Whole runs ---------------------------------------------------------------------------

struct WordRun {
    std::string text;
    std::vector<int> counts;
    std::vector<std::string> contexts;
    int charCount = 0;
    Counters hits;
    bool deadEnd = false;
    TRunState state = rsReady;
};

WordRun RunWords(int wordDegree, const std::string& length, bool period, std::uint32_t seed,
                 const std::string& folder = QUILLOR_DATA_DIR, bool lineSearch = false,
                 const std::vector<OwnText>* own = nullptr)
{
    FakeHost window;
    Engine run(window);
    window.engine = &run;
    window.maxTurns = 3'000'000;
    run.SetLineSearch(lineSearch);
    run.SetTextFolder(folder);
    std::string error;
    if (own) {
        EXPECT_TRUE(run.UseOwnTexts(*own, error)) << error;
    }
    run.FormShow(seed);
    window.degreeIndex = WordOrder(wordDegree);
    window.maxLengthText = length;
    window.endWithPoint = period;
    EXPECT_EQ(run.StartGeneration(), Installation::Intact);
    WordRun r;
    r.text = window.memo;
    for (const Call& c : window.log) {
        if (c.kind != Call::Progress) continue;
        r.counts.push_back(c.value);
        r.contexts.push_back(c.text);
    }
    r.charCount = run.CharCount();
    r.hits = window.shownHits;
    r.deadEnd = run.EndedAtDeadEnd();
    r.state = window.stateAtEndMessage.empty() ? rsReady : window.stateAtEndMessage.back();
    return r;
}

TEST(WordRuns, TheTextIsWholeWordsJoinedBySingleBlanksWithinTheLength)
{
    for (int degree = 1; degree <= WordDegreeCount; ++degree) {
        for (const int length : {1, 12, 60, 300, 2000}) {
            for (const bool period : {false, true}) {
                SCOPED_TRACE("word degree " + std::to_string(degree) + ", length " + std::to_string(length) +
                             (period ? ", period" : ""));
                const WordRun r = RunWords(degree, std::to_string(length), period, 1000u * degree + length);
                EXPECT_LE(r.text.size(), static_cast<std::size_t>(length));
                EXPECT_EQ(r.charCount, static_cast<int>(r.text.size()));
                EXPECT_EQ(r.text.find("  "), std::string::npos);
                if (r.text.empty()) continue;
                EXPECT_NE(r.text.front(), ' ');
                EXPECT_NE(r.text.back(), ' ');
                if (period) {
                    EXPECT_EQ(r.text.back(), '.');
                }
                // The shown context is the last words (the first one as read, not capitalised).
                Words words;
                SplitWords(r.text, words);
                const std::size_t shown = static_cast<std::size_t>(std::max(1, degree - 1));
                if (words.size() > shown) {
                    EXPECT_EQ(r.contexts.back(), JoinWords(words, words.size() - shown));
                }
                if (length >= 300) {
                    EXPECT_GE(r.text.size(), static_cast<std::size_t>(length) - 40);
                }
                // A hit for each word after the opening.
                if (words.size() >= shown) {
                    EXPECT_EQ(std::accumulate(r.hits.begin(), r.hits.end(), 0),
                              static_cast<int>(words.size()) - (degree == 1 ? 0 : degree - 1));
                }
            }
        }
    }
}

// Four texts of one line each, repeated: every word has four letters, the
// sentence ends with the fourth.
class ShortWords : public ::testing::Test {
protected:
    ShortWords()
    {
        const Lines lines = Cycle({"aaaa bbbb cccc dddd."}, 30);
        WriteVerifiedTexts(dir.Path(), {lines, lines, lines, lines});
    }
    WordRun Run(int degree, int length, bool period, bool lineSearch = false)
    {
        return RunWords(degree, std::to_string(length), period, 77, dir.Path(), lineSearch);
    }
    TempDir dir;
};

TEST_F(ShortWords, ATextEndsWithTheLastWholeWordThatFits)
{
    const struct {
        int degree, length;
        bool period;
        std::string text;
    } cases[] = {
        {2, 20, false, "Aaaa bbbb cccc dddd."},
        {2, 19, false, "Aaaa bbbb cccc"},
        {2, 25, false, "Aaaa bbbb cccc dddd. aaaa"},
        {3, 9, false, "Aaaa bbbb"},
        {3, 8, false, "Aaaa"},  // the opening's second word does not fit
        {3, 3, false, ""},
        // The period switch keeps room for the period after a word without one.
        {2, 19, true, "Aaaa bbbb cccc."},
        {2, 20, true, "Aaaa bbbb cccc dddd."},
        {2, 24, true, "Aaaa bbbb cccc dddd."},
        {4, 15, true, "Aaaa bbbb cccc."},
        {4, 14, true, "Aaaa bbbb."},  // the opening's last word leaves no room for the period
    };
    for (const auto& c : cases) {
        for (bool lineSearch : {false, true}) {
            SCOPED_TRACE("degree " + std::to_string(c.degree) + ", length " + std::to_string(c.length) +
                         (c.period ? ", period" : ""));
            const WordRun r = Run(c.degree, c.length, c.period, lineSearch);
            EXPECT_EQ(r.text, c.text);
            EXPECT_EQ(r.charCount, static_cast<int>(c.text.size()));
            EXPECT_EQ(r.state, rsRunning);  // the end message of a normal end
        }
    }
}

TEST_F(ShortWords, TheOpeningAndTheContextShowTheWordsAsRead)
{
    const WordRun r = Run(3, 300, false);
    ASSERT_GE(r.contexts.size(), 3u);
    EXPECT_EQ(r.contexts[0], "aaaa bbbb");  // the opening, not capitalised
    EXPECT_EQ(r.counts[0], 9);
    EXPECT_EQ(r.contexts[1], "bbbb cccc");
    EXPECT_EQ(r.counts[1], 14);
    EXPECT_EQ(r.contexts[2], "cccc dddd.");
    EXPECT_EQ(r.text.substr(0, 25), "Aaaa bbbb cccc dddd. aaaa");
}

TEST(WordRuns, WordDegreeOneDrawsEachWordByItsFrequency)
{
    TempDir dir;
    const Lines lines = Cycle({"eins eins eins zwei"}, 50);
    WriteVerifiedTexts(dir.Path(), {lines, lines, lines, lines});
    const WordRun r = RunWords(1, "60000", false, 5, dir.Path());
    std::map<std::string, int> count;
    Words words;
    SplitWords(r.text, words);
    for (std::size_t i = 1; i < words.size(); ++i) ++count[words[i]];
    ASSERT_GT(words.size(), 10000u);
    // 150 of 200 words per text are "eins" (the checksum line adds one word).
    const double share = static_cast<double>(count["eins"]) / static_cast<double>(words.size() - 1);
    EXPECT_NEAR(share, 150.0 / 201.0, 0.02);
    EXPECT_NEAR(static_cast<double>(count["zwei"]) / static_cast<double>(words.size() - 1), 50.0 / 201.0, 0.02);
    // The hits go to the text each word was drawn from: about a quarter each.
    for (int h : r.hits) EXPECT_NEAR(h / static_cast<double>(words.size()), 0.25, 0.03);
    EXPECT_EQ(RunWords(1, "60000", false, 5, dir.Path(), true).text, r.text);
}

TEST(WordRuns, AnAtIsDroppedInTheShippedTextsAndKeptInOwnOnes)
{
    TempDir dir;
    const Lines lines = Cycle({"x a @ y", "x a b y", "z a b w"}, 40);
    WriteVerifiedTexts(dir.Path(), {lines, lines, lines, lines});
    const WordRun shipped = RunWords(2, "3000", false, 9, dir.Path());
    EXPECT_EQ(shipped.text.find('@'), std::string::npos);
    EXPECT_NE(shipped.text.find("a b"), std::string::npos);

    std::string raw;
    for (const std::string& l : lines) raw += l + "\n";
    std::vector<OwnText> own(2);
    std::string error;
    for (OwnText& t : own) ASSERT_TRUE(ConvertOwnText("own.txt", raw, t, error)) << error;
    const WordRun mine = RunWords(2, "3000", false, 9, {}, false, &own);
    EXPECT_NE(mine.text.find("a @ y"), std::string::npos);
}

}  // namespace
}  // namespace quillor::testing
