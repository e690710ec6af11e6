// Every character's origin, read back against the texts: the place it names
// holds the context, and the character found there follows it.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "headlesshost.h"
#include "letters.h"
#include "tests/support/EngineFixtures.h"
#include "window.h"

namespace quillor::testing {
namespace {

using TextLines = std::vector<std::vector<std::string>>;  // per text, its lines as the reader returns them

// Reads through the engine's own reader, so that line numbers and line contents here are those an
// origin refers to.
TextLines ReadLines(const std::vector<std::string>& paths)
{
    TextLines texts;
    for (const std::string& path : paths) {
        BaseTextReader reader;
        EXPECT_TRUE(reader.Open(path)) << path;
        // Added before any line is read, so even an empty text keeps its place and the text
        // numbers still fit.
        texts.emplace_back();
        while (!reader.AtEnd()) texts.back().push_back(reader.ReadLine());
    }
    return texts;
}

// Texts and lines count from 1. A place that does not exist gives a marker text instead of a read
// out of range, so the check fails with a message; the marker is static because a reference to it
// is returned.
const std::string& LineOf(const TextLines& texts, TextNumber text, std::uint32_t line)
{
    static const std::string none = "(no such line)";
    if (text.Number() < 1 || text.Index() >= texts.size()) return none;
    const auto& lines = texts[text.Index()];
    return line >= 1 && line <= lines.size() ? lines[line - 1] : none;
}

// What the checks met, so that a test can tell that the rare places were among them.
struct Met {
    int found = 0, joined = 0, joinedToAnotherText = 0, atJoinBlank = 0, blankInFront = 0, periods = 0;
};

struct RunCase {
    int degree;
    bool caseSensitive;
    bool lineSearch;
    bool period;
    int length;
};

// Degree, switches, length and seed together are enough to repeat a failed run.
std::string Describe(const RunCase& c, std::uint32_t seed)
{
    std::ostringstream o;
    o << "degree " << c.degree << ", case " << c.caseSensitive << ", line search " << c.lineSearch << ", period "
      << c.period << ", length " << c.length << ", seed " << seed;
    return o.str();
}

// Checks every origin of the run just made; the host holds its text.
void ExpectOriginsHold(const Engine& engine, const HeadlessHost& host, const RunCase& c, const TextLines& texts,
                       const std::string& what, Met& met)
{
    const std::vector<Origin>& origins = engine.Origins();
    const std::string& text = host.Text();
    ASSERT_EQ(origins.size(), text.size()) << what;
    // The length of the context: 4 characters at degree 5, none at degrees 0 and 1.
    const std::size_t n = c.degree >= 2 ? static_cast<std::size_t>(c.degree - 1) : 0;
    // The context as the engine held it: the opening as read, then what was appended.
    std::string held;
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const Origin& o = origins[i];
        const std::string at = what + ", character " + std::to_string(i);
        ASSERT_EQ(o.shown, text[i]) << at;
        switch (o.way) {
        case Origin::Way::Uniform:
            ASSERT_EQ(c.degree, 0) << at;
            EXPECT_NEAR(o.chance, 1.0 / 29, 1e-7) << at;
            // Compared without regard to case, since a drawn capital is shown small unless it
            // starts a word.
            EXPECT_EQ(LowerCp1252(o.found), LowerCp1252(o.shown)) << at;
            break;
        case Origin::Way::Frequency: {
            ASSERT_EQ(c.degree, 1) << at;
            const std::size_t k = Letters.find(o.found);
            ASSERT_NE(k, std::string_view::npos) << at;
            // The table's share, and what it leaves over to the first symbol walked.
            const double rest = 1 - LetterFreqTotal;
            // With a table total of 0.999985 the rest is 0.000015. The space then has 0.15149 +
            // 0.000015 = 0.151505, and E as the second character takes over the space's share too:
            // 0.298509. Other symbols keep their table value.
            const double chance = k == 0 ? LetterFreq[0] + rest
                                  : i == 1 && k == 1 ? LetterFreq[0] + LetterFreq[1] + rest
                                                     : LetterFreq[k];
            EXPECT_NEAR(o.chance, chance, 1e-7) << at;
            break;
        }
        case Origin::Way::Opening: {
            ASSERT_LT(i, n) << at;
            EXPECT_EQ(o.column, i + 1) << at;
            const std::string& line = LineOf(texts, o.text, o.line);
            // The opening takes the first n characters of one line, and that line must be longer
            // than the degree; this also keeps line[i] in range.
            ASSERT_GT(line.size(), static_cast<std::size_t>(c.degree)) << at << ": the opening's line";
            EXPECT_EQ(line[i], o.found) << at;
            EXPECT_EQ(o.shown, i == 0 ? UpperAscii(o.found) : o.found) << at;
            // The character as read goes into the context, not the capital shown for the first
            // one; a search with case on would otherwise look for something else.
            held += o.found;
            break;
        }
        case Origin::Way::Found: {
            ASSERT_GE(i, n) << at;
            EXPECT_GE(o.linesRead, 1u) << at;
            // The opening has already put n characters into held, so there are enough to cut off.
            const std::string context = held.substr(held.size() - n);
            std::string window = LineOf(texts, o.text, o.line);
            // Columns count from 1. Degree 3 with the line \"am Tag\", column 6 and the next line
            // \"und\": the window becomes \"am Tag und\", the context \"g \" stands at p = 5 and
            // the character found is window[7], the u.
            std::size_t p = o.column - 1;
            // Column 0 stands for a blank in front of the line. It is put in here and p set to it,
            // as column - 1 would name no place.
            if (o.column == 0) {
                window.insert(0, 1, ' ');
                p = 0;
                ++met.blankInFront;
            }
            // Text number 0 means that the place lies within one line; otherwise the second line
            // follows after a single blank, as the search joins them.
            if (o.nextText.Number() != 0) {
                window += ' ' + LineOf(texts, o.nextText, o.nextLine);
                ++met.joined;
                met.joinedToAnotherText += o.nextText != o.text;
            }
            // One past the line's last character is the joining blank, so here the context begins
            // with that blank.
            met.atJoinBlank += o.column == LineOf(texts, o.text, o.line).size() + 1;
            // Makes sure that the whole context and the character after it lie in the window
            // before either is read.
            ASSERT_LT(p + n, window.size()) << at << ": line " << o.line << " column " << o.column;
            std::string stands = window.substr(p, n), wanted = context;
            if (!c.caseSensitive) {
                // A copy goes in as the source because the target is the same string.
                FoldInto(stands, std::string(stands));
                FoldInto(wanted, context);
            }
            EXPECT_EQ(stands, wanted) << at << ": text " << o.text.Number() << " line " << o.line << " column "
                                      << o.column;
            // Unlike the context, the found character must match exactly, even with case off.
            EXPECT_EQ(window[p + n], o.found) << at << ": text " << o.text.Number() << " line " << o.line
                                              << " column " << o.column;
            if (o.shown != o.found) {
                EXPECT_TRUE(c.period && o.shown == '.') << at;
                ++met.periods;
            }
            ++met.found;
            // Here the shown character goes on into the context, so a period put in place of the
            // found one is searched for next.
            held += o.shown;
            break;
        }
        }
        if (::testing::Test::HasFailure()) return;
    }
}

// Makes one run with a fresh host and engine and checks it. With own null the texts come from the
// folder. Texts, search and seed are all set before the start, and texts must hold the same lines
// the engine is given.
void RunAndCheck(const RunCase& c, std::uint32_t seed, const std::string& folder, const std::vector<OwnText>* own,
                 const TextLines& texts, Met& met)
{
    HeadlessHost host({c.degree, std::to_string(c.length), c.caseSensitive, c.period});
    Engine engine(host);
    engine.SetTextFolder(folder);
    std::string error;
    if (own) {
        ASSERT_TRUE(engine.UseOwnTexts(*own, error)) << error;
    }
    engine.SetLineSearch(c.lineSearch);
    engine.FormShow(seed);
    ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
    ExpectOriginsHold(engine, host, c, texts, Describe(c, seed), met);
}

TEST(Origin, EveryCharacterOfTheShippedTextsComesFromWhereItSays)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= 4; ++i) paths.push_back(DataFile(i));
    const TextLines texts = ReadLines(paths);
    Met met;
    std::uint32_t seed = 7;
    for (int degree = 0; degree <= 12; ++degree)
        for (const bool caseSensitive : {true, false})
            for (const bool lineSearch : {false, true}) {
                // The line search reads much of the texts per character at the high degrees.
                const int length = !lineSearch ? 1000 : degree >= 6 ? 60 : degree >= 4 ? 300 : 1000;
                const RunCase c{degree, caseSensitive, lineSearch, degree % 3 == 0, length};
                // The seed moves on before each run, wrapping at 32 bits: the first run gets 7 *
                // 69069 + 1 = 483484.
                RunAndCheck(c, seed = seed * 69069 + 1, QUILLOR_DATA_DIR, nullptr, texts, met);
                // A fatal assertion ends only the helper it stands in, so the test has to stop by
                // itself.
                if (HasFailure()) return;
            }
    // These floors guard against a pass in which hardly any searched, joined or replaced
    // characters were checked.
    EXPECT_GT(met.found, 15000);
    EXPECT_GT(met.joined, 100);
    EXPECT_GT(met.periods, 0);
}

