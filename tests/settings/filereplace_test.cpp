// Replacing the settings file as a whole: links, owners, the temporary files of
// replaces that died, and replaces killed at any moment.
#include "settings/FileReplace.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quillor::FileReplacement;
using quillor::ReplaceFile;
using quillor::test::TempDir;

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FileReplace, TemporaryFilesOfDeadReplacesGoLiveOnesAndOthersStay)
{
    TempDir dir;
    WriteBytes(dir / "Quillor.ini", "old");
    const std::string prefix = quillor::TemporaryPrefix("Quillor.ini");
    EXPECT_EQ(prefix, ".Quillor.ini.tmp-");
    // A replace that was killed after its temporary file got a name: nobody holds its lock.
    WriteBytes(dir / (prefix + "4711-0"), "half");
    // One that is writing right now holds its lock.
    WriteBytes(dir / (prefix + "4712-0"), "busy");
    const int busy = ::open((dir / (prefix + "4712-0")).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    // Names that are not ours.
    const std::vector<std::string> others = {".Quillor.ini.bak", ".Other.ini.tmp-1-0", "Quillor.ini.tmp-1-0"};
    for (const std::string& name : others) WriteBytes(dir / name, "keep");

    ASSERT_TRUE(ReplaceFile(dir.File("Quillor.ini"), "new"));
    ::close(busy);

    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {prefix + "4712-0", "Quillor.ini"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Entries(), expected);
    EXPECT_EQ(ReadBytes(dir / "Quillor.ini"), "new");
    EXPECT_EQ(ReadBytes(dir / (prefix + "4712-0")), "busy");
}

TEST(FileReplace, ALinkStaysALinkAlsoToAFileNotYetThere)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, where it points
        std::string written;                                     // the file that gets the text
    };
    const Case cases[] = {
        {"relative link", {{"Quillor.ini", "real.ini"}}, "real.ini"},
        {"absolute link", {{"Quillor.ini", "@/real.ini"}}, "real.ini"},
        {"into a folder not yet there", {{"Quillor.ini", "sub/dir/real.ini"}}, "sub/dir/real.ini"},
        {"a chain of links", {{"Quillor.ini", "one.ini"}, {"one.ini", "sub/two.ini"}, {"sub/two.ini", "../real.ini"}},
         "real.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const auto& [link, to] : c.links) {
            fs::create_directories((dir / link).parent_path());
            const std::string target = to[0] == '@' ? dir.Path().string() + to.substr(1) : to;
            fs::create_symlink(target, dir / link);
        }
        ASSERT_TRUE(ReplaceFile(dir.File("Quillor.ini"), "[Data]\r\n"));
        for (const auto& [link, to] : c.links) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(ReadBytes(dir / c.written), "[Data]\r\n");
        // And the second time, when the file is there.
        ASSERT_TRUE(ReplaceFile(dir.File("Quillor.ini"), "[Data]\r\nA=1\r\n"));
        EXPECT_TRUE(fs::is_symlink(dir / "Quillor.ini"));
        EXPECT_EQ(ReadBytes(dir / c.written), "[Data]\r\nA=1\r\n");
    }

    TempDir dir;
    fs::create_symlink("b.ini", dir / "Quillor.ini");
    fs::create_symlink("Quillor.ini", dir / "b.ini");
    EXPECT_FALSE(ReplaceFile(dir.File("Quillor.ini"), "x")) << "links that go round lead to no file";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Quillor.ini", "b.ini"}));
}

TEST(FileReplace, TheFileKeepsItsOwnerGroupAndMode)
{
    TempDir dir;
    const fs::path file = dir / "Quillor.ini";
    WriteBytes(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    // Root saving the file of another user, as with sudo and a HOME left as it was.
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
    }
    ASSERT_TRUE(ReplaceFile(file.string(), "new"));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (!root) GTEST_SKIP() << "the owner of another user's file can be kept by root only";
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
}

// Root saving the settings of a user whose folder it does not own (sudo -E keeps
// XDG_CONFIG_HOME): the folders and the file it makes are the user's, as if the
// user had made them; so is a second save.
TEST(FileReplace, WhatItMakesTakesTheOwnerOfTheFolderItIsMadeIn)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
    TempDir dir;
    const fs::path home = dir / "home";
    ASSERT_TRUE(fs::create_directory(home));
    ASSERT_EQ(::chown(home.c_str(), 4242, 4343), 0);
    const fs::path file = home / "config" / "Quillor" / "Quillor.ini";
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(ReplaceFile(file.string(), text));
        EXPECT_EQ(ReadBytes(file), text);
        for (const fs::path& made : {home / "config", home / "config" / "Quillor", file}) {
            SCOPED_TRACE(made.string());
            struct stat st;
            ASSERT_EQ(::stat(made.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, 4242u);
            EXPECT_EQ(st.st_gid, 4343u);
        }
    }
    // In a folder of its own, what root makes stays root's.
    const fs::path own = dir / "root" / "Quillor.ini";
    ASSERT_TRUE(ReplaceFile(own.string(), "x"));
    struct stat st;
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

