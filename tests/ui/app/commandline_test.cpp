// The window program's command line: its own options, Qt's options passed on
// with their values, and the files made absolute against the caller's folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ui/app/CommandLine.h"

using namespace quillor;
using Outcome = CommandLine::Outcome;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> args;
    Outcome result;
    std::vector<std::string> files;
    std::vector<std::string> qt;
    std::string error;
};

const Case Cases[] = {
    {"no arguments", {}, Outcome::Run, {}, {}, ""},
    {"relative names from the current folder", {"a.txt", "sub/b.txt", "./c.txt", "d//e.txt"}, Outcome::Run,
     {"/home/u/a.txt", "/home/u/sub/b.txt", "/home/u/c.txt", "/home/u/d/e.txt"}, {}, ""},
    // Behind a link ".." is not the folder the name shows: it stays for the file system.
    {"an absolute name as it is, .. kept", {"/tmp/x.txt", "../y.txt"}, Outcome::Run,
     {"/tmp/x.txt", "/home/u/../y.txt"}, {}, ""},
    {"the launcher's folder before the files", {"--caller-directory=/srv/work", "a.txt", "/abs.txt"}, Outcome::Run,
     {"/srv/work/a.txt", "/abs.txt"}, {}, ""},
    {"a caller whose folder had gone", {"--caller-directory=", "a.txt"}, Outcome::Run, {"/home/u/a.txt"}, {}, ""},
    {"Qt's options with their values, one dash or two",
     {"-platform", "offscreen", "a.txt", "--style", "fusion", "-reverse", "-display", ":5", "--geometry", "9x9"},
     Outcome::Run, {"/home/u/a.txt"}, {"-platform", "offscreen", "--style", "fusion", "-reverse", "-display", ":5",
                                       "--geometry", "9x9"}, ""},
    {"a value that looks like an option", {"-qwindowtitle", "--help"}, Outcome::Run, {}, {"-qwindowtitle", "--help"}, ""},
    {"after -- every name is a file", {"--", "-reverse", "--help", "-"}, Outcome::Run,
     {"/home/u/-reverse", "/home/u/--help", "/home/u/-"}, {}, ""},
    {"a lone dash is a file", {"-"}, Outcome::Run, {"/home/u/-"}, {}, ""},
    {"help wins over what follows", {"a.txt", "--help", "--bogus"}, Outcome::Help, {}, {}, ""},
    {"version", {"--version"}, Outcome::Version, {}, {}, ""},
    {"an unknown long option", {"a.txt", "--bogus=1"}, Outcome::Error, {}, {}, "unknown option '--bogus' (see --help)"},
    {"an unknown short option", {"-x"}, Outcome::Error, {}, {}, "unknown option '-x' (see --help)"},
    {"help takes no value", {"--version=2"}, Outcome::Error, {}, {}, "option '--version' takes no value"},
    {"Qt's value after an equals sign", {"-platform=offscreen"}, Outcome::Error, {}, {},
     "option '-platform' takes its value as the next argument"},
    {"Qt's option without its value", {"a.txt", "-style"}, Outcome::Error, {}, {}, "option '-style' needs a value"},
    {"a relative caller folder", {"--caller-directory=rel"}, Outcome::Error, {}, {},
     "the caller's directory must be absolute, not 'rel'"},
};

}  // namespace

TEST(CommandLine, OptionsFilesAndQtsOptions)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ParseCommandLine(c.args, "/home/u");
        EXPECT_EQ(line.Result, c.result);
        EXPECT_EQ(line.Error, c.error);
        if (c.result != Outcome::Run) continue;
        EXPECT_EQ(line.Files, c.files);
        EXPECT_EQ(line.QtArguments, c.qt);
    }
}

// Without a current folder (it had gone) a relative name stays relative, and
// fails as a missing file does.
TEST(CommandLine, NoCurrentFolderLeavesRelativeNames)
{
    const CommandLine line = ParseCommandLine({"a.txt", "/b.txt"}, "");
    EXPECT_EQ(line.Files, (std::vector<std::string>{"a.txt", "/b.txt"}));
}

// help2man makes the manual page from these: a usage line, the options in
// their column, the version as "program (package) version".
TEST(CommandLine, HelpAndVersionInTheUsualForm)
{
    const std::string help = HelpText();
    EXPECT_EQ(help.rfind("Usage: quillor [OPTION]... [FILE]...\n", 0), 0u);
    EXPECT_NE(help.find("\n      --help       display this help and exit\n"), std::string::npos);
    EXPECT_NE(help.find("\n      --version    output version information and exit\n"), std::string::npos);
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
        start = end + 1;
    }
    EXPECT_EQ(VersionText().rfind("quillor (Quillor) " QUILLOR_VERSION "\n", 0), 0u) << VersionText();
}

namespace {

// The built program run by the shell without a display (nor Qt's platform
// named), so that it could not make a window if it tried: its output, then
// "rc=" and its exit status.
std::string RunWithoutDisplay(const std::string& args)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" QUILLOR_PROGRAM "' " + args +
                                "; echo rc=$?";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

}  // namespace

TEST(CommandLine, TheProgramAnswersOnTheTerminalWithoutADisplay)
{
    EXPECT_EQ(RunWithoutDisplay("--version 2>&1"), VersionText() + "rc=0\n");
    EXPECT_EQ(RunWithoutDisplay("--help 2>&1"), HelpText() + "rc=0\n");
    EXPECT_EQ(RunWithoutDisplay("a.txt --bogus 2>&1 >/dev/null"), "quillor: unknown option '--bogus' (see --help)\nrc=2\n");
    EXPECT_EQ(RunWithoutDisplay("--help 2>&1 >/dev/full"), "quillor: cannot write to standard output\nrc=1\n");
}
