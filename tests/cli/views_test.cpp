// quillor-gen's views of the method: --origin, --all-degrees, --entropy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "basetext.h"
#include "engine.h"
#include "headlesshost.h"
#include "tests/support/TempDir.h"
#include "window.h"

namespace quillor::test {
namespace {

// A separator at the very end adds no empty last part: "a\nb\n" gives two parts, so the size can
// stand for the number of lines. Empty parts in the middle are kept, and an empty string gives no
// part at all.
std::vector<std::string> Split(const std::string& s, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as the empty string,
// which then shows up as a wrong line count.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped texts' lines by file name, as the reader counts them.
const std::map<std::string, std::vector<std::string>>& ShippedLines()
{
    // Filled once, at the first call, and shared by later rows and cases. A text that fails to
    // open is reported in the test that happens to ask first.
    static const auto lines = [] {
        std::map<std::string, std::vector<std::string>> m;
        for (const BaseTextInfo& info : BaseTexts) {
            BaseTextReader reader;
            EXPECT_TRUE(reader.Open(std::string(QUILLOR_DATA_DIR) + "/" + info.FileName));
            while (!reader.AtEnd()) m[info.FileName].push_back(reader.ReadLine());
        }
        return m;
    }();
    return lines;
}

// Looks up a place as a row names it. Numbers count from 1, so "1" is lines[0]; "0" or a number
// past the end gives a string that the comparison reports, instead of an access outside the
// vector. An unknown file name makes at() throw.
std::string Line(const std::string& name, const std::string& number)
{
    const auto& lines = ShippedLines().at(name);
    const std::size_t k = std::stoul(number);
    return k >= 1 && k <= lines.size() ? lines[k - 1] : "(no such line)";
}

// Every row read back against the texts: the place holds the context (the
// characters before it in the text) and then the character.
TEST(Views, OriginRowsNameWhereEachCharacterStands)
{
    TempDir dir;
    const std::string rows = dir.File("rows.tsv");
    struct Case {
        int degree;
        bool ignoreCase;
        bool lineSearch;
    };
    // Degrees 0 and 1 have rows of their own shape; the others combine short and long contexts
    // with both switches.
    for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, true, false}, Case{4, false, true},
                         Case{7, true, true}, Case{12, false, false}, Case{12, true, false}}) {
        std::vector<std::string> args = {"--degree", std::to_string(c.degree), "--seed", "2024", "--length", "400",
                                         "--texts", QUILLOR_DATA_DIR, "--encoding", "cp1252", "--origin", rows};
        if (c.ignoreCase) args.push_back("--ignore-case");
        if (c.lineSearch) args.push_back("--line-search");
        const ProcessResult r = RunProgram(args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        // Drops the line break that ends the output, so text[i] belongs to row i and both have the
        // same count.
        const std::string text = r.Out.substr(0, r.Out.size() - 1);
        const std::vector<std::string> lines = Split(ReadFile(rows), '\n');
        ASSERT_EQ(lines.size(), text.size()) << "degree " << c.degree;
        // The number of characters that choose the next one: degree 4 looks at 3, degree 2 at 1.
        // Degrees 0 and 1 have no context.
        const std::size_t n = c.degree >= 2 ? c.degree - 1 : 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::string> cell = Split(lines[i], '\t');
            const std::string at = "degree " + std::to_string(c.degree) + ", row " + lines[i];
            ASSERT_GE(cell.size(), 4u) << at;
            EXPECT_EQ(cell[0], std::to_string(i)) << at;
            EXPECT_EQ(cell[1], std::string(1, text[i])) << at;
            // Without a context there is no place in a text to name: the third cell holds the way
            // the character was drawn and the fourth a positive number.
            if (c.degree < 2) {
                EXPECT_EQ(cell[2], c.degree == 0 ? "uniform" : "frequency") << at;
                EXPECT_GT(std::stod(cell[3]), 0.0) << at;
                continue;
            }
            // Six cells are index, character, text, line, column and a count. Eight add the text
            // and line in which the passage continues.
            ASSERT_TRUE(cell.size() == 6 || cell.size() == 8) << at;
            std::string window = Line(cell[2], cell[3]);
            const std::size_t column = std::stoul(cell[4]);
            // The first n characters are copied from the start of one line, so column i + 1 is
            // their own position. Case is ignored because the text may show the first letter
            // upper-cased.
            if (i < n) {  // the opening, where it stands
                EXPECT_EQ(column, i + 1) << at;
                EXPECT_EQ(UpperAscii(window[i]), UpperAscii(text[i])) << at;
                continue;
            }
            // A line break counts as one space between two lines. Column 0 is the space in front
            // of a line, so one is put there and p becomes 0: for the line "abc" and n = 2 the
            // context is " a" and the character after it 'b'. Column 5 gives p = 4.
            if (cell.size() == 8) window += ' ' + Line(cell[6], cell[7]);
            if (column == 0) window.insert(0, 1, ' ');
            const std::size_t p = column == 0 ? 0 : column - 1;
            // Must come before the reads below: p + n is the index of the drawn character itself.
            ASSERT_LT(p + n, window.size()) << at;
            std::string stands = window.substr(p, n), context = text.substr(i - n, n);
            // The text shows the opening's first letter upper-cased.
            if (i == n && UpperAscii(context[0]) == UpperAscii(window[p])) context[0] = window[p];
            // Only the contexts are folded; the drawn character is compared exactly further down.
            // The source is a copy because FoldInto writes into the same string.
            if (c.ignoreCase) {
                FoldInto(stands, std::string(stands));
                FoldInto(context, std::string(context));
            }
            EXPECT_EQ(stands, context) << at;
            EXPECT_EQ(window[p + n], text[i]) << at;
            EXPECT_GE(std::stoul(cell[5]), 1u) << at;
        }
        // Stops after the first failing case, since every case can report hundreds of rows.
        if (HasFailure()) return;
    }
}

