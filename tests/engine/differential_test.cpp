// The indexed search against the line search: the same runs, call for call.
// Set QUILLOR_DIFF_SCALE (say 20) for the long form by hand; CI runs scale 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/EngineFixtures.h"

namespace quillor::testing {
namespace {

using Lines = std::vector<std::string>;

int Scale()
{
    const char* s = std::getenv("QUILLOR_DIFF_SCALE");
    const int v = s ? std::atoi(s) : 1;
    return v > 0 ? v : 1;
}

// --- Fixture texts -----------------------------------------------------------------

// Words that make contexts recur, in both cases, with umlauts, punctuation and
// the sentinel character among them.
const std::vector<std::string> Words = {
    "der", "Der", "DER", "die", "und", "in", "ein", "eine", "Stadt", "stadt", "Haus", "haus", "am", "Tag",
    "\xC4pfel", "\xE4pfel", "H\xE4user", "gro\xDF", "ab", "AB", "a", "e", "n", ",", ".", "@", "x@y", "dt",
};

std::string RandomLine(std::mt19937& rng)
{
    std::uniform_int_distribution<int> shape(0, 9);
    const int kind = shape(rng);
    if (kind == 0) return {};  // an empty line
    std::string line;
    // Short lines (shorter than a context with its successor) are where windows end early.
    const int words = kind <= 3 ? 1 : std::uniform_int_distribution<int>(1, 12)(rng);
    for (int w = 0; w < words; ++w) {
        if (w) line += ' ';
        line += Words[std::uniform_int_distribution<std::size_t>(0, Words.size() - 1)(rng)];
    }
    if (kind == 1) line = line.substr(0, std::uniform_int_distribution<std::size_t>(1, 3)(rng));
    if (kind == 9) line.insert(line.size() / 2 + 1, 1, '\n');  // a lone LF is a character of its line
    return line;
}

// How a text's bytes end: the line rules read all of these as the same lines.
enum class Ending { LineBreak, NoLineBreak, EmptyLines, CtrlZ, LoneCr };

std::string TextBytes(const Lines& lines, Ending ending)
{
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        s += lines[i];
        const bool last = i + 1 == lines.size();
        if (!last) s += ending == Ending::LoneCr ? "\r" : "\r\n";
        else if (ending != Ending::NoLineBreak) s += "\r\n";
    }
    if (ending == Ending::EmptyLines) s += "\r\n\r\n";
    if (ending == Ending::CtrlZ) s += "\x1A" "der Stadt\r\nnie gelesen\r\n";
    return s;
}

Lines RandomText(std::mt19937& rng, int maxLines)
{
    Lines lines(std::uniform_int_distribution<int>(1, maxLines)(rng));
    for (auto& line : lines) line = RandomLine(rng);
    return lines;
}

Ending RandomEnding(std::mt19937& rng)
{
    return static_cast<Ending>(std::uniform_int_distribution<int>(0, 4)(rng));
}

// Four texts that pass the verification: a line of five capitals in front of
// each makes its checksum the built-in one.
void WriteFixtureTexts(const std::string& dir, std::mt19937& rng)
{
    for (int i = 1; i <= 4; ++i) {
        const Lines lines = VerifiedLines(i, RandomText(rng, 60));
        ASSERT_FALSE(lines.empty());
        const std::string path = dir + "/" + BaseTexts[i - 1].FileName;
        WriteBytes(path, TextBytes(lines, RandomEnding(rng)));
        BaseTextReader reader;
        ASSERT_TRUE(reader.Open(path));
        ASSERT_EQ(TextChecksum(reader), BaseTexts[i - 1].Checksum);
    }
}

// --- A window that writes down everything the engine shows ---------------------------

struct Script {
    int degree = 3;
    int length = 300;
    bool caseSensitive = true;
    bool period = false;
    int flipCaseAtCount = -1;  // the options dialog flips the case switch once
    int flipCaseAtPass = -1;   // ... or while a search is under way
    int pauseAtCount = -1;     // Stop, then Continue, or New when restart is set
    bool restart = false;
    int stopAtPass = 40;       // a context found nowhere: Stop, then close the window
};

class TraceHost : public Host {
public:
    explicit TraceHost(const Script& s) : script_(s), caseSensitive_(s.caseSensitive) {}

