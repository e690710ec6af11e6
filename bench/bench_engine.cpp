// The book method without a window, both searches side by side and beside the
// floor a walk over the same texts sets: characters per
// second by degree and case mode, what the index costs to build and to keep,
// what a run's start costs against one verification of the four texts, and how
// time and memory grow with the size of the texts, and the same for the word
// degrees. Prints figures; passes or fails nothing. "bench_engine quick" leaves
// out the growth measurement, "bench_engine searches" prints only the first
// table (the searches and the walk), "bench_engine start" only what a run's
// start costs, "bench_engine growth" only the growth with the texts' size,
// "bench_engine words" runs only the word degrees
// (also over a large own corpus). "bench_engine origins" measures only what
// keeping the characters' origins costs, and the information per character.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine.h"
#include "letters.h"
#include "null_host.h"
#include "tests/support/EngineTestPeer.h"
#include "tests/support/TempDir.h"
#include "tests/support/VerifiedLines.h"

using namespace quillor;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

[[noreturn]] void BrokenTexts(const Engine& engine)
{
    std::fprintf(stderr, "base texts in %s missing or changed\n", engine.TextFolder().c_str());
    std::exit(3);
}

// Time from the first generated character to the end: the run's start (texts
// verified, opening picked) is measured on its own below.
struct Result {
    double seconds = 0;
    int chars = 0;
    std::string text;
    double PerSecond() const { return chars / seconds; }
};

// One engine per search and case mode, reused from run to run as the window
// reuses its own, so the index is built once and then found in the cache.
class Bench {
public:
    Bench(const std::string& folder, bool lineSearch, bool caseSensitive) : engine_(host_)
    {
        engine_.SetTextFolder(folder);
        engine_.SetLineSearch(lineSearch);
        host_.Options().CaseSensitive = caseSensitive;
        host_.keepText = true;
    }

    Result Run(int degree, int length, std::uint32_t seed)
    {
        host_.Options().Degree = degree;
        host_.Options().MaxLengthText = std::to_string(length);
        engine_.FormShow(seed);
        if (engine_.StartGeneration() != Installation::Intact) BrokenTexts(engine_);
        const double seconds = host_.inserts >= 2 ? Seconds(Clock::now() - host_.firstGenerated) : 0;
        // The characters after the first generated one, which started the clock.
        return {seconds, static_cast<int>(host_.Text().size()) - degree, host_.Text()};
    }

    // IndexSeeds runs of IndexLength from `seed` on, added up.
    Result RunSeeds(int degree, std::uint32_t seed);

    // A run of a word degree: its units are words, one insert each after the opening.
    Result RunWords(int wordDegree, int length, std::uint32_t seed)
    {
        Result r = Run(WordOrder(wordDegree), length, seed);
        r.chars = static_cast<int>(host_.inserts) - 2;
        return r;
    }

    Engine& engine() { return engine_; }

private:
    NullHost host_;
    Engine engine_;
};

constexpr int IndexSeeds = 8;
constexpr int IndexLength = 5000;

Result Bench::RunSeeds(int degree, std::uint32_t seed)
{
    Result x;
    for (int k = 0; k < IndexSeeds; ++k) {
        const Result r = Run(degree, IndexLength, seed + static_cast<std::uint32_t>(k));
        x.seconds += r.seconds;
        x.chars += r.chars;
    }
    return x;
}

// Lengths at which the line search takes a few tenths of a second.
int LineLength(int degree)
{
    const int lengths[] = {0, 0, 20000, 20000, 8000, 3000, 2000, 1200, 800, 500, 400, 300, 300};
    return lengths[degree];
}