// Own texts of short lines, few of them: the search joins lines all the time,
// wraps at the ends, and joins one text's last line to another's.
TEST(Origin, OwnTextsOfShortLinesNameTheJoinedLinesToo)
{
    std::mt19937 rng(2212);
    const std::vector<std::string> words = {"der", "Der", "die", "und", "an", "am", "Tag", "ab", "e", "n", ".", "@"};
    Met met;
    for (int set = 0; set < 60; ++set) {
        std::vector<OwnText> own(std::uniform_int_distribution<std::size_t>(1, 4)(rng));
        TempDir dir;
        std::vector<std::string> paths;
        for (OwnText& text : own) {
            std::string raw = "eine lange Zeile im Text\n";  // long enough for every degree's opening
            const int lines = std::uniform_int_distribution<int>(1, 12)(rng);
            for (int l = 0; l < lines; ++l) {
                // A count of 0 makes an empty line.
                const int count = std::uniform_int_distribution<int>(0, 4)(rng);
                for (int w = 0; w < count; ++w)
                    raw += (w ? " " : "") + words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)];
                raw += '\n';
            }
            std::string error;
            ASSERT_TRUE(ConvertOwnText("own.txt", raw, text, error)) << error;
            paths.push_back(dir.File("own" + std::to_string(paths.size())));
            // The converted bytes are written, not raw, so the reader sees the text the engine
            // works on.
            WriteBytes(paths.back(), text.Bytes);
        }
        const TextLines texts = ReadLines(paths);
        for (int run = 0; run < 12; ++run) {
            // Values in braces are evaluated from left to right, so the fixed generator gives the
            // same cases on each run.
            const RunCase c{std::uniform_int_distribution<int>(2, 6)(rng), rng() % 2 == 0, rng() % 2 == 0,
                            rng() % 2 == 0, std::uniform_int_distribution<int>(2, 400)(rng)};
            RunAndCheck(c, static_cast<std::uint32_t>(rng()), {}, &own, texts, met);
            if (HasFailure()) return;
        }
    }
    // The rare joins must have come up at least once, or the checks above said nothing about them.
    EXPECT_GT(met.joinedToAnotherText, 0);
    EXPECT_GT(met.atJoinBlank, 0);
    EXPECT_GT(met.blankInFront, 0);
}

