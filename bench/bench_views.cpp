// The views of the method in the window: what drawing the information chart
// costs on screen and on a printed page (it is drawn by us, not by Qt Charts),
// and what the text area's paint costs with every character on the colour of
// its text against none. Run offscreen; prints figures, passes or fails nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include <array>
#include <functional>

#include "engine.h"
#include "headlesshost.h"
#include "ui/views/InformationChart.h"
#include "ui/views/OriginColours.h"
#include "ui/widgets/TextArea.h"

using namespace quillor;

namespace {

double MsPerPaint(QImage& image, int times, const std::function<void(QPainter&)>& paint)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < times; ++i) {
        image.fill(Qt::white);
        QPainter painter(&image);
        paint(painter);
    }
    return clock.nsecsElapsed() / 1e6 / times;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HeadlessHost host({8, "9999", true, false});
    Engine engine(host);
    engine.SetTextFolder(QUILLOR_DATA_DIR);
    std::vector<EntropyRow> rows;
    if (engine.MeasureInformation(true, rows) != Installation::Intact) {
        std::fprintf(stderr, "base texts missing or changed\n");
        return 3;
    }
    std::printf("Information chart, ms per paint\n");
    for (const QSize size : {QSize(640, 400), QSize(1240, 700), QSize(4960, 2800)}) {
        QImage image(size, QImage::Format_RGB32);
        const double ms = MsPerPaint(image, 50, [&](QPainter& p) { DrawInformationChart(p, image.rect(), rows, 5); });
        std::printf("%5d x %4d  %7.2f\n", size.width(), size.height(), ms);
    }

    // The text area full of a degree-8 text, painted whole, plain and coloured.
    engine.FormShow(7);
    if (engine.StartGeneration() != Installation::Intact) return 3;
    TextArea area;
    area.resize(900, 700);
    area.insertText(QString::fromLatin1(host.Text().c_str()));
    const QColor text = area.textColor();
    std::printf("\nText area of %zu characters, 900 x 700, ms per paint\n", host.Text().size());
    for (const bool coloured : {false, true}) {
        // As the window does: the four colours worked out once for the text colour.
        std::array<QColor, 4> palette;
        for (int t = 1; t <= 4; ++t) palette[t - 1] = OriginBackground(TextNumber(t), text);
        if (coloured)
            area.setCharacterBackground([&](int c) {
                const std::vector<Origin>& o = engine.Origins();
                return c < static_cast<int>(o.size()) ? palette[o[c].text.Index()] : QColor();
            });
        QElapsedTimer clock;
        clock.start();
        constexpr int Times = 50;
        for (int i = 0; i < Times; ++i) area.viewport()->grab();
        std::printf("%-9s %7.2f\n", coloured ? "coloured" : "plain", clock.nsecsElapsed() / 1e6 / Times);
    }
    return 0;
}