// The floor: the same texts walked with one precomputed successor per position,
// so a character costs only the reads it needs, the successor and the character
// itself, whatever the degree. The successor of a context's occurrence is the
// occurrence that comes next when the texts are visited in rotation: the k-th in
// one text is followed by the k-th in the next text that has one, the last text's
// by the (k+1)-th in the first. So where a context stands in several texts the
// walk goes on in another one, as the book method does, and not along the same
// text, which the cache would make cheap. The texts are taken as one ring, so
// every position has a context and a character after it.
class Walk {
public:
    Walk(Book& book, std::uint32_t n, bool caseSensitive) : n_(n)
    {
        const std::string& text = book.Stream();
        const auto size = static_cast<std::uint32_t>(text.size());
        ring_ = text + text.substr(0, n);
        std::string key = ring_;
        if (!caseSensitive) std::transform(key.begin(), key.end(), key.begin(), UpperAscii);

        std::vector<std::uint32_t> textOf(size);
        for (int i = 1; i <= book.TextCount(); ++i)
            std::fill(textOf.begin() + book.Text(i).Begin, textOf.begin() + book.Text(i).End,
                      static_cast<std::uint32_t>(i - 1));
        const auto texts = static_cast<std::uint64_t>(book.TextCount());

        std::vector<std::uint32_t> order(size);
        for (std::uint32_t p = 0; p < size; ++p) order[p] = p;
        const char* k = key.data();
        std::sort(order.begin(), order.end(), [k, n](std::uint32_t a, std::uint32_t b) {
            const int c = std::memcmp(k + a, k + b, n);
            return c < 0 || (c == 0 && a < b);
        });
        // Each context's occurrences, in text order, into the order of the rotation.
        std::vector<std::uint32_t> next(size);
        std::vector<std::uint32_t> seen(book.TextCount());
        std::vector<std::pair<std::uint64_t, std::uint32_t>> group;
        for (std::uint32_t g = 0; g < size;) {
            std::uint32_t h = g + 1;
            while (h < size && std::memcmp(k + order[g], k + order[h], n) == 0) ++h;
            group.clear();
            for (std::uint32_t i = g; i < h; ++i) {
                const std::uint32_t t = textOf[order[i]];
                group.emplace_back(seen[t]++ * texts + t, order[i]);
            }
            for (std::uint32_t i = g; i < h; ++i) seen[textOf[order[i]]] = 0;
            std::sort(group.begin(), group.end());
            for (std::size_t i = 0; i < group.size(); ++i)
                next[group[i].second] = group[(i + 1) % group.size()].second;
            g = h;
        }
        // From the occurrence at p the text goes on with the context one further,
        // and the walk to that context's next occurrence.
        successor_.resize(size);
        for (std::uint32_t p = 0; p < size; ++p) successor_[p] = next[p + 1 == size ? 0 : p + 1];
    }

    // Characters per second of a walk of `chars` characters. Any fixed successor
    // leads round a cycle in the end, and a short one would stay in the cache:
    // so the walk starts afresh at a random position every Leg characters.
    double Run(std::uint32_t chars, Random& random)
    {
        constexpr std::uint32_t Leg = 4096;
        chars -= chars % Leg;
        text_.resize(chars);
        starts_.resize(chars / Leg);
        for (std::uint32_t& s : starts_) s = random.IntBelow(static_cast<std::uint32_t>(successor_.size()));
        const std::uint32_t* successor = successor_.data();
        const char* ring = ring_.data() + n_;
        std::uint32_t p = 0;
        const auto t0 = Clock::now();
        for (std::uint32_t i = 0; i < chars; ++i) {
            if (i % Leg == 0) p = starts_[i / Leg];
            p = successor[p];
            text_[i] = ring[p];
        }
        const double seconds = Seconds(Clock::now() - t0);
        // Read, so the walk cannot be left out.
        checksum_ += static_cast<unsigned char>(text_[chars / 2]) + p;
        return chars / seconds;
    }

