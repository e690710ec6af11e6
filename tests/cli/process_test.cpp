// quillor-gen run as a process, against the engine driven directly.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "cli/ClockSeed.h"
#include "cli/Cp1252Utf8.h"
#include "TestSupport.h"
#include "basetext.h"
#include "tests/support/StalledFile.h"

namespace quillor::test {
namespace {

namespace fs = std::filesystem;

// The folder of the base texts, set by the build. Tests that remove or change a text do so in a
// copy made with CopyData, because the other tests read this folder as it is.
const std::string DataDir = QUILLOR_DATA_DIR;

// Builds all of what --stats puts on standard error, so that it can be compared as a whole. The
// counters are indexed from 0 and the files numbered from 1: LastPasses[0] belongs to Btxt1.bxt.
// The folder has to be passed in the spelling the program prints, which is the one given with
// --texts, or the canonical path when the program found the folder itself.
std::string ExpectedStats(const std::string& folder, const ReferenceRun& r)
{
    std::string s = "texts: " + folder + "\n";
    for (int i = 0; i < 4; ++i)
        s += "Btxt" + std::to_string(i + 1) + ".bxt: passes " + std::to_string(r.LastPasses[i]) + ", hits " +
             std::to_string(r.LastHits[i]) + "\n";
    return s + "CharCount: " + std::to_string(r.CharCount) + "\n";
}

// One run described twice: args for the program and settings for the engine driven directly. Both
// must be changed together, or the comparison is between two different runs.
struct SameTextCase {
    const char* name;
    std::vector<std::string> args;  // besides --texts and --stats
    // The rows give seed, degree, length, closing period, attention to case, and folder. Word
    // degrees follow on the 12 character degrees, so --words 1 is 13 here and --words 4 is 16.
    ReferenceSettings settings;
    // False when args ask for cp1252; the engine's bytes are then compared as they are.
    bool utf8 = true;
};

// Text and counters must both agree. The counters also hold the two searches together: a run with
// --line-search has to report the same passes and hits as the indexed search of the reference, not
// just the same text.
TEST(QuillorGenProcess, WritesExactlyTheTextOfTheEngineForTheSameSeed)
{
    // The first row gives only a seed and thereby pins the program's defaults: degree 3, length
    // 250, no closing period, attention to case, and output in UTF-8. The row with $FF passes the
    // same string to both sides, so the hexadecimal reading is compared as well.
    const SameTextCase cases[] = {
        {"defaults", {"--seed", "1"}, {1, 3, "250", false, true, DataDir}},
        {"degree 0", {"--seed", "42", "--degree", "0", "--length", "300"}, {42, 0, "300", false, true, DataDir}},
        {"degree 1, joined spelling", {"--seed=7", "--degree=1"}, {7, 1, "250", false, true, DataDir}},
        {"degree 2", {"--seed", "123456", "--degree", "2", "--length", "400"}, {123456, 2, "400", false, true, DataDir}},
        {"degree 5 with period", {"--seed", "99", "--degree", "5", "--length", "300", "--period"},
         {99, 5, "300", true, true, DataDir}},
        {"degree 12", {"--seed", "4294967295", "--degree", "12", "--length", "150"},
         {4294967295u, 12, "150", false, true, DataDir}},
        {"degree 12 with period", {"--degree", "12", "--period", "--seed", "31", "--length", "80"},
         {31, 12, "80", true, true, DataDir}},
        {"degree 4 ignoring case", {"--seed", "2024", "--degree", "4", "--ignore-case"}, {2024, 4, "250", false, false, DataDir}},
        {"length in hexadecimal", {"--seed", "5", "--length", "$FF"}, {5, 3, "$FF", false, true, DataDir}},
        {"length below the degree", {"--seed", "77", "--degree", "12", "--length", "5"}, {77, 12, "5", false, true, DataDir}},
        // The reference runs the indexed search, the program here the line search.
        {"degree 8 by the line search", {"--seed", "11", "--degree", "8", "--length", "120", "--line-search"},
         {11, 8, "120", false, true, DataDir}},
        {"Windows-1252 output", {"--seed", "8", "--degree", "6", "--encoding", "cp1252"},
         {8, 6, "250", false, true, DataDir}, false},
        {"word degree 1", {"--seed", "3", "--words", "1", "--length", "200"}, {3, 13, "200", false, true, DataDir}},
        {"word degree 2 with period", {"--seed", "40", "--words", "2", "--period"}, {40, 14, "250", true, true, DataDir}},
        {"word degree 3 by the line search", {"--seed", "6", "--words=3", "--length", "300", "--line-search"},
         {6, 15, "300", false, true, DataDir}},
        {"word degree 4 ignoring case", {"--seed", "12", "--words", "4", "--ignore-case", "--length", "400"},
         {12, 16, "400", false, false, DataDir}},
    };
    for (const SameTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceRun expected = RunEngineDirectly(c.settings);

        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--texts", DataDir, "--stats"});
        const ProcessResult got = RunProgram(args);

        EXPECT_EQ(got.ExitCode, 0);
        // The engine's text is Windows-1252; the program converts it and adds one line feed that
        // is not part of the engine's text.
        EXPECT_EQ(got.Out, (c.utf8 ? Cp1252ToUtf8(expected.Text) : expected.Text) + "\n");
        EXPECT_EQ(got.Err, ExpectedStats(DataDir, expected));
    }
}

TEST(QuillorGenProcess, ReferenceRunsAreNotTrivial)
{
    // Guards the comparison above against a reference that says nothing.
    const ReferenceRun d5 = RunEngineDirectly({99, 5, "300", true, true, DataDir});
    EXPECT_GE(d5.Text.size(), 295u);
    EXPECT_EQ(d5.Text.back(), '.');
    const ReferenceRun d12 = RunEngineDirectly({77, 12, "5", false, true, DataDir});
    // A length of 5 does not cut the text to 5 characters at degree 12: 11 come out and the
    // counter stands at 12. The size of the text and CharCount are therefore two different
    // numbers.
    EXPECT_EQ(d12.Text.size(), 11u);
    EXPECT_EQ(d12.CharCount, 12);
    // Different seeds must give different texts; otherwise the comparisons for the same seed would
    // hold even if the program ignored --seed.
    EXPECT_NE(RunEngineDirectly({1, 3, "250", false, true, DataDir}).Text,
              RunEngineDirectly({2, 3, "250", false, true, DataDir}).Text);
    const ReferenceRun w2 = RunEngineDirectly({40, 14, "250", true, true, DataDir});
    EXPECT_GE(w2.Text.size(), 200u);
    // With word degrees the length is an upper bound here: the text with its closing period stays
    // within the 250 characters asked for.
    EXPECT_LE(w2.Text.size(), 250u);
    EXPECT_EQ(w2.Text.back(), '.');
}

// No --texts is given. The second argument of RunProgram is the directory the program is started
// in, and the statistics are expected to name that folder by its canonical path.
TEST(QuillorGenProcess, ReadsTheTextsFromTheCurrentDirectoryByDefault)
{
    const ReferenceRun expected = RunEngineDirectly({314, 4, "200", false, true, DataDir});
    const ProcessResult got = RunProgram({"--seed", "314", "--degree", "4", "--length", "200", "--stats"}, DataDir);
    EXPECT_EQ(got.ExitCode, 0);
    EXPECT_EQ(got.Out, Cp1252ToUtf8(expected.Text) + "\n");
    EXPECT_EQ(got.Err, ExpectedStats(fs::canonical(DataDir).string(), expected));
}

// The counters asked for and not written are lost output: exit 1, the text written all the same.
TEST(QuillorGenProcess, StatsThatStandardErrorDoesNotTakeEndWithOne)
{
    // The arguments leave out --stats, so that each setup can be run with it and without it. The
    // pair shows that the broken standard error matters only once something was to be written
    // there.
    const std::vector<std::string> args = {"--seed", "314", "--degree", "4", "--length", "200", "--texts", DataDir};
    const std::string text = Cp1252ToUtf8(RunEngineDirectly({314, 4, "200", false, true, DataDir}).Text) + "\n";
    struct Case {
        const char* name;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"a full disk", [] {
             // /dev/full takes an open but fails each write with ENOSPC. This runs in the child
             // before the program starts; _exit leaves at once with 126, a code no case expects,
             // so a setup that fails cannot pass for a result of quillor-gen.
             const int fd = ::open("/dev/full", O_WRONLY);
             if (fd < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
         }},
        {"standard error closed", [] { ::close(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessSetup setup;
        setup.BeforeStart = c.setup;
        std::vector<std::string> withStats = args;
        withStats.push_back("--stats");
        const ProcessResult got = RunProgram(withStats, setup);
        EXPECT_EQ(got.ExitCode, 1);
        EXPECT_EQ(got.Out, text);
        // Without --stats nothing was asked of standard error.
        EXPECT_EQ(RunProgram(args, setup).ExitCode, 0);
    }
}

// The seed the program took is not reported, so it is enclosed: the clock is read before and after
// the run, and the seeds in between are tried on the engine until one gives the same text. Degree
// 0 keeps the tries cheap and needs no base texts, which is why the folder is left empty.
TEST(QuillorGenProcess, WithoutASeedTheClockSeedsIt)
{
    const std::uint32_t before = ClockSeed();
    const ProcessResult got = RunProgram({"--degree", "0", "--length", "40"});
    const std::uint32_t after = ClockSeed();
    ASSERT_EQ(got.ExitCode, 0) << got.Err;
    // The clock's seed starts again at midnight. The range from before to after would then be
    // empty and the loop below would try nothing.
    if (after < before) GTEST_SKIP() << "midnight passed during the run";

    bool matched = false;
    for (std::uint32_t seed = before; seed <= after && !matched; ++seed)
        matched = got.Out == Cp1252ToUtf8(RunEngineDirectly({seed, 0, "40", false, true, ""}).Text) + "\n";
    EXPECT_TRUE(matched) << "no seed from " << before << " to " << after << " gives " << got.Out;
}

TEST(QuillorGenProcess, HelpPrintsTheUsage)
{
    const ProcessResult got = RunProgram({"--help"});
    EXPECT_EQ(got.ExitCode, 0);
    // rfind at position 0 finds the usage only at the very start of the output.
    EXPECT_EQ(got.Out.rfind("Usage: quillor-gen [--degree N | --words N] [OPTION]...\n", 0), 0u) << got.Out;
    EXPECT_NE(got.Out.find("--encoding"), std::string::npos);
    EXPECT_EQ(got.Err, "");
}

// The GNU form that help2man reads: program, package and the project's version first.
TEST(QuillorGenProcess, VersionPrintsTheProjectVersion)
{
    const ProcessResult got = RunProgram({"--version"});
    EXPECT_EQ(got.ExitCode, 0);
    EXPECT_EQ(got.Out, "quillor-gen (Quillor) " QUILLOR_VERSION "\nCopyright (C) 2026 Quillor-Projekt\n");
    EXPECT_EQ(got.Err, "");
}

// Each row follows a valid --texts, so a fault reported can only come from the row itself. Where a
// row names --texts again, the later value has to count.
TEST(QuillorGenProcess, BadArgumentsExitWithTwoAndOneLine)
{
    struct Case {
        std::vector<std::string> args;
        const char* messageHas;
    };
    // The degree and the seed are tried just outside their ranges: 13 and -1 against 0 to 12, and
    // 4294967296, one more than 32 bits hold. The last row shows that a --texts path which exists
    // but is no folder is refused even at degree 0, although that degree reads no base text.
    const Case cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"--degree", "13"}, "0 to 12"},
        {{"--degree", "-1"}, "0 to 12"},
        {{"--degree=-1"}, "0 to 12"},
        {{"--degree", "zwei"}, "not a number"},
        {{"--seed", "-1"}, "0 to 4294967295"},
        {{"--seed", "4294967296"}, "0 to 4294967295"},
        {{"--seed", "12x"}, "not a number"},
        {{"--encoding", "latin1"}, "utf-8 or cp1252"},
        {{"--stats=yes"}, "takes no value"},
        {{"--texts"}, "needs a value"},
        {{"Btxt1.bxt"}, "unexpected argument"},
        {{"--texts", DataDir + "/Btxt1.bxt"}, "is not a folder"},
        {{"--texts", "/dev/null"}, "is not a folder"},
        {{"--degree", "0", "--texts", DataDir + "/Btxt1.bxt"}, "is not a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--texts", DataDir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult got = RunProgram(args);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(got.ExitCode, 2);
        EXPECT_EQ(got.Out, "");
        EXPECT_EQ(got.Err.rfind("quillor-gen: ", 0), 0u) << got.Err;
        EXPECT_NE(got.Err.find(c.messageHas), std::string::npos) << got.Err;
        ASSERT_FALSE(got.Err.empty());
        // The first line feed is also the last character, so the message is exactly one complete
        // line.
        EXPECT_EQ(got.Err.find('\n'), got.Err.size() - 1) << got.Err;
    }
}

TEST(QuillorGenProcess, ALengthOutOfRangeIsRefusedInEnglishWithoutARun)
{
    // -5 and 0 lie below the range and 2147483648 is one above it. $FFFFFFFF would turn into -1 if
    // it were forced into a signed 32-bit number, and 99999999999 fits into no 32-bit number at
    // all.
    for (const char* length : {"-5", "0", "2147483648", "$FFFFFFFF", "99999999999"}) {
        const ProcessResult got = RunProgram({"--degree", "3", "--length", length, "--texts", "/nonexistent"});
        EXPECT_EQ(got.ExitCode, 2) << length;
        EXPECT_EQ(got.Out, "");
        // No run: the missing texts are never even looked for.
        EXPECT_EQ(got.Err, "quillor-gen: --length: '" + std::string(length) +
                               "' is not a length from 1 to 2147483647 (decimal, or hexadecimal after $ or 0x)\n");
    }
}

// The target folder must exist and must not hold the texts yet, since copy_file throws when a file
// of that name is there.
void CopyData(const fs::path& to)
{
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "Btxt" + std::to_string(i) + ".bxt";
        fs::copy_file(fs::path(DataDir) / name, to / name);
    }
}

// What the command line says of base texts that are not there: in English, the
// folder and what is missing (the window's message would ask for a reinstall).
std::string NotFound(const fs::path& folder, const std::string& missing, bool named = true)
{
    // canonical throws for a folder that does not exist, so the message for that case is written
    // out where it is needed. Pass named as false when the run had no --texts: the program then
    // adds the hint about that option.
    return "quillor-gen: base texts not found in '" + fs::canonical(folder).string() + "': missing " + missing +
           (named ? "" : " (--texts names the folder they are in)") + "\n";
}
// The names stand in the order of their numbers, as the message lists them.
const std::string AllFour = "Btxt1.bxt, Btxt2.bxt, Btxt3.bxt, Btxt4.bxt";
// Expected for a text that is there but fails the check, and also for one whose reading was given
// up. Texts that are missing get the English line from NotFound instead.
const std::string Changed = "Achtung: Die Basistexte sind ver\xC3\xA4ndert worden. Quillor muss neu installiert werden.\n";

// Three ways for texts to be missing: no folder at all, one text gone, and a folder with nothing
// in it. All end with exit code 3 and no output, and --stats must not add its lines to the
// message.
TEST(QuillorGenProcess, MissingTextsEndWithThreeAndTheFatalMessage)
{
    TempDir oneMissing;
    CopyData(oneMissing.Path());
    fs::remove(oneMissing.Path() / "Btxt3.bxt");

    TempDir empty;
    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/texts", "quillor-gen: base texts not found: there is no folder '/nonexistent/texts'\n"},
        {oneMissing.Path().string(), NotFound(oneMissing.Path(), "Btxt3.bxt")},
        {empty.Path().string(), NotFound(empty.Path(), AllFour)},
    };
    for (const auto& [folder, said] : cases) {
        const ProcessResult got = RunProgram({"--seed", "1", "--texts", folder, "--stats"});
        EXPECT_EQ(got.ExitCode, 3) << folder;
        EXPECT_EQ(got.Out, "");
        EXPECT_EQ(got.Err, said);
    }

