/*
 * Starts a program in a child process and collects its exit status and output, or runs the engine
 * inside the test to get values to compare with. The child's output goes through files in a
 * temporary folder, which are read once it has ended. A TempFile serves code that writes to a
 * descriptor and closes it, after which the bytes can still be read.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine.h"
#include "headlesshost.h"

namespace quillor::test {

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TempFile::TempFile()
{
    TempDir dir;
    const auto path = dir.Path() / "file";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot make a file in " + dir.Path().string());
    // The second descriptor keeps the unlinked file readable after the writer has closed the
    // first.
    copy_ = ::dup(fd_);
}

// fd_ is left alone: its writer closes it, and by now the number may belong to another file.
TempFile::~TempFile() { ::close(copy_); }

std::string TempFile::Contents() const
{
    std::string bytes;
    char block[65536];
    for (off_t at = 0;;) {
        // Both descriptors share one file position; reading at an explicit offset leaves the
        // writer's where it is.
        const ssize_t n = ::pread(copy_, block, sizeof block, at);
        if (n <= 0) break;
        bytes.append(block, static_cast<std::size_t>(n));
        at += n;
    }
    return bytes;
}

ProcessResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
                         const std::filesystem::path& program)
{
    ProcessSetup setup;
    setup.WorkingDir = workingDir;
    setup.Program = program;
    return RunProgram(args, setup);
}

ProcessResult RunProgram(const std::vector<std::string>& args, const ProcessSetup& setup)
{
    // A file takes output without a reader, where a full pipe would block the child while the
    // parent only waits.
    TempDir capture;
    const auto outPath = capture.Path() / "stdout";
    const auto errPath = capture.Path() / "stderr";

    std::vector<std::string> argStrings{setup.Program.empty() ? std::string(QUILLOR_GEN_PROGRAM)
                                                              : setup.Program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers reach into argStrings, which must not change from here on.
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // 126 reports a failed preparation, 127 a program that could not be started; _exit leaves
        // the buffers copied from the parent unflushed.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        ::close(out);
        ::close(err);
        if (!setup.WorkingDir.empty() && ::chdir(setup.WorkingDir.c_str()) != 0) ::_exit(126);
        if (setup.BeforeStart) setup.BeforeStart();
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }

    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + setup.Limit;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
        // After the kill the loop goes on until waitpid has reaped the child; the flag keeps it
        // from being killed twice.
        if (!result.TimedOut && std::chrono::steady_clock::now() > deadline) {
            result.TimedOut = true;
            ::kill(pid, SIGKILL);
        }
        ::usleep(2000);
    }
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.Out = ReadAll(outPath);
    result.Err = ReadAll(errPath);
    return result;
}

ReferenceRun RunEngineDirectly(const ReferenceSettings& settings)
{
    HeadlessHost host({settings.Degree, settings.Length, settings.CaseSensitive, settings.Period});
    Engine engine(host);
    engine.SetTextFolder(settings.Texts);
    engine.FormShow(settings.Seed);
    if (const Installation found = engine.StartGeneration(); found != Installation::Intact)
        throw std::runtime_error(InstallationMessage(found));
    return {host.Text(), host.ShownHits(), host.ShownPasses(), engine.CharCount()};
}

}  // namespace quillor::test
