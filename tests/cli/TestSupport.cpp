#include "TestSupport.h"

#include <fcntl.h>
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

ProcessResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
                         const std::filesystem::path& program)
{
    TempDir capture;
    const auto outPath = capture.Path() / "stdout";
    const auto errPath = capture.Path() / "stderr";

    std::vector<std::string> argStrings{program.empty() ? std::string(QUILLOR_GEN_PROGRAM) : program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("waitpid failed");

    ProcessResult result;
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
