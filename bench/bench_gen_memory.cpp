// quillor-gen's peak memory against the length of its text: the text goes out
// as it is made, so the figure should not grow with the length.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Peak resident size in KiB and wall seconds of one run with its text thrown away.
bool Measure(std::vector<std::string> args, long& peakKiB, double& seconds)
{
    args.insert(args.begin(), QUILLOR_GEN_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main()
{
    struct Run {
        const char* degree;
        std::vector<const char*> lengths;
    };
    const Run runs[] = {
        {"0", {"10000", "1000000", "10000000", "100000000"}},
        {"3", {"10000", "100000", "1000000"}},
        {"8", {"1000", "3000"}},
    };
    std::printf("%-7s %-11s %12s %10s\n", "degree", "length", "peak KiB", "seconds");
    for (const Run& run : runs)
        for (const char* length : run.lengths) {
            long peak = 0;
            double seconds = 0;
            const bool ok = Measure({"--degree", run.degree, "--length", length, "--seed", "1", "--texts",
                                     QUILLOR_DATA_DIR},
                                    peak, seconds);
            std::printf("%-7s %-11s %12ld %10.2f%s\n", run.degree, length, peak, seconds, ok ? "" : "  (failed)");
        }
    return 0;
}
