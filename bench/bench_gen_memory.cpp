// quillor-gen's peak memory against the length of its text: the text goes out
// as it is made, so the figure should not grow with the length. Then against
// own texts: per byte of one large text, and per text of many small ones, and
// for a large own corpus the first character and the cost of each further one.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// A run's time and peak over own texts, the best of `tries`.
struct Figures {
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

Figures Best(std::vector<std::string> args, int tries)
{
    Figures best{1e300, 0, true};
    for (int i = 0; i < tries; ++i) {
        long peak = 0;
        double seconds = 0;
        best.ok = Measure(args, peak, seconds) && best.ok;
        best.seconds = std::min(best.seconds, seconds);
        best.peakKiB = std::max(best.peakKiB, peak);
    }
    return best;
}

// The four shipped texts, each repeated `times` times, as four own texts.
std::vector<std::string> RepeatedTexts(const fs::path& dir, int times)
{
    std::vector<std::string> files;
    for (int i = 1; i <= 4; ++i) {
        std::ifstream in(fs::path(QUILLOR_DATA_DIR) / ("Btxt" + std::to_string(i) + ".bxt"), std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::erase(text, '\x1A');
        const fs::path file = dir / ("text" + std::to_string(i) + ".txt");
        std::ofstream out(file, std::ios::binary);
        for (int k = 0; k < times; ++k) out << text;
        files.push_back(file.string());
    }
    return files;
}

double Bytes(const std::vector<std::string>& files)
{
    double bytes = 0;
    for (const std::string& f : files) bytes += static_cast<double>(fs::file_size(f));
    return bytes;
}

// A large own corpus: the first character of every degree (a run of the degree
// plus one characters: the opening and one search), the texts' reading alone
// (degree 1 reads them and searches nothing), and the cost of a character once
// a run is under way against the shipped texts': from the difference of runs of
// Short and Long characters, so that what a run does once (its index ordered by
// the helpers, the circle check's line starts) stays out of it.
void LargeCorpus()
{
    char pattern[] = "/tmp/bench_gen_memory-XXXXXX";
    if (!::mkdtemp(pattern)) return;
    const fs::path dir = pattern;
    const std::vector<std::string> files = RepeatedTexts(dir, 66);
    const double bytes = Bytes(files);
    const auto own = [&](const std::string& degree, long length, bool caseSensitive) {
        std::vector<std::string> args{"--degree", degree, "--length", std::to_string(length), "--seed", "1"};
        if (!caseSensitive) args.push_back("--ignore-case");
        args.push_back("--own-texts");
        args.insert(args.end(), files.begin(), files.end());
        return args;
    };
    const auto shipped = [&](const std::string& degree, long length, bool caseSensitive) {
        std::vector<std::string> args{"--degree", degree, "--length", std::to_string(length), "--seed", "1",
                                      "--texts", QUILLOR_DATA_DIR};
        if (!caseSensitive) args.push_back("--ignore-case");
        return args;
    };
    const long tiny = Best({"--degree", "1", "--length", "1", "--texts", QUILLOR_DATA_DIR}, 1).peakKiB;
    constexpr long Short = 100000, Long = 400000;
    for (const bool caseSensitive : {true, false}) {
        const Figures read = Best(own("1", 1, caseSensitive), 3);
        std::printf("\nown texts: the four texts repeated 66 times as four own texts, %.1f MB, case %s\n"
                    "reading them alone: %.2f s; per character from characters %ld to %ld of a run\n",
                    bytes / 1e6, caseSensitive ? "on" : "off", read.seconds, Short, Long);
        std::printf("%-7s %10s %14s %12s %12s %7s %12s %10s\n", "degree", "first s", "after reading", "us/char own",
                    "us/char 1x", "ratio", "peak KiB", "bytes/byte");
        for (int d = 2; d <= 12; ++d) {
            const std::string degree = std::to_string(d);
            const Figures first = Best(own(degree, d + 1, caseSensitive), 3);
            const Figures shortRun = Best(own(degree, Short, caseSensitive), 2);
            const Figures longRun = Best(own(degree, Long, caseSensitive), 2);
            const Figures shippedShort = Best(shipped(degree, Short, caseSensitive), 2);
            const Figures shippedLong = Best(shipped(degree, Long, caseSensitive), 2);
            const double ownPer = (longRun.seconds - shortRun.seconds) / (Long - Short) * 1e6;
            const double shippedPer = (shippedLong.seconds - shippedShort.seconds) / (Long - Short) * 1e6;
            const long peak = std::max({first.peakKiB, shortRun.peakKiB, longRun.peakKiB});
            std::printf("%-7d %10.3f %14.3f %12.2f %12.2f %7.2f %12ld %10.2f%s\n", d, first.seconds,
                        first.seconds - read.seconds, ownPer, shippedPer, ownPer / shippedPer, peak,
                        (peak - tiny) * 1024.0 / bytes,
                        first.ok && shortRun.ok && longRun.ok && shippedShort.ok && shippedLong.ok ? "" : "  (failed)");
        }
    }

    // About 100 MB: what the whole run holds at its peak.
    fs::remove_all(dir);
    fs::create_directory(dir);
    const std::vector<std::string> large = RepeatedTexts(dir, 186);
    const double largeBytes = Bytes(large);
    std::printf("\nown texts: the four texts repeated 186 times, %.1f MB, 3000 characters\n", largeBytes / 1e6);
    std::printf("%-7s %-6s %12s %10s %10s\n", "degree", "case", "peak KiB", "bytes/byte", "seconds");
    for (const char* degree : {"3", "8", "12"})
        for (const bool caseSensitive : {true, false}) {
            std::vector<std::string> args{"--degree", degree, "--length", "3000", "--seed", "1"};
            if (!caseSensitive) args.push_back("--ignore-case");
            args.push_back("--own-texts");
            args.insert(args.end(), large.begin(), large.end());
            const Figures f = Best(args, 1);
            std::printf("%-7s %-6s %12ld %10.2f %10.2f%s\n", degree, caseSensitive ? "on" : "off", f.peakKiB,
                        (f.peakKiB - tiny) * 1024.0 / largeBytes, f.seconds, f.ok ? "" : "  (failed)");
        }
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv)
{
    // "large" runs only the large own corpus.
    if (argc > 1 && std::string(argv[1]) == "large") {
        LargeCorpus();
        return 0;
    }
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
    LargeCorpus();
    return 0;
}
