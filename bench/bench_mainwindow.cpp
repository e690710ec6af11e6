// Runs through the real main window (offscreen) and prints, measured in the
// same run: whether the cost per character stays flat as the text grows, what
// the window adds per character against one idle event turn, and characters per
// second by degree against the engine alone with the same seed, and degree 12's
// 9,999 characters from Start to end ("bench_mainwindow start-to-end" prints only
// that).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/app/Program.h"
#include "engine.h"
#include "null_host.h"
#include "tests/support/Form1Controls.h"

using quillor::test::Controls;

using Clock = std::chrono::steady_clock;

namespace {

class TimedHost : public quillor::WindowHost {
public:
    using WindowHost::WindowHost;
    bool timing = true;  // off: the window's host as it is, with no clock read of the bench's own
    std::vector<Clock::time_point> stamps;
    // The longest the engine went without asking for an event turn.
    Clock::duration longestWithoutTurn{};
    Clock::time_point lastTurn{};

    void InsertText(const std::string& text) override
    {
        WindowHost::InsertText(text);
        if (timing) stamps.push_back(Clock::now());
    }
    bool ProcessEvents() override
    {
        if (!timing) return WindowHost::ProcessEvents();
        const auto now = Clock::now();
        if (lastTurn != Clock::time_point{}) longestWithoutTurn = std::max(longestWithoutTurn, now - lastTurn);
        const bool handled = WindowHost::ProcessEvents();
        lastTurn = Clock::now();  // the turn's own work does not count
        return handled;
    }
};

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Every modal box the program opens (the about box, the end message) is closed at once.
QTimer* AnswerModals(QObject* owner)
{
    auto* t = new QTimer(owner);
    QObject::connect(t, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(QDialog::Accepted);
    });
    t->start(1);
    return t;
}

