/*
 * Feeds argument lists to ParseArguments and checks either the options it returns or the outcome
 * and message of a refusal. The larger tests are tables whose rows pair an argument list with what
 * is expected, so a new rule can be covered by a new row. Ranges appear as literal numbers in some
 * tests and as the engine's constants in another, which also compares them with the help text.
 */
#include <gtest/gtest.h>

#include "cli/Arguments.h"
#include "degrees.h"
#include "entropy.h"

namespace quillor {
namespace {

using Outcome = ParsedArguments::Outcome;

TEST(ParseArguments, DefaultsAreTheWindowsSwitchesAndDegreeThree)
{
    const ParsedArguments p = ParseArguments({});
    ASSERT_EQ(p.Result, Outcome::Run);
    EXPECT_EQ(p.Options.Degree, 3);
    EXPECT_EQ(p.Options.Length, "250");
    EXPECT_FALSE(p.Options.Seed.has_value());
    EXPECT_FALSE(p.Options.Period);
    EXPECT_TRUE(p.Options.CaseSensitive);
    EXPECT_FALSE(p.Options.Texts.has_value());
    EXPECT_EQ(p.Options.OutputEncoding, Encoding::Utf8);
    EXPECT_FALSE(p.Options.Stats);
    EXPECT_FALSE(p.Options.LineSearch);
}

TEST(ParseArguments, TakesEveryOptionInBothSpellings)
{
    const ParsedArguments spaced = ParseArguments({"--degree", "12", "--length", "$FF", "--seed", "4294967295",
                                                   "--period", "--ignore-case", "--texts", "/some/where", "--encoding",
                                                   "cp1252", "--stats", "--line-search"});
    const ParsedArguments joined = ParseArguments({"--degree=12", "--length=$FF", "--seed=4294967295", "--period",
                                                   "--ignore-case", "--texts=/some/where", "--encoding=cp1252",
                                                   "--stats", "--line-search"});
    for (const ParsedArguments* p : {&spaced, &joined}) {
        ASSERT_EQ(p->Result, Outcome::Run) << p->Error;
        const GenOptions& o = p->Options;
        EXPECT_EQ(o.Degree, 12);
        EXPECT_EQ(o.Length, "$FF");
        // Comparing an optional with a plain value fails when it is empty, so this also shows that
        // a seed was set. The number is the largest 32-bit one and would not fit an int.
        EXPECT_EQ(o.Seed, 4294967295u);
        EXPECT_TRUE(o.Period);
        EXPECT_FALSE(o.CaseSensitive);
        EXPECT_EQ(o.Texts, "/some/where");
        EXPECT_EQ(o.OutputEncoding, Encoding::Cp1252);
        EXPECT_TRUE(o.Stats);
        EXPECT_TRUE(o.LineSearch);
    }
}

TEST(ParseArguments, AcceptsTheEdgesOfEachRange)
{
    EXPECT_EQ(ParseArguments({"--degree", "0"}).Options.Degree, 0);
    // Leading zeros do not switch to octal, where 012 would be 10.
    EXPECT_EQ(ParseArguments({"--degree", "012"}).Options.Degree, 12);
    EXPECT_EQ(ParseArguments({"--seed", "0"}).Options.Seed, 0u);
    // The length comes back as the text that was typed, not as a number: $7FFFFFFF and 0x7fffffff
    // both stand for 2147483647 and still compare as spelled.
    for (const char* length : {"1", "2147483647", "$7FFFFFFF", "0x7fffffff", "X1", "0250"})
        EXPECT_EQ(ParseArguments({"--length", length}).Options.Length, length);
    // A value is taken as it stands, even when it looks like an option.
    EXPECT_EQ(ParseArguments({"--texts", "--stats"}).Options.Texts, "--stats");
    // An empty value counts as given here, whereas --length= and --origin= are refused below.
    EXPECT_EQ(ParseArguments({"--texts="}).Options.Texts, "");
    EXPECT_EQ(ParseArguments({}).Options.OwnTextsLimitMiB, 256u);
    EXPECT_EQ(ParseArguments({"--own-texts-limit", "1"}).Options.OwnTextsLimitMiB, 1u);
    EXPECT_EQ(ParseArguments({"--own-texts-limit=4095"}).Options.OwnTextsLimitMiB, 4095u);
    // The last of a repeated option counts.
    EXPECT_EQ(ParseArguments({"--degree", "2", "--degree=7"}).Options.Degree, 7);
    // Word degrees stand after degree 12, as in the window's degree list.
    EXPECT_EQ(ParseArguments({"--words", "1"}).Options.Degree, 13);
    // Word degree n is stored as 12 + n, so 4 becomes 16.
    EXPECT_EQ(ParseArguments({"--words=4"}).Options.Degree, 16);
    // The later 3 wins and becomes 15.
    EXPECT_EQ(ParseArguments({"--words", "2", "--words", "3"}).Options.Degree, 15);
}

TEST(ParseArguments, RefusesWithAReasonNamingTheCulprit)
{
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message, so the rows hold the words that matter and leave the rest
        // open.
        const char* reasonHas;
    };
    // Numbers fail in two ways: "3x" is no number at all, while 13 is one but out of range. The
    // twenty-digit degree is too big for 64 bits and must still be reported as out of range. A
    // length has a single message for both cases. In the row with "a\nb" the input holds a real
    // line break and the expected text a backslash and an n; \x0d8 is the escape \x0d followed by
    // the 8 of the input.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-d", "3"}, "unknown option '-d'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"text"}, "unexpected argument 'text'"},
        {{"--degree", "13"}, "13 is not a degree from 0 to 12"},
        {{"--degree", "-1"}, "-1 is not a degree from 0 to 12"},
        {{"--degree=99999999999999999999"}, "is not a degree from 0 to 12"},
        {{"--degree", "abc"}, "'abc' is not a number"},
        {{"--degree", "3x"}, "'3x' is not a number"},
        {{"--degree", "+3"}, "'+3' is not a number"},
        {{"--degree="}, "'' is not a number"},
        {{"--degree"}, "--degree needs a value"},
        {{"--words", "0"}, "0 is not a word degree from 1 to 4"},
        {{"--words", "5"}, "5 is not a word degree from 1 to 4"},
        {{"--words", "-2"}, "-2 is not a word degree from 1 to 4"},
        {{"--words", "two"}, "'two' is not a number"},
        {{"--words", "2", "--degree", "3"}, "--degree and --words exclude each other"},
        {{"--degree=3", "--words=2"}, "--degree and --words exclude each other"},
        {{"--words", "2", "--all-degrees"}, "--all-degrees and --words exclude each other"},
        {{"--words", "3", "--origin", "o.tsv"}, "--origin and --words exclude each other"},
        {{"--seed", "-1"}, "-1 is not a seed from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "4294967296 is not a seed from 0 to 4294967295"},
        {{"--seed", "1e3"}, "'1e3' is not a number"},
        {{"--seed", " 5"}, "' 5' is not a number"},
        {{"--encoding", "latin1"}, "'latin1' is not utf-8 or cp1252"},
        {{"--period=1"}, "--period takes no value"},
        {{"--own-texts-limit", "0"}, "0 is not a size from 1 to 4095 MiB"},
        {{"--own-texts-limit", "4096"}, "4096 is not a size from 1 to 4095 MiB"},
        {{"--own-texts-limit", "1G"}, "'1G' is not a number"},
        {{"--degree", "3", "--length"}, "--length needs a value"},
        // What was asked is what runs: no length is cut, wrapped or read as another.
        {{"--length", "-5"}, "--length: '-5' is not a length from 1 to 2147483647"},
        {{"--length", "0"}, "'0' is not a length from 1 to 2147483647"},
        {{"--length", "2147483648"}, "'2147483648' is not a length from 1 to 2147483647"},
        {{"--length", "99999999999"}, "'99999999999' is not a length from 1 to 2147483647"},
        {{"--length", "$FFFFFFFF"}, "'$FFFFFFFF' is not a length from 1 to 2147483647"},
        {{"--length", "$80000000"}, "'$80000000' is not a length"},
        {{"--length", "abc"}, "'abc' is not a length"},
        {{"--length", "12abc"}, "'12abc' is not a length"},
        {{"--length", " 12"}, "' 12' is not a length"},
        {{"--length", "$"}, "'$' is not a length"},
        {{"--length="}, "'' is not a length"},
        // Control characters are shown as escapes: the reason stays one line.
        {{"--degree", "a\nb"}, "'a\\nb' is not a number"},
        {{"--encoding", "utf\r8"}, "'utf\\x0d8' is not utf-8"},
        {{"--bo\x01gus"}, "unknown option '--bo\\x01gus'"},
        {{"te\txt"}, "unexpected argument 'te\\txt'"},
        // One view at a time, and none with what only a single run has.
        {{"--origin"}, "--origin needs a value"},
        {{"--origin="}, "--origin needs a file name"},
        {{"--entropy", "--all-degrees"}, "exclude each other"},
        {{"--origin", "o.tsv", "--entropy"}, "exclude each other"},
        {{"--all-degrees", "--origin=o.tsv"}, "exclude each other"},
        {{"--all-degrees", "--degree", "4"}, "--all-degrees and --degree exclude each other"},
        {{"--degree=4", "--entropy"}, "--entropy and --degree exclude each other"},
        {{"--entropy", "--stats"}, "--stats goes with a single run"},
        {{"--entropy=1"}, "--entropy takes no value"},
    };
    for (const Case& c : cases) {
        const ParsedArguments p = ParseArguments(c.args);
        // The label relies on every row having at least one argument.
        EXPECT_EQ(p.Result, Outcome::Error) << c.args[0];
        EXPECT_NE(p.Error.find(c.reasonHas), std::string::npos) << p.Error;
        // Some rows put line breaks into the input, so this would catch a message that repeats
        // them raw.
        EXPECT_EQ(p.Error.find_first_of("\r\n"), std::string::npos) << p.Error;
    }
}

TEST(ParseArguments, TheViewsOfTheMethod)
{
    // A degree goes with --origin, while the table above refuses it for the other two views.
    const GenOptions origin = ParseArguments({"--degree", "5", "--origin", "rows.tsv"}).Options;
    EXPECT_EQ(origin.OriginFile, "rows.tsv");
    EXPECT_EQ(origin.Degree, 5);
    const GenOptions all = ParseArguments({"--all-degrees", "--seed", "3"}).Options;
    EXPECT_TRUE(all.AllDegrees);
    EXPECT_EQ(all.Length, "160");  // two lines of a page, unless asked otherwise
    EXPECT_EQ(ParseArguments({"--all-degrees", "--length", "40"}).Options.Length, "40");
    // With the switch last, its own default of 160 must not overwrite the length already read.
    EXPECT_EQ(ParseArguments({"--length", "40", "--all-degrees"}).Options.Length, "40");
    const ParsedArguments entropy = ParseArguments({"--entropy", "--ignore-case"});
    ASSERT_EQ(entropy.Result, Outcome::Run) << entropy.Error;
    EXPECT_TRUE(entropy.Options.Entropy);
    EXPECT_FALSE(entropy.Options.CaseSensitive);
}

// The ranges said in the messages and the help are the engine's.
TEST(ParseArguments, DegreeRangesFollowTheEngine)
{
    // Built from the constant, so this test follows a changed MaxDegree by itself; the tests with
    // a literal 12 or 13 have to be edited by hand.
    const std::string top = std::to_string(MaxDegree);
    EXPECT_EQ(ParseArguments({"--degree", top}).Options.Degree, MaxDegree);
    const ParsedArguments over = ParseArguments({"--degree", std::to_string(MaxDegree + 1)});
    ASSERT_EQ(over.Result, Outcome::Error);
    EXPECT_NE(over.Error.find("is not a degree from 0 to " + top), std::string::npos) << over.Error;
    const std::string words = std::to_string(WordDegreeCount);
    EXPECT_EQ(ParseArguments({"--words", words}).Options.Degree, WordOrder(WordDegreeCount));
    const std::string help = UsageText();
    // Each piece has to occur in the help exactly as written, so a line break or a second space
    // inside one fails the test. The numbers come from the constants, which exposes a help text
    // whose ranges were left behind.
    for (const std::string& said : {"degree of approximation, 0 to " + top + " (default",
                                    "every degree from 0 to " + top + " instead",
                                    "per n from 0 to " + std::to_string(EntropyTop) + " with F_n",
                                    "word degree 1 to " + words + " instead",
                                    "the last N - 1 words (2 to " + words + ")"})
        EXPECT_NE(help.find(said), std::string::npos) << said;
}

TEST(ParseArguments, HelpAndVersionStopTheParse)
{
    struct Case {
        std::vector<std::string> args;
        Outcome result;
    };
    // Arguments are taken from left to right, and the first one that decides ends the parse. In
    // the second row --bogus is never reached; in the third it comes first and is an error. In the
    // fifth the 99 is not refused, nor does --degree clash with the earlier --words.
    const Case cases[] = {
        {{"--help"}, Outcome::Help},
        {{"--degree", "4", "--help", "--bogus"}, Outcome::Help},
        {{"--bogus", "--help"}, Outcome::Error},
        {{"--version"}, Outcome::Version},
        {{"--words", "2", "--version", "--degree", "99"}, Outcome::Version},
        {{"--version", "--help"}, Outcome::Version},
        {{"--version=1"}, Outcome::Error},
        {{"--degree", "13", "--version"}, Outcome::Error},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseArguments(c.args).Result, c.result) << ::testing::PrintToString(c.args);
}

TEST(ParseArguments, OwnTextsTakeEveryNameUpToTheNextOption)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> own;
        std::string error;
    };
    // Two dashes end the list of names, a single one does not: -x.txt is a file, --stats an option
    // that leaves the list empty. A repeated --own-texts adds to the names, unlike a repeated
    // --degree, where the last one counts.
    const Case cases[] = {
        {{"--own-texts", "a.txt"}, {"a.txt"}, ""},
        {{"--own-texts", "a.txt", "b", "c.txt", "--degree", "4"}, {"a.txt", "b", "c.txt"}, ""},
        {{"--own-texts=a.txt", "--own-texts", "b"}, {"a.txt", "b"}, ""},
        {{"--own-texts", "-x.txt"}, {"-x.txt"}, ""},
        {{"--own-texts", "--stats"}, {}, "option --own-texts needs a file or a folder"},
        {{"--own-texts"}, {}, "option --own-texts needs a file or a folder"},
        {{"--texts", "d", "--own-texts", "a"}, {}, "--texts and --own-texts exclude each other"},
    };
    for (const Case& c : cases) {
        const ParsedArguments p = ParseArguments(c.args);
        EXPECT_EQ(p.Error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(p.Result, Outcome::Run);
            EXPECT_EQ(p.Options.OwnTexts, c.own);
            // The row ending in "4" is the one with --degree 4, and shows that the option after
            // the names is still read. Any further row that ends in "4" would be expected to have
            // that degree too.
            EXPECT_EQ(p.Options.Degree, c.args.back() == "4" ? 4 : 3);
        }
    }
}

}  // namespace
}  // namespace quillor
