// Appends a degree-0 run of 9,999 characters to the text area one at a time, with an
// event turn after each (as a run does), and compares the cost per character at the
// end of the text with the cost at its start, and with an idle event turn.
#include "ui/widgets/TextArea.h"

#include <QApplication>
#include <QFont>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double MeanMicros(const std::vector<double>& costs, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += costs[i];
    return sum / double(to - from);
}

// Robust against the odd turn in which the machine did something else.
double MedianMicros(const std::vector<double>& costs, size_t from, size_t to)
{
    std::vector<double> part(costs.begin() + long(from), costs.begin() + long(to));
    std::nth_element(part.begin(), part.begin() + long(part.size() / 2), part.end());
    return part[part.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    quillor::TextArea area;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    area.setFont(font);
    area.resize(621, 246);
    area.show();
    for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();

    constexpr int Turns = 20000;
    const auto idleStart = Clock::now();
    for (int i = 0; i < Turns; ++i) QCoreApplication::processEvents();
    const double idle = Micros(Clock::now() - idleStart) / Turns;

    // The degree-0 alphabet, letters and the space equally likely.
    const QString letters = QStringLiteral(" enristdhaulcgmobzwfkvüpäöjyqx");
    std::mt19937 random(20261220);
    constexpr int Chars = 9999;
    std::vector<double> costs;
    costs.reserve(Chars);
    for (int i = 0; i < Chars; ++i) {
        const QString c(letters[int(random() % letters.size())]);
        const auto start = Clock::now();
        area.insertText(c);
        QCoreApplication::processEvents();
        costs.push_back(Micros(Clock::now() - start));
    }

    const double first = MeanMicros(costs, 0, 1000);
    const double last = MeanMicros(costs, Chars - 1000, Chars);
    const double firstMedian = MedianMicros(costs, 0, 1000);
    const double lastMedian = MedianMicros(costs, Chars - 1000, Chars);
    const double mean = MeanMicros(costs, 0, Chars);
    std::printf("platform %s, text area %dx%d, %d display lines\n", qPrintable(QGuiApplication::platformName()),
                area.width(), area.height(), area.lineCount());
    std::printf("idle event turn:                   %8.2f us\n", idle);
    std::printf("append + turn, first 1000, mean:   %8.2f us per char (median %.2f)\n", first, firstMedian);
    std::printf("append + turn, last 1000, mean:    %8.2f us per char (median %.2f)\n", last, lastMedian);
    std::printf("last / first:                      %8.2f (medians %.2f; goal <= 1.3)\n", last / first,
                lastMedian / firstMedian);
    std::printf("append + turn, mean of all %d:   %8.2f us per char = %.1f idle turns\n", Chars, mean, mean / idle);
    return 0;
}