    std::uint64_t Checksum() const { return checksum_; }

private:
    std::uint32_t n_;
    std::string ring_;
    std::vector<std::uint32_t> successor_;
    std::vector<std::uint32_t> starts_;
    std::string text_;
    std::uint64_t checksum_ = 0;
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void CompareSearches(const std::string& folder)
{
    constexpr int Rounds = 5;
    constexpr std::uint32_t WalkChars = 2'000'000;
    std::printf("Characters per second from the first generated character on. The index engine is\n"
                "warmed (its table built by an earlier run; the build is measured below) and runs %d\n"
                "seeds of %d characters, the first of them the line search's seed; \"same text\"\n"
                "compares the two on that seed. The walk does only the reads a character needs over\n"
                "the same texts (one successor per position, precomputed): the floor, not the method.\n"
                "Index and walk: the median of %d rounds, one of each in turn.\n\n",
                IndexSeeds, IndexLength, Rounds);
    std::printf("degree  case  line chars/s  index chars/s  walk chars/s  index/line  walk/index  same text\n");
    std::uint64_t checksum = 0;
    Random random;
    random.SetSeed(1);
    for (const bool caseSensitive : {true, false}) {
        Bench line(folder, true, caseSensitive);
        Bench index(folder, false, caseSensitive);
        for (int degree = 2; degree <= 12; ++degree) {
            const std::uint32_t seed = 1000 + degree;
            const Result l = line.Run(degree, LineLength(degree), seed);
            index.Run(degree, 50, seed);  // builds the table for this degree, and the book the walk reads
            Walk walk(Peer(index.engine()).TheBook(), static_cast<std::uint32_t>(degree - 1), caseSensitive);
            bool same = true;
            std::vector<double> indexRates, walkRates;
            for (int round = 0; round < Rounds; ++round) {
                Result x;
                for (int k = 0; k < IndexSeeds; ++k) {
                    const Result r = index.Run(degree, IndexLength, seed + 100 * k + 7919 * round);
                    if (k == 0 && round == 0) {
                        const std::size_t common = std::min(l.text.size(), r.text.size());
                        same = r.text.compare(0, common, l.text, 0, common) == 0;
                    }
                    x.seconds += r.seconds;
                    x.chars += r.chars;
                }
                indexRates.push_back(x.PerSecond());
                walkRates.push_back(walk.Run(WalkChars, random));
            }
            checksum += walk.Checksum();
            const double x = Median(indexRates);
            const double w = Median(walkRates);
            std::printf("%6d  %4s  %12.0f  %13.0f  %12.0f  %10.1f  %10.1f  %s\n", degree, caseSensitive ? "on" : "off",
                        l.PerSecond(), x, w, x / l.PerSecond(), w / x, same ? "yes" : "NO");
        }
    }
    std::printf("(walk checksum %llu)\n", static_cast<unsigned long long>(checksum));
}

// Word degrees: words per second against degree 12's characters per second, both
// through the index (warmed) and by the line search, and the word index's cost.
void CompareWordSearches(const std::string& folder, const std::vector<OwnText>* own = nullptr)
{
    std::printf("\nWord degrees%s: words per second from the first generated word on (index warmed,\n"
                "%d seeds of %d characters); degree 12 in characters per second beside them.\n\n",
                own ? " over the own texts" : "", IndexSeeds, 4 * IndexLength);
    std::printf("words  case  line words/s  index words/s  index us/word  degree 12 us/char  same text\n");
    for (const bool caseSensitive : {true, false}) {
        Bench line(folder, true, caseSensitive);
        Bench index(folder, false, caseSensitive);
        std::string error;
        if (own && !(line.engine().UseOwnTexts(*own, error) && index.engine().UseOwnTexts(*own, error))) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        index.Run(12, 50, 1);
        const Result d12 = index.RunSeeds(12, 1);
        for (int words = 1; words <= WordDegreeCount; ++words) {
            const std::uint32_t seed = 500 + words;
            const Result l = own ? Result{} : line.RunWords(words, words == 1 ? 20000 : 3000, seed);
            index.RunWords(words, 50, seed);  // builds the word index and its table
            Result x;
            bool same = true;
            for (int k = 0; k < IndexSeeds; ++k) {
                const Result r = index.RunWords(words, 4 * IndexLength, seed + 100 * k);
                if (k == 0 && !own) {
                    const std::size_t common = std::min(l.text.size(), r.text.size());
                    same = r.text.compare(0, common, l.text, 0, common) == 0;
                }
                x.seconds += r.seconds;
                x.chars += r.chars;
            }
            std::printf("%5d  %4s  %12.0f  %13.0f  %13.3f  %17.3f  %s\n", words, caseSensitive ? "on" : "off",
                        own ? 0.0 : l.PerSecond(), x.PerSecond(), 1e6 / x.PerSecond(), 1e6 / d12.PerSecond(),
                        own ? "-" : same ? "yes" : "NO");
        }
    }
    NullHost host;
    Engine engine(host);
    engine.SetTextFolder(folder);
    if (std::string error; own && !engine.UseOwnTexts(*own, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    if (Peer(engine).OpenBaseTexts() != Installation::Intact) BrokenTexts(engine);
    auto t0 = Clock::now();
    WordBook& book = Peer(engine).Words();
    std::printf("\nWord index%s: the texts in words (%u words) built in %.1f ms, %.2f MB\n",
                own ? " over the own texts" : "", book.Size(), Seconds(Clock::now() - t0) * 1e3, book.Bytes() / 1e6);
    std::printf("words  build case on ms  build case off ms\n");
    for (int words = 2; words <= WordDegreeCount; ++words) {
        const auto m = static_cast<std::uint32_t>(words - 1);
        t0 = Clock::now();
        book.Prepare(m, true);
        const double on = Seconds(Clock::now() - t0);
        t0 = Clock::now();
        book.Prepare(m, false);
        std::printf("%5d  %15.1f  %17.1f\n", words, on * 1e3, Seconds(Clock::now() - t0) * 1e3);
    }
    std::printf("all word tables kept at once: %.2f MB\n", book.Bytes() / 1e6);
    Peer(engine).CloseBaseTexts();
}

// Building every table once, on a book of its own, and what it all holds.
void IndexCost(const std::string& folder)
{
    NullHost host;
    Engine engine(host);
    engine.SetTextFolder(folder);
    if (Peer(engine).OpenBaseTexts() != Installation::Intact) BrokenTexts(engine);
    Book& book = Peer(engine).TheBook();
    const std::size_t textBytes = book.Bytes();
    std::printf("\nIndex tables, built on demand per context length and case mode\n");
    std::printf("texts in memory with their line tables: %.2f MB (%zu characters)\n", textBytes / 1e6,
                book.Stream().size());
    std::printf("degree  build case on ms  build case off ms  memory for this degree MB\n");
    std::size_t before = book.Bytes();
    for (int degree = 2; degree <= 12; ++degree) {
        const auto n = static_cast<std::uint32_t>(degree - 1);
        auto t0 = Clock::now();
        book.Prepare(n, true);
        const double on = Seconds(Clock::now() - t0);
        t0 = Clock::now();
        book.Prepare(n, false);
        const double off = Seconds(Clock::now() - t0);
        const std::size_t after = book.Bytes();
        std::printf("%6d  %15.1f  %17.1f  %25.2f\n", degree, on * 1e3, off * 1e3, (after - before + textBytes) / 1e6);
        before = after;
    }
    std::printf("all degrees in both modes kept at once: %.1f MB\n", book.Bytes() / 1e6);
    Peer(engine).CloseBaseTexts();
}

// What a run's start costs: the verification alone (line search), and with the
// texts taken into memory and compared with the ones the index was built on.
void StartCost(const std::string& folder)
{
    const auto openClose = [&](Engine& engine) {
        const int rounds = 50;
        const auto t0 = Clock::now();
        for (int i = 0; i < rounds; ++i) {
            if (Peer(engine).OpenBaseTexts() != Installation::Intact) BrokenTexts(engine);
            Peer(engine).CloseBaseTexts();
        }
        return Seconds(Clock::now() - t0) / rounds;
    };
    NullHost h1, h2;
    Engine line(h1), index(h2);
    line.SetTextFolder(folder);
    line.SetLineSearch(true);
    index.SetTextFolder(folder);
    const double verify = openClose(line);
    const double collect = openClose(index);
    std::printf("\nA run's start: opening and verifying the four texts %.2f ms; the same with the texts\n"
                "taken into memory and checked against the cached index %.2f ms (%.2f x)\n",
                verify * 1e3, collect * 1e3, collect / verify);
}

// The shipped texts written `times` over into a folder, each behind the line
// that keeps its checksum the built-in one.
void WriteRepeated(const std::string& from, const std::string& to, int times)
{
    for (int i = 1; i <= 4; ++i) {
        BaseTextReader reader;
        reader.Open(from + "/" + BaseTexts[i - 1].FileName);
        std::vector<std::string> once;
        while (!reader.AtEnd()) once.push_back(reader.ReadLine());
        std::vector<std::string> lines;
        for (int k = 0; k < times; ++k) lines.insert(lines.end(), once.begin(), once.end());
        std::ofstream out(to + "/" + BaseTexts[i - 1].FileName, std::ios::binary);
        for (const auto& line : test::VerifiedLines(i, lines)) out << line << "\r\n";
    }
}

void Growth(const std::string& folder)
{
    std::printf("\nGrowth: the texts repeated 1, 4 and 16 times (case switch on)\n");
    std::printf("times  MB of text  degree  index us/char  start ms  build ms  memory MB  line us/char\n");
    for (const int times : {1, 4, 16}) {
        test::TempDir dir;
        WriteRepeated(folder, dir.Path(), times);
        const double mb = static_cast<double>(std::filesystem::file_size(dir.File("Btxt1.bxt")) +
                                              std::filesystem::file_size(dir.File("Btxt2.bxt")) +
                                              std::filesystem::file_size(dir.File("Btxt3.bxt")) +
                                              std::filesystem::file_size(dir.File("Btxt4.bxt"))) / 1e6;
        for (const int degree : {3, 5, 8, 12}) {
            Bench index(dir.Path(), false, true);
            auto t0 = Clock::now();
            index.Run(degree, 1, 77);  // the opening only: the texts verified and in memory
            const double start = Seconds(Clock::now() - t0);
            t0 = Clock::now();
            Peer(index.engine()).TheBook().Prepare(static_cast<std::uint32_t>(degree - 1), true);
            const double build = Seconds(Clock::now() - t0);
            const Result x = index.RunSeeds(degree, 77);
            const double memory = Peer(index.engine()).TheBook().Bytes() / 1e6;
            // The line search only where it takes seconds, not minutes.
            double lineMicro = 0;
            if (degree <= 5 || times <= 4) {
                Bench line(dir.Path(), true, true);
                const Result l = line.Run(degree, degree <= 3 ? 5000 : degree == 5 ? 1000 : 150, 77);
                lineMicro = l.seconds * 1e6 / l.chars;
            }
            std::printf("%5d  %10.2f  %6d  %13.3f  %8.1f  %8.1f  %9.1f  ", times, mb, degree,
                        x.seconds * 1e6 / x.chars, start * 1e3, build * 1e3, memory);
            if (lineMicro > 0)
                std::printf("%12.1f\n", lineMicro);
            else
                std::printf("%12s\n", "-");
        }
    }
}

// The four texts, each repeated 16 times, brought as own texts (about 8.7 MB):
// what a large corpus of the user's costs, by degree.
std::vector<OwnText> LargeOwnTexts(const std::string& folder)
{
    std::vector<OwnText> texts;
    for (int i = 1; i <= 4; ++i) {
        BaseTextReader reader;
        reader.Open(folder + "/" + BaseTexts[i - 1].FileName);
        std::string once;
        while (!reader.AtEnd()) once += reader.ReadLine() + "\n";
        std::string raw;
        for (int k = 0; k < 16; ++k) raw += once;
        // The texts are Windows-1252, which the conversion takes as such.
        OwnText text;
        std::string error;
        if (!ConvertOwnText("text" + std::to_string(i) + " x16", raw, text, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

void OwnCorpus(const std::string& folder)
{
    const std::vector<OwnText> texts = LargeOwnTexts(folder);
    std::printf("\nOwn texts: the four texts repeated 16 times (case switch on)\n");
    std::printf("degree  first run ms  chars/s\n");
    Bench index(folder, false, true);
    std::string error;
    index.engine().UseOwnTexts(texts, error);
    for (int degree = 2; degree <= 12; ++degree) {
        const auto t0 = Clock::now();
        index.Run(degree, 1, 55);  // the texts read and in memory; the first search builds its table
        index.Run(degree, 50, 55);
        const double first = Seconds(Clock::now() - t0);
        const Result x = index.RunSeeds(degree, 55);
        std::printf("%6d  %12.1f  %7.0f\n", degree, first * 1e3, x.PerSecond());
    }
}

// What keeping every character's origin costs a run: the same seeds with the
// origins kept and without, alternating, so that a busy machine slows both alike.
void OriginCost(const std::string& folder)
{
    constexpr int Rounds = 7;
    std::printf("\nOrigins kept against none (index, case on; median of %d rounds of %d seeds of %d characters)\n",
                Rounds, IndexSeeds, IndexLength);
    std::printf("degree  kept chars/s  none chars/s  kept/none  bytes per character\n");
    Bench kept(folder, false, true);
    Bench none(folder, false, true);
    none.engine().SetKeepOrigins(false);
    for (const int degree : {0, 1, 2, 3, 5, 8, 12}) {
        kept.Run(degree, 50, 1);  // the tables built
        none.Run(degree, 50, 1);
        std::vector<double> k, n;
        for (int round = 0; round < Rounds; ++round) {
            const auto seed = static_cast<std::uint32_t>(300 + 17 * round);
            // Degrees 0 and 1 start the clock at their second character as well.
            k.push_back(kept.RunSeeds(degree, seed).PerSecond());
            n.push_back(none.RunSeeds(degree, seed).PerSecond());
        }
        std::sort(k.begin(), k.end());
        std::sort(n.begin(), n.end());
        std::printf("%6d  %12.0f  %12.0f  %9.3f  %19zu\n", degree, k[Rounds / 2], n[Rounds / 2],
                    k[Rounds / 2] / n[Rounds / 2], sizeof(Origin));
    }
}

// The information per character: the texts read and verified, every table from
// 1 to 12 built (the first time) or found, and one pass over each.
void EntropyCost(const std::string& folder)
{
    NullHost host;
    Engine engine(host);
    engine.SetTextFolder(folder);
    std::printf("\nInformation per character, F0 to F12 (ms)\n");
    std::printf("case  first, tables built  again, tables kept\n");
    for (const bool caseSensitive : {true, false}) {
        double ms[2];
        for (double& m : ms) {
            std::vector<EntropyRow> rows;
            const auto t0 = Clock::now();
            if (engine.MeasureInformation(caseSensitive, rows) != Installation::Intact) BrokenTexts(engine);
            m = Seconds(Clock::now() - t0) * 1e3;
        }
        std::printf("%4s  %20.1f  %18.1f\n", caseSensitive ? "on" : "off", ms[0], ms[1]);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = QUILLOR_DATA_DIR;
    if (argc > 1 && std::string(argv[1]) == "own") {
        OwnCorpus(folder);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "words") {
        CompareWordSearches(folder);
        const std::vector<OwnText> own = LargeOwnTexts(folder);
        CompareWordSearches(folder, &own);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "searches") {
        CompareSearches(folder);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "growth") {
        Growth(folder);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "start") {
        StartCost(folder);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "origins") {
        OriginCost(folder);
        EntropyCost(folder);
        return 0;
    }
    CompareSearches(folder);
    CompareWordSearches(folder);
    IndexCost(folder);
    StartCost(folder);
    OriginCost(folder);
    EntropyCost(folder);
    if (argc > 1 && std::string(argv[1]) == "quick") return 0;
    Growth(folder);
    OwnCorpus(folder);
    return 0;
}
