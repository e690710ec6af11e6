// quillor-gen at a dead end: what was made is written, and one line says why
// the text ends early.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "support.h"

namespace quillor::testing {
namespace {

TEST(QuillorGenDeadEnd, WritesTheTextSoFarAndSaysWhereItEnded)
{
    TempDir texts;
    const std::vector<std::string> line{"abcdefg", ""};
    WriteVerifiedTexts(texts.Path(), {line, line, line, line});
    const auto got = test::RunProgram({"--texts", texts.Path(), "--degree", "3", "--length", "300", "--seed",
                                       std::to_string(SeedForOpeningSkip(1))});
    EXPECT_EQ(got.ExitCode, 0);
    EXPECT_EQ(got.Out, "Abcdefg\n");
    EXPECT_EQ(got.Err,
              "quillor-gen: dead end: \"fg\" occurs nowhere in the texts with a character after it; "
              "7 characters written\n");
}

}  // namespace
}  // namespace quillor::testing
