// The book method without a window: characters per second by degree, base text
// scanned per second, and the cost of a run's start against one verification of
// the four texts. Prints figures; passes or fails nothing.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine.h"
#include "null_host.h"
#include "tests/engine/engine_peer.h"

using namespace quillor;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int BrokenTexts(const Engine& engine)
{
    std::fprintf(stderr, "base texts in %s missing or changed\n", engine.TextFolder().c_str());
    return 3;
}

}  // namespace

int main()
{
    const std::string folder = QUILLOR_DATA_DIR;
    const struct {
        int degree;
        int length;
    } runs[] = {{2, 20000}, {3, 20000}, {5, 4000}, {8, 800}, {12, 300}};

    std::printf("degree  chars   seconds   chars/s     MB scanned/s\n");
    for (const auto& r : runs) {
        NullHost host;
        Engine engine(host);
        engine.SetTextFolder(folder);
        host.Options().Degree = r.degree;
        host.Options().MaxLengthText = std::to_string(r.length);
        engine.FormShow(12345);
        const auto start = Clock::now();
        if (engine.StartGeneration() != Installation::Intact) return BrokenTexts(engine);
        const double s = Seconds(Clock::now() - start);
        const int chars = r.length - r.degree;  // CharCount runs one ahead of the text
        std::printf("%6d  %5d  %8.3f  %10.0f\n", r.degree, chars, s, chars / s);
    }

    // Scanning at degree 12, and the start of such a run.
    {
        NullHost host;
        Engine engine(host);
        engine.SetTextFolder(folder);
        auto verify = Clock::now();
        if (Peer(engine).OpenBaseTexts() != Installation::Intact) return BrokenTexts(engine);
        std::uint64_t verified = 0;
        for (TextNumber text : AllTexts) verified += engine.BaseFile(text).BytesRead();
        const double verifySeconds = Seconds(Clock::now() - verify);
        Peer(engine).CloseBaseTexts();

        // Measure reads while the run goes on: the readers close when it ends.
        std::uint64_t scanned = 0;
        struct Counting : NullHost {
            Engine* engine = nullptr;
            std::uint64_t* scanned = nullptr;
            void ShowProgress(int, const std::string&) override
            {
                std::uint64_t n = 0;
                for (TextNumber text : AllTexts) n += engine->BaseFile(text).BytesRead();
                *scanned = n;
            }
        } counting;
        counting.Options().Degree = 12;
        counting.Options().MaxLengthText = "200";
        Engine run(counting);
        run.SetTextFolder(folder);
        counting.engine = &run;
        counting.scanned = &scanned;
        run.FormShow(777);
        const auto runStart = Clock::now();
        if (run.StartGeneration() != Installation::Intact) return BrokenTexts(run);
        const double runSeconds = Seconds(Clock::now() - runStart);
        const double firstChar = Seconds(counting.firstGenerated - runStart);
        const double searchedMB = (scanned - verified) / 1e6;
        std::printf("\ndegree 12: %.1f MB of base text scanned in %.3f s: %.0f MB/s\n", searchedMB, runSeconds,
                    searchedMB / runSeconds);
        std::printf("reading and verifying the four texts once: %.2f ms (%.2f MB)\n", verifySeconds * 1e3,
                    verified / 1e6);
        std::printf("Start to first generated character at degree 12: %.2f ms (%.1f x the verification)\n",
                    firstChar * 1e3, firstChar / verifySeconds);
    }
    return 0;
}