double RunWindow(quillor::Program& program, TimedHost& host, int degree, int length, std::uint32_t seed)
{
    Controls(program.Form1()).ComboBox1->setCurrentIndex(degree);
    program.BtnBottomDlg().SetMaxLengthText(QString::number(length));
    host.stamps.clear();
    host.stamps.reserve(length);
    host.longestWithoutTurn = {};
    host.lastTurn = {};
    program.Engine().FormShow(seed);  // seeded as when the window is shown
    const auto start = Clock::now();
    program.Form1().Button1Click();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double RunEngine(int degree, int length, std::uint32_t seed, bool lineSearch = false, bool caseSensitive = true)
{
    quillor::NullHost host;
    host.Options().CaseSensitive = caseSensitive;
    host.Options().Degree = degree;
    host.Options().MaxLengthText = std::to_string(length);
    quillor::Engine engine(host);
    engine.SetTextFolder(QUILLOR_DATA_DIR);
    engine.SetLineSearch(lineSearch);
    if (!lineSearch) {  // warmed, as the window's engine is after its first run of a degree
        engine.FormShow(seed);
        if (engine.StartGeneration() != quillor::Installation::Intact) std::exit(3);
    }
    engine.FormShow(seed);
    const auto start = Clock::now();
    if (engine.StartGeneration() != quillor::Installation::Intact) std::exit(3);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Degree 12 at the longest length the field takes, from the click on Start to the
// end message answered, as a user waits for it: the median of several runs after
// one that builds the index table, in each case mode.
void StartToEnd(quillor::Program& program, TimedHost& host)
{
    constexpr int Rounds = 11;
    host.timing = false;
    std::printf("\nDegree 12, 9999 characters, Start to end through the window, and the engine alone on the same\n"
                "seeds (median, fastest and slowest of %d runs, one of each in turn)\n",
                Rounds);
    for (const bool caseSensitive : {true, false}) {
        program.BtnBottomDlg().SetCaseSensitive(caseSensitive);
        RunWindow(program, host, 12, 200, 999);
        std::vector<double> window, alone;
        for (int round = 0; round < Rounds; ++round) {
            const auto seed = 12345 + static_cast<std::uint32_t>(round);
            window.push_back(RunWindow(program, host, 12, 9999, seed) * 1e3);
            alone.push_back(RunEngine(12, 9999, seed, false, caseSensitive) * 1e3);
        }
        std::sort(window.begin(), window.end());
        std::sort(alone.begin(), alone.end());
        std::printf("  case %-3s  window %.1f ms (%.1f to %.1f)  engine alone %.1f ms (%.1f to %.1f)\n",
                    caseSensitive ? "on" : "off", window[Rounds / 2], window.front(), window.back(), alone[Rounds / 2],
                    alone.front(), alone.back());
    }
    program.BtnBottomDlg().SetCaseSensitive(true);
    host.timing = true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QDir::setCurrent(QUILLOR_DATA_DIR);

    TimedHost* timed = nullptr;
    quillor::Program program([&](quillor::ControlPanel& panel, quillor::TextArea& text, const quillor::OptionsRead& options) {
        auto host = std::make_unique<TimedHost>(panel, text, options);
        timed = host.get();
        return host;
    });
    quillor::TForm1& form = program.Form1();
    quillor::TBtnBottomDlg& options = program.BtnBottomDlg();
    QTimer* answering = AnswerModals(&app);
    form.show();
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    if (argc > 1 && std::string(argv[1]) == "start-to-end") {
        StartToEnd(program, *timed);
        return 0;
    }

    // One idle event turn: nothing pending.
    const int turns = 200000;
    auto t0 = Clock::now();
    for (int i = 0; i < turns; ++i) QCoreApplication::processEvents();
    const double idleTurn = Micro(Clock::now() - t0) / turns;

    // The window handles events once a frame, so a stretch of 1000 characters
    // holds a repaint or not: the stretches are summed over several runs, and the
    // median cost per character, which leaves repaints out, is given beside them.
    const int n = 9999;
    const int rounds = 7;
    double first = 0, last = 0, total = 0, seconds = 0;
    std::vector<double> firstSteps, lastSteps;
    for (int round = 0; round < rounds; ++round) {
        seconds += RunWindow(program, *timed, 0, n, 4711 + round);
        const auto& s = timed->stamps;
        if (static_cast<int>(s.size()) != n) {
            std::fprintf(stderr, "expected %d characters, got %zu\n", n, s.size());
            return 1;
        }
        first += Micro(s[999] - s[0]) / 999 / rounds;
        last += Micro(s[n - 1] - s[n - 1000]) / 999 / rounds;
        total += Micro(s[n - 1] - s[0]) / (n - 1) / rounds;
        for (int i = 1; i < 1000; ++i) {
            firstSteps.push_back(Micro(s[i] - s[i - 1]));
            lastSteps.push_back(Micro(s[n - 1000 + i] - s[n - 1001 + i]));
        }
    }
    auto median = [](std::vector<double>& d) {
        std::nth_element(d.begin(), d.begin() + d.size() / 2, d.end());
        return d[d.size() / 2];
    };
    const double firstMedian = median(firstSteps);
    const double lastMedian = median(lastSteps);
    const double perChar = total;
    const double engineOnly = RunEngine(0, n, 4711) * 1e6 / n;

    std::printf("degree 0, %d runs of %d characters through the main window (offscreen), %.3f s\n", rounds, n,
                seconds);
    std::printf("  cost per character, first 1000: %.2f us, last 1000: %.2f us, ratio last/first %.2f (goal <= 1.3)\n",
                first, last, last / first);
    std::printf("  median per character, first 1000: %.3f us, last 1000: %.3f us, ratio %.2f\n", firstMedian,
                lastMedian, lastMedian / firstMedian);
    std::printf("  one idle event turn: %.2f us; window cost per character %.2f us = %.2f idle turns (goal <= 3)\n",
                idleTurn, perChar, perChar / idleTurn);
    std::printf("  engine alone, same seed: %.3f us per character\n", engineOnly);

    // The pause wait: the processor time the program takes while a run is held.
    {
        Controls(form).ComboBox1->setCurrentIndex(0);
        options.SetMaxLengthText(QStringLiteral("100000000"));
        double pausedCpuMs = -1;
        QTimer::singleShot(20, &form, [&] { Controls(form).Button2->click(); });  // Stop
        QTimer::singleShot(60, &form, [&] {
            answering->stop();  // the bench's own polling would wake the pause wait
            const std::clock_t before = std::clock();
            QTimer::singleShot(1000, &form, [&, before] {
                pausedCpuMs = 1000.0 * static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
                answering->start();
                options.SetMaxLengthText(QStringLiteral("1"));
                Controls(form).Button2->click();  // Continue: the run ends at its next test
            });
        });
        form.Button1Click();
        std::printf("  processor time used during a 1 s pause: %.1f ms\n", pausedCpuMs);
    }

    if (argc > 1 && std::string(argv[1]) == "letters") return 0;  // for profiling the letters alone

    // The book method through the window at the longest length the field takes,
    // after a first run of the degree that builds its index table (that run's
    // longest stretch without an event turn is given too).
    std::printf("\nThe book method through the window, length 9999 (the index search)\n");
    std::printf("degree  window chars/s  engine chars/s  window/engine  longest without a turn ms (first run)\n");
    for (int degree = 2; degree <= 12; ++degree) {
        const int length = 9999;
        const int chars = length - degree;
        RunWindow(program, *timed, degree, 200, 999);
        const double firstGap = std::chrono::duration<double, std::milli>(timed->longestWithoutTurn).count();
        RunWindow(program, *timed, degree, length, 12345);
        const double gap = std::chrono::duration<double, std::milli>(timed->longestWithoutTurn).count();
        // Timed again without the bench's own clock reads at every turn.
        timed->timing = false;
        const double w = RunWindow(program, *timed, degree, length, 12345);
        timed->timing = true;
        const double e = RunEngine(degree, length, 12345);
        std::printf("%6d  %14.0f  %14.0f  %13.2f  %8.2f (%.2f)\n", degree, chars / w, chars / e, e / w, gap,
                    firstGap);
    }
    const double line = RunEngine(12, 300, 12345, true);
    std::printf("degree 12 by the line search, engine alone: %.0f chars/s\n", (300 - 12) / line);
    StartToEnd(program, *timed);
    return 0;
}