// The origins stay with their text: a restart begins them anew, and other
// texts take them away; a host that keeps nothing gets none.
TEST(Origin, KeptForTheRunUntilTheNextOneOrOtherTexts)
{
    HeadlessHost host({5, "200", true, false});
    Engine engine(host);
    engine.SetTextFolder(QUILLOR_DATA_DIR);
    engine.FormShow(99);
    ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_EQ(engine.Origins().size(), host.Text().size());
    // At degree 5 a length of 200 gives 199 characters here, while the degree 1 run below fills
    // all 200.
    EXPECT_EQ(engine.Origins().size(), 199u);

    // Changed in the host alone; the engine picks it up at the next start.
    host.Options().Degree = 1;
    ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
    ASSERT_EQ(engine.Origins().size(), 200u);
    EXPECT_EQ(engine.Origins()[0].way, Origin::Way::Frequency);

    OwnText own;
    std::string error;
    ASSERT_TRUE(ConvertOwnText("a.txt", "eine Zeile, lang genug\n", own, error)) << error;
    ASSERT_TRUE(engine.UseOwnTexts({own}, error)) << error;
    // Taking over the texts is enough to empty the list, before any new run: the old line numbers
    // would point into other texts.
    EXPECT_TRUE(engine.Origins().empty());

    // Only the record is switched off; the run still writes its text.
    engine.SetKeepOrigins(false);
    ASSERT_EQ(engine.StartGeneration(), Installation::Intact);
    EXPECT_FALSE(host.Text().empty());
    EXPECT_TRUE(engine.Origins().empty());
}

}  // namespace
}  // namespace quillor::testing
