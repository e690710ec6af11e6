// quillor-gen's peak memory against the length of its text: the text goes out
// as it is made, so the figure should not grow with the length. Then against
// own texts: per byte of one large text, and per text of many small ones.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace fs = std::filesystem;

// The four shipped texts, one after the other, as one own text is written.
std::string ShippedTexts()
{
    std::string all;
    for (const char* name : {"Btxt1.bxt", "Btxt2.bxt", "Btxt3.bxt", "Btxt4.bxt"}) {
        std::ifstream in(fs::path(QUILLOR_DATA_DIR) / name, std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), {});
    }
    std::erase(all, '\x1A');
    return all;
}

void OwnTexts()
{
    char pattern[] = "/tmp/bench_gen_memory-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    const fs::path dir = pattern;
    const std::string shipped = ShippedTexts();
    const auto run = [](const std::vector<std::string>& texts, long& peak, double& seconds) {
        std::vector<std::string> args{"--degree", "5", "--length", "3000", "--seed", "1", "--own-texts-limit", "4095",
                                      "--encoding", "cp1252", "--own-texts"};
        args.insert(args.end(), texts.begin(), texts.end());
        return Measure(args, peak, seconds);
    };
    const fs::path tiny = dir / "tiny.txt";
    std::ofstream(tiny) << "Ein Satz, der fuer einen Lauf reicht.\n";
    long base = 0;
    double seconds = 0;
    run({tiny.string()}, base, seconds);
    std::printf("\nown texts, degree 5, 3000 characters (one tiny text: %ld KiB)\n", base);

    std::printf("%-22s %12s %14s %10s\n", "one text of", "peak KiB", "bytes per byte", "seconds");
    for (std::size_t mib : {4u, 16u, 64u}) {
        const fs::path big = dir / ("big" + std::to_string(mib) + ".txt");
        {
            std::ofstream out(big, std::ios::binary);
            for (std::size_t written = 0; written + shipped.size() <= (mib << 20); written += shipped.size()) out << shipped;
        }
        const double bytes = static_cast<double>(fs::file_size(big));
        long peak = 0;
        const bool ok = run({big.string()}, peak, seconds);
        std::printf("%-22s %12ld %14.1f %10.2f%s\n", (std::to_string(mib) + " MiB").c_str(), peak,
                    (peak - base) * 1024.0 / bytes, seconds, ok ? "" : "  (failed)");
        fs::remove(big);
    }

    std::printf("%-22s %12s %14s %10s\n", "small texts (40 B)", "peak KiB", "bytes per text", "seconds");
    for (int count : {1000, 10000}) {
        const fs::path folder = dir / ("many" + std::to_string(count));
        fs::create_directory(folder);
        for (int i = 0; i < count; ++i)
            std::ofstream(folder / ("t" + std::to_string(100000 + i) + ".txt")) << "Zeile " << i << " eines kleinen Textes\n";
        long peak = 0;
        const bool ok = run({folder.string()}, peak, seconds);
        std::printf("%-22d %12ld %14.0f %10.2f%s\n", count, peak, (peak - base) * 1024.0 / count, seconds,
                    ok ? "" : "  (failed)");
    }
    fs::remove_all(dir);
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
    OwnTexts();
    return 0;
}