// The folder does not exist, so the file cannot be created. Empty output shows that the error ends
// the program before any text is printed.
TEST(Views, OriginFileThatCannotBeWrittenCostsNoRun)
{
    TempDir dir;
    const ProcessResult r =
        RunProgram({"--degree", "3", "--texts", QUILLOR_DATA_DIR, "--origin", dir.File("no/such/folder/rows.tsv")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "");
    EXPECT_NE(r.Err.find("cannot write '" + dir.File("no/such/folder/rows.tsv") + "'"), std::string::npos) << r.Err;
}

// The samples, each against a single run of its degree with the same seed.
TEST(Views, EverySampleIsTheSingleRunOfItsDegree)
{
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program starts.
    std::ofstream(dir.File("a.txt")) << "Ein kurzer Text aus zwei Zeilen,\nder sich selbst immer wieder folgt.\n";
    std::ofstream(dir.File("b.txt")) << "kurz\n";  // too small for degrees from 4 on
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> switches;
    };
    for (const Case& c : {Case{{"--texts", QUILLOR_DATA_DIR}, {}},
                          Case{{"--texts", QUILLOR_DATA_DIR}, {"--ignore-case", "--period", "--length", "90"}},
                          Case{{"--own-texts", dir.File("a.txt"), dir.File("b.txt")}, {}}}) {
        std::vector<std::string> args = c.texts;
        args.insert(args.end(), c.switches.begin(), c.switches.end());
        args.insert(args.end(), {"--seed", "777", "--encoding", "cp1252"});
        std::vector<std::string> all = args;
        all.push_back("--all-degrees");
        const ProcessResult r = RunProgram(all);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const std::vector<std::string> lines = Split(r.Out, '\n');
        // Without --length the view makes samples of 160 characters; the single runs below are
        // given the same number.
        const std::string length = c.switches.empty() ? "160" : "90";
        // A heading, then an empty line, a name and a sample for each of 13 degrees: 40 lines.
        // Degree 12 stands at indexes 37 to 39.
        ASSERT_EQ(lines.size(), 1 + 13 * 3u);
        EXPECT_EQ(lines[0], "Alle Stufen \x96 Startwert 777, L\xE4nge " + length);
        for (int degree = 0; degree <= 12; ++degree) {
            EXPECT_EQ(lines[1 + 3 * degree], "") << degree;
            EXPECT_EQ(lines[2 + 3 * degree], text::DegreeName(degree));
            const std::string& sample = lines[3 + 3 * degree];
            std::vector<std::string> single = args;
            single.insert(single.end(), {"--degree", std::to_string(degree), "--length", length});
            const ProcessResult one = RunProgram(single);
            // Where a single run gives up with status 2, the view prints a message in the sample's
            // place and goes on. The message must name b.txt, so a status 2 with the shipped texts
            // fails here.
            if (one.ExitCode == 2) {  // too small for this degree
                EXPECT_EQ(sample, "(" + dir.File("b.txt") + " ist f\xFCr diesen Grad zu klein.)");
                continue;
            }
            ASSERT_EQ(one.ExitCode, 0) << one.Err;
            EXPECT_EQ(sample + "\n", one.Out) << "degree " << degree;
        }
    }
}

