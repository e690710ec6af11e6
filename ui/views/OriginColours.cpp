#include "OriginColours.h"

#include <array>
#include <cmath>

namespace quillor {

namespace {

constexpr std::array<QRgb, 4> Hues = {0x56B4E9, 0xE69F00, 0x009E73, 0xCC79A7};

// What the text needs of its background to be read with ease (WCAG's AA).
constexpr double Readable = 4.5;

double Luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor Mix(const QColor& a, const QColor& b, double share)  // share of b
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

}  // namespace

double Contrast(const QColor& a, const QColor& b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

QColor OriginBackground(TextNumber text, const QColor& textColour)
{
    const QColor hue(Hues[static_cast<std::size_t>(std::max(0, text.Number() - 1)) % Hues.size()]);
    // A dark text colour reads on a light tint of the hue, a light one on a dark shade;
    // the hue stays as strong as the contrast allows.
    const bool darkText = Luminance(textColour) < 0.4;
    const QColor toward = darkText ? QColor(Qt::white) : QColor(Qt::black);
    // A text colour that is hard to read even on white or black asks for nearly as much.
    const double wanted = std::min(Readable, Contrast(toward, textColour) * 0.85);
    for (double share = 0.45; share < 1.0; share += 0.05) {
        const QColor c = Mix(hue, toward, share);
        if (Contrast(c, textColour) >= wanted) return QColor(c.rgb());  // 8 bits a channel, as painted
    }
    return toward;
}

}  // namespace quillor