    // Degrees 0 and 1 read no base text.
    for (const char* degree : {"0", "1"}) {
        const ProcessResult got = RunProgram({"--seed", "1", "--degree", degree, "--texts", "/nonexistent/texts"});
        EXPECT_EQ(got.ExitCode, 0) << degree;
        EXPECT_EQ(got.Err, "");
    }
}

// A text on a stalled mount: no answer ever comes. quillor-gen gives the read
// up after FileRead::NoAnswerLimit, as for a text that cannot be read, says so
// and closes the text; its process ends once the kernel lets the read go,
// which for a read the file system has taken is only when that answers.
TEST(QuillorGenProcess, ATextThatNeverAnswersIsGivenUpWithThree)
{
    // The mount and the texts lie in separate folders. Only Btxt2.bxt leads into the mount, so the
    // other three can be read as usual and the run stalls at one text alone.
    TempDir mount, texts;
    fs::create_directory(mount.Path() / "mnt");
    StalledFile stalled((mount.Path() / "mnt").string());
    if (!stalled.Mounted()) GTEST_SKIP() << "no FUSE mount here (it needs root and /dev/fuse)";
    CopyData(texts.Path());
    fs::remove(texts.Path() / "Btxt2.bxt");
    fs::create_symlink(stalled.Path(), texts.Path() / "Btxt2.bxt");
    ProcessSetup setup;
    // Longer than the 40 seconds the test waits below, so that the program is not stopped for its
    // time before the test has seen whether it gives up.
    setup.Limit = std::chrono::seconds(50);
    ProcessResult got;
    // RunProgram returns only when the process has ended, so it runs on a thread of its own while
    // this one watches the stalled file. got may be read only after the join.
    std::thread run([&] { got = RunProgram({"--seed", "1", "--degree", "5", "--texts", texts.Path().string()}, setup); });
    // Given up while the read still waits: the text is closed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (stalled.Closes() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Noted before the reads are released, because a close after that would say nothing about
    // giving up.
    const bool gaveUp = stalled.Closes() > 0;
    // Released whether or not the program gave up; with its read still held the process could not
    // end, and the join would wait for it.
    stalled.ReleaseReads();
    run.join();
    EXPECT_TRUE(gaveUp) << "quillor-gen waited for the read";
    EXPECT_GE(stalled.ReadsAsked(), 1);
    EXPECT_FALSE(got.TimedOut);
    EXPECT_EQ(got.ExitCode, 3);
    EXPECT_EQ(got.Out, "");
    EXPECT_EQ(got.Err, Changed);
}

// quillor-gen as an install lays it out: the program in bin/, the texts (or
// none) in share/quillor beside it.
class InstalledCopy {
public:
    // Without texts the data folder is not created either, so the program finds nothing beside
    // itself.
    explicit InstalledCopy(bool withTexts)
    {
        fs::create_directories(prefix_.Path() / "bin");
        fs::copy_file(QUILLOR_GEN_PROGRAM, Program());
        if (withTexts) {
            fs::create_directories(Texts());
            CopyData(Texts());
        }
    }
    fs::path Program() const { return prefix_.Path() / "bin" / "quillor-gen"; }
    // Builds the path from bin/ by the same relative step the build defines. lexically_normal
    // resolves its ".." parts without touching the disk, so create_directories gets a plain path
    // to a folder that is not there yet.
    fs::path Texts() const { return (prefix_.Path() / "bin" / QUILLOR_DATA_FROM_BINDIR).lexically_normal(); }

private:
    TempDir prefix_;
};

// Fixes the order of the places: --texts first, then the current directory, then the texts
// installed beside the program. The texts are the same in all of them, so the output cannot tell
// them apart; only the folder named in the statistics shows which one was used.
TEST(QuillorGenProcess, WithoutTextsInTheCurrentDirectoryTheInstalledOnesAreRead)
{
    const InstalledCopy installed(true);
    const ReferenceRun expected = RunEngineDirectly({314, 3, "50", false, true, DataDir});
    enum class Used { Installed, Current, Requested, NoneFound };
    struct Case {
        const char* name;
        std::vector<const char*> inCurrent;  // base texts in the current directory
        bool requestData;                    // --texts names the data folder
        // What the run is expected to use; it also selects the checks below.
        Used used;
    };
    const Case cases[] = {
        {"empty current directory", {}, false, Used::Installed},
        {"texts in the current directory come first", {"Btxt1.bxt", "Btxt2.bxt", "Btxt3.bxt", "Btxt4.bxt"}, false,
         Used::Current},
        {"one text is enough to make it the folder, and the run finds the rest missing", {"Btxt2.bxt"}, false,
         Used::NoneFound},
        {"--texts comes before both", {"Btxt2.bxt"}, true, Used::Requested},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir current;
        for (const char* name : c.inCurrent) fs::copy_file(fs::path(DataDir) / name, current.Path() / name);
        std::vector<std::string> args = {"--seed", "314", "--degree", "3", "--length", "50", "--stats"};
        if (c.requestData) args.insert(args.end(), {"--texts", DataDir});

        // The second argument is the directory to start in and the third the program to start,
        // here the installed copy instead of the one in the build.
        const ProcessResult got = RunProgram(args, current.Path(), installed.Program());
        // A single base text makes the current directory the chosen folder. The complete set
        // beside the program must not fill the gaps, so the other three are reported as missing
        // there.
        if (c.used == Used::NoneFound) {
            EXPECT_EQ(got.ExitCode, 3);
            EXPECT_EQ(got.Err, NotFound(current.Path(), "Btxt1.bxt, Btxt3.bxt, Btxt4.bxt", false));
            continue;
        }
        // Folders the program finds by itself are named by their canonical path; the one given
        // with --texts is named as it was written.
        const std::string folder = c.used == Used::Installed  ? fs::canonical(installed.Texts()).string()
                                   : c.used == Used::Current ? fs::canonical(current.Path()).string()
                                                             : DataDir;
        EXPECT_EQ(got.ExitCode, 0);
        EXPECT_EQ(got.Out, Cp1252ToUtf8(expected.Text) + "\n");
        EXPECT_EQ(got.Err, ExpectedStats(folder, expected));
    }
}

// The result depends on the machine, so the test first looks for texts in the configured folder
// and then expects either a run with them or the message that none were found.
TEST(QuillorGenProcess, WithNoTextsBesideItTheConfiguredInstallIsTried)
{
    // Where the build would install to; on this machine it may or may not hold texts.
    const fs::path configured = QUILLOR_INSTALLED_TEXTS;
    // With an error code, exists gives false for a folder that cannot be reached and does not
    // throw.
    std::error_code ec;
    const bool configuredHasTexts = fs::exists(configured / "Btxt1.bxt", ec);

    const InstalledCopy bare(false);
    TempDir empty;
    // Neither program is expected to have texts beside it: one is the bare copy, the other the
    // program as the build leaves it.
    for (const fs::path& program : {bare.Program(), fs::path(QUILLOR_GEN_PROGRAM)}) {
        SCOPED_TRACE(program);
        const ProcessResult got = RunProgram({"--seed", "1", "--stats"}, empty.Path(), program);
        if (configuredHasTexts) {
            EXPECT_EQ(got.ExitCode, 0);
            // Only the line with the folder is compared, because the question here is which folder
            // was taken, not what the run counted.
            EXPECT_EQ(got.Err.rfind("texts: " + configured.lexically_normal().string() + "\n", 0), 0u) << got.Err;
        } else {
            EXPECT_EQ(got.ExitCode, 3);
            EXPECT_EQ(got.Out, "");
            EXPECT_EQ(got.Err, NotFound(empty.Path(), AllFour, false));
        }
    }
}

TEST(QuillorGenProcess, AChangedTextEndsWithThreeAndTheFatalMessage)
{
    TempDir copy;
    CopyData(copy.Path());
    const fs::path changed = copy.Path() / "Btxt2.bxt";
    {
        // Opening for reading and writing keeps the content, which writing alone would cut to
        // nothing. The block around it closes the stream, so the changed byte is in the file
        // before the reader opens it.
        std::fstream f(changed, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(5000);
        const char c = static_cast<char>(f.get());
        // Reading moved the position on to 5001, so it is set back to write over the same byte. A
        // file stream also needs a seek between reading and writing.
        f.seekp(5000);
        // Flips the lowest bit, so the byte is certain to change, as 0x61 to 0x60, while the
        // length of the file stays the same.
        f.put(static_cast<char>(c ^ 0x01));
    }
    BaseTextReader reader;
    ASSERT_TRUE(reader.Open(changed.string()));
    // BaseTexts counts from 0, so index 1 is Btxt2.bxt. Without this check a byte that did not
    // matter to the checksum would make the test fail for a reason that is hard to find.
    ASSERT_NE(TextChecksum(reader), BaseTexts[1].Checksum) << "the flipped byte must change the checksum";
    reader.Close();

    const ProcessResult got = RunProgram({"--seed", "1", "--degree", "2", "--texts", copy.Path().string()});
    EXPECT_EQ(got.ExitCode, 3);
    EXPECT_EQ(got.Out, "");
    EXPECT_EQ(got.Err, Changed);
}

TEST(QuillorGenProcess, AFifoOrADeviceInPlaceOfATextIsNotFoundAndNothingWaits)
{
    for (const char* damage : {"fifo", "link to /dev/zero"}) {
        SCOPED_TRACE(damage);
        TempDir texts;
        CopyData(texts.Path());
        const fs::path victim = texts.Path() / "Btxt2.bxt";
        // The name has to be free, since neither mkfifo nor create_symlink replaces an existing
        // file.
        fs::remove(victim);
        if (std::string(damage) == "fifo")
            ASSERT_EQ(::mkfifo(victim.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", victim);
        ProcessSetup setup;
        // Turns a program that waits into a failed check of TimedOut, so that the test does not
        // hang with it.
        setup.Limit = std::chrono::seconds(20);
        const ProcessResult got = RunProgram({"--seed", "1", "--texts", texts.Path().string()}, setup);
        EXPECT_FALSE(got.TimedOut);
        EXPECT_EQ(got.ExitCode, 3);
        EXPECT_EQ(got.Out, "");
        EXPECT_EQ(got.Err, "quillor-gen: base texts not found in '" + fs::canonical(texts.Path()).string() +
                               "': cannot read Btxt2.bxt (not a regular file)\n");
    }
}

// Standard output set up in the child, just before quillor-gen starts.
void StdoutTo(const char* path)
{
    // Opens without O_CREAT, so the path must exist. A failed setup leaves with 126, which no test
    // here takes for a result of quillor-gen.
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(126);
}

void StdoutToAPipeNobodyReads()
{
    // Once both ends are closed, descriptor 1 is the only one left on the pipe and it can only
    // write. With no reader anywhere, the first write raises SIGPIPE, or fails with EPIPE where
    // that signal is ignored.
    int ends[2];
    if (::pipe(ends) != 0 || ::dup2(ends[1], 1) < 0) ::_exit(126);
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(QuillorGenProcess, OutputThatTakesNothingEndsWithOneAndALineNamingTheError)
{
    // The program and its texts where "nobody" reaches them, wherever the build lies.
    const InstalledCopy installed(true);
    // Two steps up from bin/quillor-gen lead to the folder that holds the whole installed copy.
    ASSERT_EQ(::chmod(installed.Program().parent_path().parent_path().c_str(), 0755), 0);
    const std::vector<std::string> shortRun = {"--seed", "1", "--degree", "2", "--length", "50", "--texts",
                                               installed.Texts().string()};
    // Degree 0 needs no base texts, and 100,000 characters go far past the 20,000 bytes of the
    // file-size case. The short run has only 50 characters, so its error may come up as late as
    // the final flush and must be reported just the same.
    const std::vector<std::string> longRun = {"--seed", "1", "--degree", "0", "--length", "100000"};
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> setup;
        // The errno value whose text has to end the message.
        int error;
    };
    const Case cases[] = {
        {"standard output closed", shortRun, [] { ::close(1); }, EBADF},
        {"standard output closed, a long text", longRun, [] { ::close(1); }, EBADF},
        {"a full disk", shortRun, [] { StdoutTo("/dev/full"); }, ENOSPC},
        {"a full disk, a long text", longRun, [] { StdoutTo("/dev/full"); }, ENOSPC},
        {"a full disk, the help", {"--help"}, [] { StdoutTo("/dev/full"); }, ENOSPC},
        {"a pipe nobody reads, SIGPIPE ignored", longRun,
         [] {
             // An ignored signal stays ignored when the new program is started. The write then
             // returns EPIPE, which quillor-gen can report, where SIGPIPE would have ended it
             // silently.
             StdoutToAPipeNobodyReads();
             ::signal(SIGPIPE, SIG_IGN);
         },
         EPIPE},
        // As a disk that fills up after the first 20,000 bytes.
        {"a file-size limit", longRun,
         [] {
             // The limit counts for regular files and not for pipes, so this case relies on
             // RunProgram collecting standard output in a file. Going past the limit also raises
             // SIGXFSZ, which ends a process by default; exit code 1 and a message show that
             // quillor-gen lives through it.
             const rlimit limit{20000, 20000};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProcessSetup setup;
        setup.BeforeStart = c.setup;
        const ProcessResult got = RunProgram(c.args, setup);
        EXPECT_EQ(got.ExitCode, 1);
        EXPECT_EQ(got.Err, "quillor-gen: cannot write to standard output: " + std::string(std::strerror(c.error)) + "\n");
        if (c.error == EFBIG) {
            const std::string text = Cp1252ToUtf8(RunEngineDirectly({1, 0, "100000", false, true, ""}).Text);
            EXPECT_EQ(got.Out.size(), 20000u);
            // Compared inside EXPECT_TRUE, so that a failure does not print 20,000 characters
            // twice.
            EXPECT_TRUE(got.Out == text.substr(0, 20000)) << "the text up to the limit";
        }
    }

    // SIGPIPE as it comes ends quillor-gen as it ends any tool, at once.
    ProcessSetup setup;
    setup.BeforeStart = StdoutToAPipeNobodyReads;
    const ProcessResult got = RunProgram(longRun, setup);
    // RunProgram gives the end by a signal as the negative signal number, so this differs from the
    // exit codes of the program itself.
    EXPECT_EQ(got.ExitCode, -SIGPIPE);
    EXPECT_EQ(got.Err, "");
}

TEST(QuillorGenProcess, TheTextComesOutWhileItIsMadeWhateverTheLength)
{
    // The longest length there is: held back whole, no byte would come for a long time.
    const std::size_t wanted = 256 * 1024;
    // O_CLOEXEC closes both ends when the program starts, except for the copy that dup2 puts on
    // descriptor 1, which does not inherit the flag. If the program kept the reading end open
    // itself, it would never get SIGPIPE once the test stops reading.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ProcessSetup setup;
    setup.BeforeStart = [&ends] {
        if (::dup2(ends[1], 1) < 0) ::_exit(126);
    };
    // Longer than the 30 seconds of reading below, so a run that is still going is ended by the
    // closed pipe and not by the time limit.
    setup.Limit = std::chrono::seconds(60);
    ProcessResult got;
    // RunProgram returns only at the end of the run, and the pipe has to be read while the program
    // is writing.
    std::thread run([&] {
        got = RunProgram({"--seed", "1", "--degree", "3", "--length", "2147483647", "--texts", DataDir}, setup);
    });

    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char block[65536];
    // The test holds a writing end of its own until after the join, so the end of the program does
    // not show as the end of the pipe. If the program stops early, it is the deadline that ends
    // this loop.
    while (out.size() < wanted && std::chrono::steady_clock::now() < deadline) {
        pollfd p{ends[0], POLLIN, 0};
        // Waits 100 ms at most, so the deadline is looked at even while no text arrives.
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(ends[0], block, sizeof block);
        if (n <= 0) break;
        out.append(block, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);  // the reader goes away: SIGPIPE ends the run
    // The reading end has to be closed before this join, or the run would go on towards its two
    // thousand million characters until the limit stops it.
    run.join();
    ::close(ends[1]);

    // Comes after the join because ASSERT leaves the test at once, and destroying a thread that
    // has not been joined ends the whole test program.
    ASSERT_GE(out.size(), wanted) << "no text while the run went on";
    EXPECT_FALSE(got.TimedOut);
    EXPECT_EQ(got.ExitCode, -SIGPIPE);
    // The run with a shorter length makes the same text up to its end.
    const std::string text = Cp1252ToUtf8(RunEngineDirectly({1, 3, "300000", false, true, DataDir}).Text);
    EXPECT_TRUE(out.compare(0, wanted, text, 0, wanted) == 0);
}

// Gives the bytes unchanged. A file that is not there gives an empty string, so comparing with
// "old" also shows that the file still exists.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Expects a text with plain line feeds: "a\nb" becomes "a\r\nb", while a CR LF already there would
// end up with two carriage returns.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// --output: the text that standard output would get, into the file in one
// replace; in cp1252 with the line ends of Windows, as the window saves it.
TEST(QuillorGenProcess, OutputPutsTheTextIntoTheFileInOneReplace)
{
    const std::vector<std::string> run = {"--seed", "8", "--degree", "6", "--texts", DataDir};
    const std::vector<std::string> samples = {"--all-degrees", "--seed", "3", "--length", "60", "--texts", DataDir};
    // Takes the arguments by value, so run and samples stay as they are for the other rows.
    const auto with = [](std::vector<std::string> args, const char* more) {
        if (more) args.push_back(more);
        return args;
    };
    const std::string text = RunEngineDirectly({8, 6, "250", false, true, DataDir}).Text;
    // For every degree at once there is no reference run here, so the file is compared with what
    // the program itself writes to standard output.
    const std::string sampleLines = RunProgram(samples).Out;
    // Guards the two rows built from it: the degrees from 0 to 12 alone are 13, so a sample of all
    // of them has more than 12 line ends.
    ASSERT_GT(std::count(sampleLines.begin(), sampleLines.end(), '\n'), 12);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string file;
    };
    // The encoding decides the line ends in the file: UTF-8 keeps LF and cp1252 gets CR LF.
    // Standard output has LF in both, which is why the last row passes it through WithCrLf.
    const Case cases[] = {
        {"UTF-8 with LF", run, Cp1252ToUtf8(text) + "\n"},
        {"Windows-1252 with CR LF", with(run, "--encoding=cp1252"), text + "\r\n"},
        {"every degree, UTF-8", samples, sampleLines},
        {"every degree, Windows-1252", with(samples, "--encoding=cp1252"),
         WithCrLf(RunProgram(with(samples, "--encoding=cp1252")).Out)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "text.txt";
        std::ofstream(file) << "the old text, longer than some new ones could be";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--output", file.string()});
        const ProcessResult got = RunProgram(args);
        EXPECT_EQ(got.ExitCode, 0) << got.Err;
        EXPECT_EQ(got.Out, "");
        EXPECT_EQ(got.Err, "");
        EXPECT_TRUE(ReadFile(file) == c.file) << ReadFile(file);
        // Nothing but the file itself may be left in the folder, so no temporary file stays behind
        // after the replace.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"text.txt"});
    }
}

// A file that cannot be written is said in one line, exit 1; a run that fails on
// the way leaves the old file as it was, and nothing beside it.
TEST(QuillorGenProcess, AnOutputThatCannotBeWrittenLeavesTheOldFile)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);  // for the runs without rights to reach in
    fs::create_directory(dir / "folder");
    fs::create_directory(dir / "readonly");
    const fs::path old = dir / "readonly" / "text.txt";
    std::ofstream(old) << "old";
    // The file may be written by anyone but its folder by no one. Writing into the old file
    // directly would work, so the EACCES expected below shows that the text goes through a new
    // file in the same folder.
    ASSERT_EQ(::chmod(old.c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir / "readonly").c_str(), 0555), 0);
    // The program and its texts where "nobody" reaches them, wherever the build lies.
    const InstalledCopy installed(true);
    ASSERT_EQ(::chmod(installed.Program().parent_path().parent_path().c_str(), 0755), 0);
    const std::vector<std::string> shortRun = {"--seed", "1", "--degree", "2", "--length", "50", "--texts",
                                               installed.Texts().string()};
    const std::vector<std::string> longRun = {"--seed", "1", "--degree", "0", "--length", "1000000"};
    // Root is not held back by the permission bits, so a test run as root gives up its rights in
    // the child. The group goes first, because after setuid the process may no longer change it.
    // Any other user is bound by the bits already and needs no change.
    const auto asNobody = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        fs::path file;
        std::function<void()> setup;
        int exitCode;
        std::string errorHas;
    };
    const Case cases[] = {
        {"a folder that is not there", shortRun, dir / "missing" / "text.txt", {}, 1,
         ": " + std::string(std::strerror(ENOENT))},
        {"a folder in the file's place", shortRun, dir / "folder", {}, 1, ": " + std::string(std::strerror(EISDIR))},
        {"a device", shortRun, "/dev/null", {}, 1, ": not a regular file"},
        {"a folder that may not be written", shortRun, old, asNobody, 1, ": " + std::string(std::strerror(EACCES))},
        // As a disk that fills up after the first 20,000 bytes.
        {"a file-size limit", longRun, dir / "folder" / "big.txt",
         [] {
             // Here the limit meets the file that --output writes, since nothing goes to standard
             // output in these runs.
             const rlimit limit{20000, 20000};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         1, ": " + std::string(std::strerror(EFBIG))},
        {"texts missing", {"--degree", "3", "--texts", (dir / "folder").string()}, dir / "folder" / "big.txt", {}, 3,
         "base texts not found"},
    };
    // The target of the last two rows. One run fails while it is writing and the other before it
    // has any text; the old content must outlast both.
    std::ofstream(dir / "folder" / "big.txt") << "old";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--output", c.file.string()});
        ProcessSetup setup;
        // The installed copy is started because the program is loaded after the setup, when the
        // child may already be running as nobody.
        setup.Program = installed.Program();
        setup.BeforeStart = c.setup;
        const ProcessResult got = RunProgram(args, setup);
        EXPECT_EQ(got.ExitCode, c.exitCode);
        EXPECT_EQ(got.Out, "");
        // Missing texts end with 3 and a message of their own, so the line that names the output
        // file is expected only with 1.
        if (c.exitCode == 1) {
            EXPECT_EQ(got.Err.rfind("quillor-gen: cannot write '" + c.file.string() + "'", 0), 0u);
        }
        EXPECT_NE(got.Err.find(c.errorHas), std::string::npos) << got.Err;
        EXPECT_EQ(got.Err.find('\n'), got.Err.size() - 1) << got.Err;
    }
    EXPECT_EQ(ReadFile(old), "old");
    EXPECT_EQ(ReadFile(dir / "folder" / "big.txt"), "old");
    // Names at the top level only, so what lies inside the folder is looked at separately in the
    // next check.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"folder", "readonly"}));
    EXPECT_EQ(fs::directory_iterator(dir / "folder")->path().filename(), "big.txt");
    ::chmod((dir / "readonly").c_str(), 0755);
}

// A slow run's text reaches a pipe or a terminal while the run goes on, long
// before a buffer's worth is made.
TEST(QuillorGenProcess, ASlowRunsTextComesOutBeforeABufferIsFull)
{
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "a terminal" : "a pipe");
        int reader = -1, writer = -1;
        if (terminal) {
            // A pseudo-terminal has two ends: the test reads from this one and the program writes
            // to the other. The other end can be opened only after grantpt and unlockpt. O_NOCTTY
            // keeps it from becoming the controlling terminal of the test.
            reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            ASSERT_EQ(::grantpt(reader), 0);
            ASSERT_EQ(::unlockpt(reader), 0);
            writer = ::open(::ptsname(reader), O_RDWR | O_NOCTTY | O_CLOEXEC);
        } else {
            int ends[2];
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            reader = ends[0];
            writer = ends[1];
        }
        ASSERT_GE(writer, 0);
        ProcessSetup setup;
        // dup2 makes a copy without the close-on-exec flag, so descriptor 1 is all the program
        // keeps of the pipe or terminal.
        setup.BeforeStart = [writer] {
            if (::dup2(writer, 1) < 0) ::_exit(126);
        };
        // Longer than the 30 seconds of waiting for the first bytes, so that TimedOut does not
        // stem from the waiting itself.
        setup.Limit = std::chrono::seconds(60);
        ProcessResult got;
        // Degree 12 searched line by line: minutes for 64 KiB.
        std::thread run([&] {
            got = RunProgram({"--seed", "1", "--degree", "12", "--line-search", "--length", "2147483647", "--texts",
                              DataDir},
                             setup);
        });
        std::string first;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The first piece that arrives is enough. A poll or read that brings nothing just leads to
        // another try until the deadline.
        while (first.empty() && std::chrono::steady_clock::now() < deadline) {
            pollfd p{reader, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char block[65536];
            const ssize_t n = ::read(reader, block, sizeof block);
            if (n > 0) first.assign(block, static_cast<std::size_t>(n));
        }
        ::close(reader);  // the reader goes away: the run ends (SIGPIPE, or a hang-up)
        // Joined before the assertion on first, which would otherwise leave the test with the
        // thread still running.
        run.join();
        ::close(writer);
        EXPECT_FALSE(got.TimedOut);
        ASSERT_FALSE(first.empty()) << "no text while the run went on";
        // The block holds 65,536 bytes, so a program that kept its text back until 64 KiB were
        // ready would fill it and fail here.
        EXPECT_LT(first.size(), 65536u);
        // What came is the beginning of the text, however little of it was made by then.
        const std::string text = Cp1252ToUtf8(RunEngineDirectly({1, 12, "20000", false, true, DataDir}).Text);
        ASSERT_LE(first.size(), text.size());
        EXPECT_EQ(first, text.substr(0, first.size()));
    }
}

}  // namespace
}  // namespace quillor::test