TEST(Views, EntropyTableIsTheEnginesForTheTextsAndCaseAsARunHasThem)
{
    TempDir dir;
    // One word in three spellings gives --ignore-case something to merge.
    std::ofstream(dir.File("a.txt")) << "Der Hund und der Hund\nDER hund bellt.\n";
    struct Case {
        std::vector<std::string> args;
        bool caseSensitive;
        bool own;
    };
    for (const Case& c : {Case{{"--texts", QUILLOR_DATA_DIR}, true, false},
                          Case{{"--texts", QUILLOR_DATA_DIR, "--ignore-case"}, false, false},
                          Case{{"--own-texts", dir.File("a.txt"), "--ignore-case"}, false, true}}) {
        std::vector<std::string> args = c.args;
        args.push_back("--entropy");
        const ProcessResult r = RunProgram(args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;

        // The expected values come from the engine itself, set up as the program should do it.
        // This checks options and printing, not whether the figures are right.
        HeadlessHost host;
        Engine engine(host);
        engine.SetTextFolder(QUILLOR_DATA_DIR);
        if (c.own) {
            OwnText own;
            std::string error;
            ASSERT_TRUE(LoadOwnText(dir.File("a.txt"), own, error)) << error;
            ASSERT_TRUE(engine.UseOwnTexts({own}, error)) << error;
        }
        std::vector<EntropyRow> want;
        ASSERT_EQ(engine.MeasureInformation(c.caseSensitive, want), Installation::Intact);

        const std::vector<std::string> lines = Split(r.Out, '\n');
        ASSERT_EQ(lines.size(), 13u) << r.Out;
        for (int n = 0; n <= 12; ++n) {
            const std::vector<std::string> cell = Split(lines[n], '\t');
            ASSERT_EQ(cell.size(), 4u) << lines[n];
            EXPECT_EQ(cell[0], std::to_string(n));
            // Half a unit of the third decimal place; the two counts must match exactly.
            EXPECT_NEAR(std::stod(cell[1]), want[n].bits, 0.0005) << lines[n];
            EXPECT_EQ(cell[2], std::to_string(want[n].contexts)) << lines[n];
            EXPECT_EQ(cell[3], std::to_string(want[n].once)) << lines[n];
        }
    }
}

// Nothing has been put into the folder, so each view must fail on missing texts and print nothing
// to standard output.
TEST(Views, BrokenTextsEndEveryViewWithStatusThree)
{
    TempDir dir;
    for (const std::vector<std::string>& view : {std::vector<std::string>{"--entropy"},
                                                 std::vector<std::string>{"--all-degrees"},
                                                 std::vector<std::string>{"--origin", dir.File("rows.tsv")}}) {
        std::vector<std::string> args = {"--texts", dir.Path()};
        args.insert(args.end(), view.begin(), view.end());
        const ProcessResult r = RunProgram(args);
        EXPECT_EQ(r.ExitCode, 3) << view[0] << ": " << r.Err;
        EXPECT_EQ(r.Out, "") << view[0];
    }
}

}  // namespace
}  // namespace quillor::test