    Engine* engine = nullptr;
    std::vector<std::string> trace;

    // For single searches: the case switch, and Stop after that many more passes.
    void NextSearch(bool caseSensitive, int passes)
    {
        caseSensitive_ = caseSensitive;
        script_.stopAtPass = passes_ + passes;
    }

    void SetWindowCaption(const std::string& c) override { trace.push_back("caption " + c); }
    void SetControlCaption(Control, const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void FocusStopButton() override {}
    void ClearText(int) override { trace.push_back("clear"); }
    void InsertText(const std::string& t) override { trace.push_back("insert " + t); }
    void SetCaret(int) override {}
    int DegreeIndex() override { return script_.degree; }
    std::string MaxLengthText() override { return std::to_string(script_.length); }
    bool CaseSensitive() override { return caseSensitive_; }
    bool EndWithPoint() override { return script_.period; }
    bool SetGaugeMax(int m) override { return m >= 0; }
    void FillGauge() override { trace.push_back("fill"); }
    void ShowProgress(int count, const std::string& context) override
    {
        trace.push_back("progress " + std::to_string(count) + " '" + context + "'");
        if (count == script_.flipCaseAtCount) caseSensitive_ = !caseSensitive_;
        if (count == script_.pauseAtCount && !paused_) {
            paused_ = true;
            engine->StopContinue();
        }
    }
    void ShowHits(const Counters& c) override { trace.push_back("hits " + Join(c)); }
    void ShowPasses(const Counters& c) override
    {
        trace.push_back("passes " + Join(c));
        ++passes_;
        if (passes_ == script_.flipCaseAtPass) caseSensitive_ = !caseSensitive_;
        if (passes_ == script_.stopAtPass) {
            stopped_ = true;
            engine->StopContinue();
        }
    }
    void ShowEndMessage() override { trace.push_back("end message"); }
    void ShowCircleEndMessage(const std::string& circle) override { trace.push_back("end in a circle: " + circle); }
    bool ConfirmClose() override { return true; }
    // The switch flipped by a display routine above takes effect at the next turn,
    // as one flipped in the options dialog would.
    bool ProcessEvents() override { return true; }
    void WaitForEvents() override
    {
        if (++waits_ > 3) throw std::runtime_error("the run stays paused");
        if (stopped_) {
            trace.push_back("close");
            engine->CloseQuery();
        } else if (script_.restart) {
            trace.push_back("new");
            if (engine->StartGeneration() != Installation::Intact) throw std::runtime_error("texts broken");
        } else {
            trace.push_back("continue");
            engine->StopContinue();
        }
    }

private:
    static std::string Join(const Counters& c)
    {
        return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) + " " +
               std::to_string(c[3]);
    }