// Written piece by piece, the file stays as it was until the commit; given up,
// the replace leaves nothing behind.
TEST(FileReplace, WrittenInPiecesTheFileChangesOnlyAtTheCommit)
{
    TempDir dir;
    const fs::path file = dir / "text.txt";
    WriteBytes(file, "old");
    {
        FileReplacement given(file.string(), FileReplacement::Folders::MustExist);
        ASSERT_GE(given.Descriptor(), 0);
        ASSERT_TRUE(given.Write("half"));
    }
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"text.txt"});

    FileReplacement replace(file.string(), FileReplacement::Folders::MustExist);
    std::string all;
    for (int i = 0; i < 40; ++i) {
        const std::string piece(50000, char('a' + i % 26));
        ASSERT_TRUE(replace.Write(piece));
        all += piece;
        ASSERT_EQ(ReadBytes(file), "old") << "after " << all.size() << " bytes";
    }
    ASSERT_TRUE(replace.Commit()) << std::strerror(replace.Error());
    EXPECT_EQ(replace.Error(), 0);
    EXPECT_EQ(ReadBytes(file), all);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"text.txt"});
}

// What cannot be replaced says why, and nothing changes.
TEST(FileReplace, AReplaceThatCannotBeginSaysWhy)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);  // for "nobody" to reach what is in it
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir / "readonly");
    WriteBytes(dir / "readonly" / "text.txt", "old");
    ASSERT_EQ(::chmod((dir / "readonly" / "text.txt").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((dir / "readonly").c_str(), 0555), 0);
    const struct {
        const char* name;
        std::string path;
        int error;
    } cases[] = {
        {"a folder in the file's place", dir.File("folder"), EISDIR},
        {"a name ending in a slash", dir.File("new") + "/", EISDIR},
        {"a FIFO in the file's place", dir.File("fifo"), EINVAL},
        {"a folder that is not there", dir.File("missing/text.txt"), ENOENT},
        {"a file in place of the folder", dir.File("fifo/text.txt"), ENOTDIR},
        {"a folder that may not be written", dir.File("readonly/text.txt"), EACCES},
    };
    const std::vector<std::string> before = dir.Entries();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const quillor::test::Unprivileged asNobody;
        FileReplacement replace(c.path, FileReplacement::Folders::MustExist);
        EXPECT_LT(replace.Descriptor(), 0);
        EXPECT_FALSE(replace.Write("new"));
        EXPECT_FALSE(replace.Commit());
        EXPECT_EQ(replace.Error(), c.error) << std::strerror(replace.Error());
    }
    EXPECT_EQ(dir.Entries(), before);
    EXPECT_EQ(ReadBytes(dir / "readonly" / "text.txt"), "old");
    EXPECT_EQ(fs::directory_iterator(dir / "readonly")->path().filename(), "text.txt");
    ::chmod((dir / "readonly").c_str(), 0755);
}

// A child replaces the file over and over and is killed at random moments: the
// file is always the old text or the new one, whole; what a kill leaves behind
// is gone after the next replace.
TEST(FileReplace, AKilledReplaceLeavesTheOldFileOrTheNewOneWhole)
{
    TempDir dir;
    const fs::path file = dir / "Quillor.ini";
    // Large, so that a kill often lands inside the writing.
    const std::string a = "[Data]\r\n; " + std::string(4 << 20, 'a') + "\r\nA=1\r\n";
    const std::string b = "[Data]\r\n; " + std::string(3 << 20, 'b') + "\r\nA=2\r\n";
    ASSERT_TRUE(ReplaceFile(file.string(), a));
    std::mt19937 random(12345);
    int leftBehind = 0, old = 0;
    for (int kill = 0; kill < 60; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) ReplaceFile(file.string(), i % 2 ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string now = ReadBytes(file);
        ASSERT_TRUE(now == a || now == b) << "kill " << kill << ": " << now.size() << " bytes";
        old += now == a;
        leftBehind += dir.Entries().size() > 1;
        ASSERT_TRUE(ReplaceFile(file.string(), now));
        ASSERT_EQ(dir.Entries(), std::vector<std::string>{"Quillor.ini"}) << "kill " << kill;
    }
    std::printf("60 kills: %d found the first text, %d the second, %d left a temporary file behind\n", old,
                60 - old, leftBehind);
}

}  // namespace
