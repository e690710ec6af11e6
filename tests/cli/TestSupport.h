// What the quillor-gen tests share: running the built program as a process, and
// the engine driven directly as the reference.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "tests/support/TempDir.h"

namespace quillor::test {

// An unlinked file, for what a writer puts into a descriptor.
class TempFile {
public:
    TempFile();
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    int Descriptor() const { return fd_; }  // the writer's, which it closes when done
    std::string Contents() const;

private:
    int fd_;
    int copy_;
};

struct ProcessResult {
    int ExitCode = -1;  // minus the signal number when killed
    std::string Out;
    std::string Err;
    bool TimedOut = false;  // killed for taking longer than its limit
};

struct ProcessSetup {
    std::filesystem::path WorkingDir;  // none: the test's own
    std::filesystem::path Program;     // none: the built quillor-gen
    // Runs in the child after its standard output and error are in place, just
    // before the program starts: to close them, redirect them, set limits.
    std::function<void()> BeforeStart;
    std::chrono::seconds Limit{60};
};

// Runs quillor-gen with args, in workingDir when given; the built program, or
// the copy of it at program.
ProcessResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workingDir = {},
                         const std::filesystem::path& program = {});
ProcessResult RunProgram(const std::vector<std::string>& args, const ProcessSetup& setup);

struct ReferenceSettings {
    std::uint32_t Seed = 0;
    int Degree = 3;
    std::string Length = "250";
    bool Period = false;
    bool CaseSensitive = true;
    std::string Texts;
};

struct ReferenceRun {
    std::string Text;  // Windows-1252
    Counters LastHits{};
    Counters LastPasses{};
    int CharCount = 0;
};

// What the window shows for these settings: the engine shown with the seed,
// then Start pressed once, through a host that only records.
ReferenceRun RunEngineDirectly(const ReferenceSettings& settings);

}  // namespace quillor::test
