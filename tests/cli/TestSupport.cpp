#include "TestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine.h"

namespace quillor::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillor-gen-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window's side of the engine with nothing but recording: no user, so no
// event ever arrives, and the caret stays at the end of the text.
class RecordingHost final : public Host {
public:
    explicit RecordingHost(const ReferenceSettings& s) : s_(s) {}
    ReferenceRun Run;

    void SetWindowCaption(const std::string&) override {}
    void SetControlCaption(Control, const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void FocusStopButton() override {}
    void ClearText() override { Run.Text.clear(); }
    void InsertText(const std::string& text) override { Run.Text += text; }
    void SetCaret(int) override {}
    int DegreeIndex() override { return s_.Degree; }
    std::string MaxLengthText() override { return s_.Length; }
    bool CaseSensitive() override { return s_.CaseSensitive; }
    bool EndWithPoint() override { return s_.Period; }
    bool SetGaugeMax(int maximum) override { return maximum >= 0; }
    void FillGauge() override {}
    void ShowProgress(int, const std::string&) override {}
    void ShowHits(const Counters& hits) override { Run.LastHits = hits; }
    void ShowPasses(const Counters& passes) override { Run.LastPasses = passes; }
    void ShowEndMessage() override {}
    bool ConfirmClose() override { return true; }
    void ProcessEvents() override {}
    void WaitForEvents() override {}
    void FatalInstallError(const std::string& message) override { throw std::runtime_error(message); }

private:
    const ReferenceSettings& s_;
};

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
    RecordingHost host(settings);
    Engine engine(host);
    engine.SetTextFolder(settings.Texts);
    engine.FormShow(settings.Seed);
    engine.StartGeneration();
    host.Run.CharCount = engine.CharCount;
    return host.Run;
}

}  // namespace quillor::test