    Script script_;
    bool caseSensitive_;
    bool paused_ = false;
    bool stopped_ = false;
    int passes_ = 0;
    int waits_ = 0;
};

struct RunResult {
    std::vector<std::string> trace;
    std::uint32_t seedAfter;  // equal seeds: the same number of draws (the period is 2^32)
    int charCount;
    TRunState state;
    bool deadEnd;
    std::vector<Origin> origins;
};

RunResult Run(const Script& s, const std::string& folder, std::uint32_t seed, bool lineSearch,
              const std::vector<OwnText>* own)
{
    TraceHost host(s);
    Engine engine(host);
    host.engine = &engine;
    engine.SetTextFolder(folder);
    std::string error;
    if (own) {
        EXPECT_TRUE(engine.UseOwnTexts(*own, error)) << error;
    }
    engine.SetLineSearch(lineSearch);
    engine.FormShow(seed);
    EXPECT_EQ(engine.StartGeneration(), Installation::Intact);
    return {std::move(host.trace), Peer(engine).Rng().Seed(), engine.CharCount(), engine.RunState(),
            engine.EndedAtDeadEnd(), engine.Origins()};
}

std::string Describe(const Script& s, std::uint32_t seed)
{
    std::ostringstream o;
    o << "degree " << s.degree << ", length " << s.length << ", case " << s.caseSensitive << ", period "
      << s.period << ", flip at count " << s.flipCaseAtCount << " / pass " << s.flipCaseAtPass << ", pause at "
      << s.pauseAtCount << (s.restart ? " then new" : "") << ", seed " << seed;
    return o.str();
}

// How the runs compared ended, so that a test can tell it met every ending.
struct Endings {
    int deadEnds = 0;
    int stopped = 0;  // after passes without end
    int periods = 0;
    int circles = 0;
};

void ExpectSameRun(const Script& s, const std::string& folder, std::uint32_t seed, Endings& endings,
                   const std::vector<OwnText>* own = nullptr)
{
    const RunResult line = Run(s, folder, seed, true, own);
    const RunResult index = Run(s, folder, seed, false, own);
    const std::size_t n = std::min(line.trace.size(), index.trace.size());
    std::size_t i = 0;
    while (i < n && line.trace[i] == index.trace[i]) ++i;
    if (i < n || line.trace.size() != index.trace.size()) {
        ADD_FAILURE() << Describe(s, seed) << "\nfirst difference at entry " << i << ": line search '"
                      << (i < line.trace.size() ? line.trace[i] : "(none)") << "', index '"
                      << (i < index.trace.size() ? index.trace[i] : "(none)") << "'";
        return;
    }
    EXPECT_EQ(line.seedAfter, index.seedAfter) << Describe(s, seed);
    EXPECT_EQ(line.charCount, index.charCount) << Describe(s, seed);
    EXPECT_EQ(line.state, index.state) << Describe(s, seed);
    EXPECT_EQ(line.deadEnd, index.deadEnd) << Describe(s, seed);
    const auto [l, x] = std::mismatch(line.origins.begin(), line.origins.end(), index.origins.begin(), index.origins.end());
    if (l != line.origins.end() || x != index.origins.end()) {
        ADD_FAILURE() << Describe(s, seed) << "\norigins differ at character " << (l - line.origins.begin()) << " of "
                      << line.origins.size() << " (line search) and " << index.origins.size() << " (index)";
    }
    endings.deadEnds += line.deadEnd;
    const bool circle = !line.trace.empty() && line.trace.back().rfind("end in a circle", 0) == 0;
    endings.circles += circle;
    endings.stopped += line.state == rsReady && !line.trace.empty() && line.trace.back() != "end message" &&
                       !line.deadEnd && !circle;
    endings.periods += line.state == rsReady && std::find(line.trace.begin(), line.trace.end(), "fill") !=
                                                     line.trace.end();
}

Script RandomScript(std::mt19937& rng, int maxLength)
{
    Script s;
    const int degrees[] = {-1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    s.degree = degrees[std::uniform_int_distribution<int>(0, 11)(rng)];
    // Lengths spread over 1 to maxLength, short ones as often as long ones.
    const double e = std::uniform_real_distribution<double>(0, std::log(maxLength))(rng);
    s.length = static_cast<int>(std::exp(e));
    s.caseSensitive = rng() % 2;
    s.period = rng() % 2;
    if (rng() % 4 == 0) s.flipCaseAtCount = std::uniform_int_distribution<int>(1, s.length)(rng);
    if (rng() % 4 == 0) s.flipCaseAtPass = std::uniform_int_distribution<int>(1, 10)(rng);
    if (rng() % 6 == 0) {
        s.pauseAtCount = std::uniform_int_distribution<int>(1, s.length)(rng);
        s.restart = rng() % 2;
    }
    return s;
}

using MakeScript = Script (*)(std::mt19937&, int maxLength);

Endings CompareOnFixtureTexts(std::mt19937& rng, int sets, int runs, MakeScript make)
{
    Endings endings;
    for (int set = 0; set < sets; ++set) {
        TempDir dir;
        WriteFixtureTexts(dir.Path(), rng);
        for (int run = 0; run < runs; ++run) ExpectSameRun(make(rng, 5000), dir.Path(), rng(), endings);
        if (::testing::Test::HasFailure()) break;
    }
    return endings;
}

// One to five own texts, of any shape: no checksum, rotations by their number.
Endings CompareOnOwnTexts(std::mt19937& rng, int sets, int runs, MakeScript make)
{
    Endings endings;
    for (int set = 0; set < sets; ++set) {
        std::vector<OwnText> own(std::uniform_int_distribution<std::size_t>(1, 5)(rng));
        for (OwnText& text : own) {
            std::string raw;
            for (const std::string& line : RandomText(rng, 40)) raw += line + "\n";
            std::string error;
            EXPECT_TRUE(ConvertOwnText("own.txt", raw, text, error)) << error;
        }
        for (int run = 0; run < runs; ++run) ExpectSameRun(make(rng, 3000), {}, rng(), endings, &own);
        if (::testing::Test::HasFailure()) break;
    }
    return endings;
}

// `shorten` keeps CI's runs short where the line search is slow.
void CompareOnTheShippedTexts(std::mt19937& rng, int runs, MakeScript make, int (*shorten)(const Script&))
{
    Endings endings;
    for (int run = 0; run < runs; ++run) {
        Script s = make(rng, 5000);
        if (Scale() == 1) s.length = std::min(s.length, shorten(s));
        ExpectSameRun(s, QUILLOR_DATA_DIR, rng(), endings);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(Differential, RunsOnFixtureTextsMatchTheLineSearch)
{
    std::mt19937 rng(20240614);
    const Endings endings = CompareOnFixtureTexts(rng, 40 * Scale(), 40, RandomScript);
    // The fixtures are meant to reach the irregular endings too.
    EXPECT_GT(endings.deadEnds, 0);
    EXPECT_GT(endings.stopped, 0);
    EXPECT_GT(endings.periods, 0);
    EXPECT_GT(endings.circles, 0);
}

TEST(Differential, RunsOnOwnTextsMatchTheLineSearch)
{
    std::mt19937 rng(1517);
    const Endings endings = CompareOnOwnTexts(rng, 30 * Scale(), 20, RandomScript);
    EXPECT_GT(endings.deadEnds, 0);
    EXPECT_GT(endings.circles, 0);
}

TEST(Differential, RunsOnTheShippedTextsMatchTheLineSearch)
{
    std::mt19937 rng(4711);
    // The line search reads some 500 KB per character at the higher degrees.
    CompareOnTheShippedTexts(rng, 150 * Scale(), RandomScript,
                             [](const Script& s) { return s.degree <= 4 ? 5000 : s.degree <= 6 ? 600 : 80; });
}

// --- Single searches, from any reader positions ------------------------------------------

// Four texts read by hand (not verified), so a text may be empty or hold only
// empty lines (and, for words, lines of blanks), open in an engine of each
// search, both at the same draws and rotation.
struct HandReadTexts {
    HandReadTexts(std::mt19937& rng, bool blankLines)
    {
        std::array<std::string, 4> bytes;
        int empty = 0;
        for (int i = 0; i < 4; ++i) {
            Lines& l = lines[i];
            l = RandomText(rng, 30);
            if (empty < 3 && rng() % 8 == 0) {
                l = rng() % 2 ? Lines{} : blankLines ? Lines{"", "  ", ""} : Lines{"", "", ""};
                ++empty;
            }
            if (blankLines && rng() % 4 == 0) l.push_back("   ");  // a last line of blanks only
            bytes[i] = TextBytes(l, RandomEnding(rng));
        }
        lineHost.engine = &line;
        indexHost.engine = &index;
        for (int i = 1; i <= 4; ++i) {
            const std::string path = dir.File("t" + std::to_string(i));
            WriteBytes(path, bytes[i - 1]);
            EXPECT_TRUE(Peer(line).BaseFile(i).Open(path));
            EXPECT_TRUE(Peer(index).BaseFile(i).Open(path));
        }
        Peer(index).LoadBook();
        const std::uint32_t seed = rng();
        for (Engine* e : {&line, &index}) {
            Peer(*e).Rng().SetSeed(seed);
            Peer(*e).CurText() = TextNumber(1 + static_cast<int>(seed % 4));
            Peer(*e).PrevText() = TextNumber();
        }
    }

    // One search in each engine; a context found nowhere is stopped after nine passes.
    template <class Find>
    auto SearchBoth(bool caseSensitive, Find find)
    {
        std::array<decltype(find(line)), 2> results;
        Engine* engines[2] = {&line, &index};
        for (int k = 0; k < 2; ++k) {
            Peer(*engines[k]).RunState() = rsRunning;
            TraceHost& h = k == 0 ? lineHost : indexHost;
            h.trace.clear();
            h.NextSearch(caseSensitive, 9);
            results[k] = find(*engines[k]);
        }
        return results;
    }

    void ExpectTheSameState()
    {
        ASSERT_EQ(lineHost.trace, indexHost.trace);
        ASSERT_EQ(Peer(line).Hits(), Peer(index).Hits());
        ASSERT_EQ(Peer(line).Passes(), Peer(index).Passes());
        ASSERT_EQ(Peer(line).CurText().Number(), Peer(index).CurText().Number());
        ASSERT_EQ(Peer(line).PrevText().Number(), Peer(index).PrevText().Number());
        ASSERT_EQ(Peer(line).Rng().Seed(), Peer(index).Rng().Seed());
        ASSERT_EQ(line.EndedAtDeadEnd(), index.EndedAtDeadEnd());
    }

    std::array<Lines, 4> lines;
    TempDir dir;
    Script script = [] {
        Script s;
        s.stopAtPass = -1;
        return s;
    }();
    TraceHost lineHost{script}, indexHost{script};
    Engine line{lineHost}, index{indexHost};
};

// Contexts come from the texts, across line ends too, and some occur nowhere.
TEST(Differential, SearchesFromEveryPositionMatchTheLineSearch)
{
    std::mt19937 rng(99);
    const int sets = 150 * Scale();
    int deadEnds = 0;
    for (int set = 0; set < sets; ++set) {
        HandReadTexts texts(rng, false);
        std::string all;  // what contexts are cut from
        for (const Lines& lines : texts.lines)
            for (const auto& l : lines)
                if (!l.empty()) all += l + " ";
        if (all.empty()) all = "a";
        for (int call = 0; call < 60; ++call) {
            std::string context;
            if (rng() % 10 == 0) {
                context = "qq" + std::to_string(call);  // found nowhere
            } else {
                const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 11)(rng);
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng);
                context = all.substr(at, n);
            }
            const bool caseSensitive = rng() % 2;
            const auto results = texts.SearchBoth(caseSensitive, [&](Engine& e) { return Peer(e).FindNextChar(context); });
            SCOPED_TRACE("set " + std::to_string(set) + ", call " + std::to_string(call) + ", context '" +
                         context + "'");
            ASSERT_EQ(results[0], results[1]);
            texts.ExpectTheSameState();
            if (HasFatalFailure()) return;
            deadEnds += texts.line.EndedAtDeadEnd();
        }
    }
    EXPECT_GT(deadEnds, 0);
}

// What the user does in an event turn lands between the same two steps in both
// searches when it waits for a pass: the turn after a text's end comes before
// the next step in either. Stop ends the search after that step; the case switch
// applies from it. `makeCut` gives, for the texts' lines, what cuts a context
// from them; `find` searches it. Returns how often a Stop took effect.
template <class MakeCut, class Find>
int CompareActionsInTurns(std::mt19937& rng, MakeCut makeCut, Find find)
{
    TempDir dir;
    std::array<std::string, 4> paths;
    std::array<Lines, 4> texts;
    for (int i = 1; i <= 4; ++i) {
        texts[i - 1] = RandomText(rng, 25);
        paths[i - 1] = dir.File("t" + std::to_string(i));
        WriteBytes(paths[i - 1], TextBytes(texts[i - 1], RandomEnding(rng)));
    }
    const auto cut = makeCut(texts);
    int stopsThatMattered = 0;
    for (int round = 0; round < 300; ++round) {
        const auto context = cut(rng);
        const int atPasses = std::uniform_int_distribution<int>(1, 6)(rng);
        const bool stop = rng() % 2;
        const std::uint32_t seed = rng();

        struct Outcome {
            std::invoke_result_t<Find, EngineTestPeer&, decltype(context)> first, second;
            Counters hits, passes;
            int cur, prev;
            std::uint32_t seed;
            TRunState state;
        };
        const auto search = [&](bool lineSearch) {
            FakeHost host;
            Engine engine(host);
            host.engine = &engine;
            EngineTestPeer peer(engine);
            for (int i = 1; i <= 4; ++i) EXPECT_TRUE(peer.BaseFile(i).Open(paths[i - 1]));
            if (!lineSearch) peer.LoadBook();
            peer.Rng().SetSeed(seed);
            peer.CurText() = TextNumber(1 + static_cast<int>(seed % 4));
            peer.PrevText() = TextNumber();
            peer.RunState() = rsRunning;
            host.caseSensitive = true;
            host.At([&] { return peer.Passes()[0] + peer.Passes()[1] + peer.Passes()[2] + peer.Passes()[3] >= static_cast<std::uint64_t>(atPasses); },
                    [&] {
                        if (stop)
                            host.PressStop();
                        else
                            host.caseSensitive = false;
                    });
            Outcome o{};
            o.first = find(peer, context);
            o.state = engine.RunState();
            peer.RunState() = rsRunning;
            o.second = find(peer, context);
            o.hits = peer.Hits();
            o.passes = peer.Passes();
            o.cur = peer.CurText().Number();
            o.prev = peer.PrevText().Number();
            o.seed = peer.Rng().Seed();
            return o;
        };
        const Outcome line = search(true);
        const Outcome index = search(false);
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(line.first, index.first);
        EXPECT_EQ(line.state, index.state);
        EXPECT_EQ(line.second, index.second);
        EXPECT_EQ(line.hits, index.hits);
        EXPECT_EQ(line.passes, index.passes);
        EXPECT_EQ(line.cur, index.cur);
        EXPECT_EQ(line.prev, index.prev);
        EXPECT_EQ(line.seed, index.seed);
        if (::testing::Test::HasFailure()) break;
        stopsThatMattered += line.state == rsPaused;
    }
    return stopsThatMattered;
}

TEST(Differential, ActionsInEventTurnsActAtTheSameStep)
{
    std::mt19937 rng(7);
    const int stops = CompareActionsInTurns(
        rng,
        [](const std::array<Lines, 4>& texts) {
            std::string all;
            for (const Lines& lines : texts)
                for (const auto& l : lines)
                    if (!l.empty()) all += l + " ";
            return [all](std::mt19937& r) {
                const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 8)(r);
                return all.substr(std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(r), n);
            };
        },
        [](EngineTestPeer& peer, const std::string& context) { return peer.FindNextChar(context); });
    EXPECT_GT(stops, 10) << "the fixture should make searches long enough to be stopped";
}

// The same with contexts that stand across the join of one text's last line to
// another's first line, found only when the rotation makes that join, while the
// case switch changes between two joins.
TEST(Differential, ActionsInEventTurnsActAtTheSameStepAtTheJoinsOfTexts)
{
    std::mt19937 rng(31);
    const int stops = CompareActionsInTurns(
        rng,
        [](const std::array<Lines, 4>& texts) {
            std::vector<std::string> firsts, lasts;  // each text's first and last line that is not empty
            for (const Lines& lines : texts) {
                const auto full = [](const std::string& l) { return !l.empty(); };
                const auto first = std::find_if(lines.begin(), lines.end(), full);
                if (first == lines.end()) continue;
                firsts.push_back(*first);
                lasts.push_back(*std::find_if(lines.rbegin(), lines.rend(), full));
            }
            return [firsts, lasts](std::mt19937& r) {
                if (firsts.empty()) return std::string("a");
                const auto pick = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(r); };
                const std::string& end = lasts[pick(lasts.size())];
                const std::string& start = firsts[pick(firsts.size())];
                const std::size_t n = std::uniform_int_distribution<std::size_t>(2, 11)(r);
                const std::size_t j = std::min(end.size(), 1 + pick(n - 1));  // before the blank
                return end.substr(end.size() - j) + " " + start.substr(0, n - 1 - j);
            };
        },
        [](EngineTestPeer& peer, const std::string& context) { return peer.FindNextChar(context); });
    EXPECT_GT(stops, 10) << "the fixture should make searches long enough to be stopped";
}

