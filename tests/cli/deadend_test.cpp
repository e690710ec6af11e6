// quillor-gen at a dead end: what was made is written, and one line says why
// the text ends early.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

// Shipped-form texts that pass the check, and one own text: each holds one line
// after which comes an empty line, so the line is searched alone and its last
// two characters have nothing behind them.
TEST(QuillorGenDeadEnd, WritesTheTextSoFarAndSaysWhereItEnded)
{
    TempDir texts;
    const std::vector<std::string> line{"abcdefg", ""};
    WriteVerifiedTexts(texts.Path(), {line, line, line, line});
    WriteBytes(texts.File("own.txt"), "abcdefg\n\n");
    const std::vector<std::string> runs[] = {
        {"--texts", texts.Path(), "--seed", std::to_string(SeedForOpeningSkip(1))},
        {"--own-texts", texts.File("own.txt"), "--seed", "2"},
    };
    for (std::vector<std::string> args : runs) {
        args.insert(args.end(), {"--degree", "3", "--length", "300"});
        const auto got = test::RunProgram(args);
        EXPECT_EQ(got.ExitCode, 0) << args[0];
        EXPECT_EQ(got.Out, "Abcdefg\n");
        EXPECT_EQ(got.Err,
                  "quillor-gen: dead end: \"fg\" occurs nowhere in the texts with a character after it; "
                  "7 characters written\n");
    }
}

// The same with words: the last two words of the line have no word behind them.
TEST(QuillorGenDeadEnd, AWordContextEndsTheTextAsACharacterContextDoes)
{
    TempDir texts;
    const std::vector<std::string> line{"eins zwei drei vier", ""};
    WriteVerifiedTexts(texts.Path(), {line, line, line, line});
    WriteBytes(texts.File("own.txt"), "eins zwei drei vier\n\n");
    const std::vector<std::string> runs[] = {
        {"--texts", texts.Path(), "--seed", "1"},
        {"--own-texts", texts.File("own.txt"), "--seed", "2"},
        {"--own-texts", texts.File("own.txt"), "--seed", "2", "--line-search"},
    };
    for (std::vector<std::string> args : runs) {
        args.insert(args.end(), {"--words", "3", "--length", "300"});
        const auto got = test::RunProgram(args);
        EXPECT_EQ(got.ExitCode, 0) << args[0];
        EXPECT_EQ(got.Out, "Eins zwei drei vier\n");
        EXPECT_EQ(got.Err,
                  "quillor-gen: dead end: \"drei vier\" occurs nowhere in the texts with a word after it; "
                  "19 characters written\n");
    }
}

// A phrase twice in one line and nowhere else: the text so far, one line naming
// the context, the text and its line, and exit 0, from either search.
TEST(QuillorGenDeadEnd, ARunThatCanOnlyRepeatItselfEndsWhereItBegins)
{
    TempDir texts;
    WriteBytes(texts.File("kurz.txt"), "Am Abend war es still im Haus.\nEr sagte es kurz, kurz, kurz, und dann ging er.\n");
    for (const char* search : {"--seed", "--line-search"}) {
        std::vector<std::string> args{"--own-texts", texts.File("kurz.txt"), "--degree", "12", "--length", "3000"};
        if (std::string(search) == "--line-search") args.push_back(search);
        args.insert(args.end(), {"--seed", "1"});
        const auto got = test::RunProgram(args);
        EXPECT_EQ(got.ExitCode, 0) << search;
        EXPECT_EQ(got.Out, "Er sagte es kurz, kurz, kurz\n");
        EXPECT_EQ(got.Err, "quillor-gen: circle: \" kurz, kurz\" stands only in line 2 of " + texts.File("kurz.txt") +
                               ", so the text repeats itself from here on; 28 characters written\n");
    }
}

}  // namespace
}  // namespace quillor::testing