TEST(Differential, ActionsInEventTurnsActAtTheSameStepOfAWordSearch)
{
    std::mt19937 rng(2316);
    const int stops = CompareActionsInTurns(
        rng,
        [](const std::array<Lines, 4>& texts) {
            quillor::Words all, w;
            for (const Lines& lines : texts)
                for (const auto& l : lines) {
                    SplitWords(l, w);
                    all.insert(all.end(), w.begin(), w.end());
                }
            return [all](std::mt19937& r) {
                const std::size_t m = std::uniform_int_distribution<std::size_t>(1, 3)(r);
                const std::size_t at = std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(r);
                return quillor::Words(all.begin() + static_cast<long>(at),
                                      all.begin() + static_cast<long>(std::min(all.size(), at + m)));
            };
        },
        [](EngineTestPeer& peer, const quillor::Words& context) { return peer.FindNextWord(context); });
    EXPECT_GT(stops, 10) << "the fixture should make searches long enough to be stopped";
}

}  // namespace
}  // namespace quillor::testing

// --- Word degrees ----------------------------------------------------------------------

namespace quillor::testing {
namespace {

Script RandomWordScript(std::mt19937& rng, int maxLength)
{
    Script s = RandomScript(rng, maxLength);
    s.degree = WordOrder(std::uniform_int_distribution<int>(1, WordDegreeCount)(rng));
    return s;
}

TEST(Differential, WordRunsOnFixtureTextsMatchTheLineSearch)
{
    std::mt19937 rng(2312);
    const Endings endings = CompareOnFixtureTexts(rng, 30 * Scale(), 30, RandomWordScript);
    EXPECT_GT(endings.deadEnds, 0);
    EXPECT_GT(endings.stopped, 0);
}

TEST(Differential, WordRunsOnOwnTextsMatchTheLineSearch)
{
    std::mt19937 rng(2313);
    EXPECT_GT(CompareOnOwnTexts(rng, 30 * Scale(), 20, RandomWordScript).deadEnds, 0);
}

TEST(Differential, WordRunsOnTheShippedTextsMatchTheLineSearch)
{
    std::mt19937 rng(2314);
    CompareOnTheShippedTexts(rng, 60 * Scale(), RandomWordScript, [](const Script&) { return 1500; });
}

// Single word searches; the contexts are cut from the texts' words, across line
// ends too, and some occur nowhere.
TEST(Differential, WordSearchesFromEveryPositionMatchTheLineSearch)
{
    std::mt19937 rng(2315);
    const int sets = 100 * Scale();
    int deadEnds = 0, found = 0;
    for (int set = 0; set < sets; ++set) {
        HandReadTexts texts(rng, true);
        quillor::Words all;
        for (const Lines& lines : texts.lines) {
            quillor::Words w;
            for (const auto& l : lines) {
                SplitWords(l, w);
                all.insert(all.end(), w.begin(), w.end());
            }
        }
        if (all.empty()) all = {"a"};
        // A run's contexts have one length, and the lines a search reads depend on it.
        const std::size_t m = std::uniform_int_distribution<std::size_t>(1, 3)(rng);
        for (int call = 0; call < 60; ++call) {
            quillor::Words context;
            const std::size_t at = std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng);
            for (std::size_t k = 0; k < m; ++k) context.push_back(all[(at + k) % all.size()]);
            if (rng() % 10 == 0) context.back() = "qq" + std::to_string(call);  // found nowhere
            const bool caseSensitive = rng() % 2;
            const auto results = texts.SearchBoth(caseSensitive, [&](Engine& e) { return Peer(e).FindNextWord(context); });
            SCOPED_TRACE("set " + std::to_string(set) + ", call " + std::to_string(call) + ", context '" +
                         JoinWords(context) + "'");
            ASSERT_EQ(results[0], results[1]);
            texts.ExpectTheSameState();
            if (HasFatalFailure()) return;
            deadEnds += texts.line.EndedAtDeadEnd();
            found += results[0].has_value();
        }
    }
    EXPECT_GT(deadEnds, 0);
    EXPECT_GT(found, 1000);
}

}  // namespace
}  // namespace quillor::testing
