// The page layout against a surface that records what it is asked to draw and
// answers every text height with one fixed value.
#include "ui/printing/Printing.h"

#include <gtest/gtest.h>

#include <vector>

namespace quillor {
namespace {

struct Drawn {
    int x, y;
    QString text;
    PrintFont font;
};

class RecordingSurface : public PrintSurface {
public:
    explicit RecordingSurface(int h) : h_(h) {}
    void SetFont(const QFont& font, const QColor& color) override { font_ = PrintFont::From(font, color); }
    int TextHeight(const QString& text) override
    {
        heightQueries.push_back({text, font_});
        return h_;
    }
    void DrawText(int x, int y, const QString& text) override { drawn.push_back({x, y, text, font_}); }

    std::vector<Drawn> drawn;
    std::vector<std::pair<QString, PrintFont>> heightQueries;

private:
    int h_;
    PrintFont font_;
};

QStringList Lines(int n)
{
    QStringList lines;
    for (int i = 0; i < n; ++i) lines << QStringLiteral("Zeile %1").arg(i);
    return lines;
}

QFont BodyFont()
{
    QFont f(QStringLiteral("Arial"), 14, QFont::Bold, true);
    f.setUnderline(true);
    return f;
}

const QColor BodyColor(0x12, 0x34, 0x56);

struct BodyCase {
    const char* name;
    int W, H, h, n;
    std::vector<int> ys;  // tops of the body lines that are drawn, in order
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class BodyLines : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyLines, DrawnDoubleSpacedAboveTheFooterBand)
{
    const BodyCase& c = GetParam();
    RecordingSurface s(c.h);
    const QStringList lines = Lines(c.n);
    LayoutPage(s, c.W, c.H, 5, QStringLiteral("20.12.26"), QStringLiteral("Titel"), BodyFont(),
               BodyColor, lines);

    ASSERT_EQ(s.drawn.size(), 2 + c.ys.size());  // header, footer, body
    for (size_t i = 0; i < c.ys.size(); ++i) {
        const Drawn& d = s.drawn[2 + i];
        SCOPED_TRACE(testing::Message() << "line " << i);
        EXPECT_EQ(d.text, lines[static_cast<int>(i)]);
        EXPECT_EQ(d.x, c.W / 8);
        EXPECT_EQ(d.y, c.ys[i]);
        EXPECT_EQ(d.font, PrintFont::From(BodyFont(), BodyColor));
    }
}

std::vector<int> Tops(int from, int to, int step)
{
    std::vector<int> ys;
    for (int y = from; y <= to; y += step) ys.push_back(y);
    return ys;
}

INSTANTIATE_TEST_SUITE_P(
    PageLayout, BodyLines,
    testing::Values(
        // B = 950 fits in 1000: centred at 125; line 9 would need 1125 < 1100.
        BodyCase{"TenLinesCentredLastLost", 800, 1200, 50, 10, Tops(125, 925, 100)},
        // B = 1050 does not fit: y0 = 100 + 50; line 9 would need 1150 < 1100.
        BodyCase{"ElevenLinesFromTopMargin", 800, 1200, 50, 11, Tops(150, 950, 100)},
        BodyCase{"OneLineCentred", 800, 1200, 50, 1, {575}},
        BodyCase{"EmptyText", 800, 1200, 50, 0, {}},
        // Many lines: cut at the footer band, never more than one page.
        BodyCase{"OverflowCut", 800, 1200, 50, 200, Tops(150, 950, 100)},
        // B = 1000 = H - 2T still counts as fitting: centred at 100, not 150.
        BodyCase{"BlockExactlyAsHighAsTheRoomIsCentred", 800, 1200, 40, 13, Tops(100, 980, 80)},
        // Line 18 would need 150 + 50 * 19 = 1100, which is not below 1100.
        BodyCase{"RoomEndingExactlyAtTheFooterStops", 800, 1200, 25, 21, Tops(150, 1000, 50)},
        // Odd sizes, every div truncates: L = 100, T = 97, H div 2 = 585, B div 2 = 82.
        BodyCase{"TruncatingDivisions", 807, 1171, 33, 3, {503, 569, 635}},
        // B = 957 <= 977: centred at 585 - 478 = 107; the 15th line is lost.
        BodyCase{"OddSizesCentredLastLost", 807, 1171, 33, 15, Tops(107, 965, 66)}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(PageLayout, HeaderAndFooterStandAtTheMarginsInCourierNew10Then8)
{
    RecordingSurface s(50);
    LayoutPage(s, 800, 1200, 7, QStringLiteral("20.12.26"), QStringLiteral("Mein Titel"), BodyFont(),
               BodyColor, Lines(1));

    ASSERT_EQ(s.drawn.size(), 3u);
    const PrintFont header{QStringLiteral("Courier New"), 10, false, false, false, false, Qt::black};
    PrintFont footer = header;
    footer.pointSize = 8;

    EXPECT_EQ(s.drawn[0].text, QStringLiteral("AP7 - 20.12.26 Mein Titel"));
    EXPECT_EQ(s.drawn[0].x, 100);
    EXPECT_EQ(s.drawn[0].y, 100);
    EXPECT_EQ(s.drawn[0].font, header);

    EXPECT_EQ(s.drawn[1].text, QString::fromUtf8("Generiert mit Quillor 1.0 für Windows"));
    EXPECT_EQ(s.drawn[1].x, 100);
    EXPECT_EQ(s.drawn[1].y, 1100);
    EXPECT_EQ(s.drawn[1].font, footer);

    // The line height is measured on "A" in the body font, not the footer's.
    ASSERT_EQ(s.heightQueries.size(), 1u);
    EXPECT_EQ(s.heightQueries[0].first, QStringLiteral("A"));
    EXPECT_EQ(s.heightQueries[0].second, PrintFont::From(BodyFont(), BodyColor));
}

// A text made from own texts names them where the product line stands.
TEST(PageLayout, OwnTextsAreNamedInTheFooter)
{
    EXPECT_EQ(PrintFooter({}), QString::fromUtf8("Generiert mit Quillor 1.0 für Windows"));
    const QString footer = PrintFooter({QStringLiteral("Gedicht.txt"), QString::fromUtf8("Märchen 2.txt")});
    EXPECT_EQ(footer, QString::fromUtf8("Eigene Texte: Gedicht.txt, Märchen 2.txt"));

    RecordingSurface s(50);
    LayoutPage(s, 800, 1200, 4, QStringLiteral("20.12.26"), QString(), BodyFont(), BodyColor, Lines(1), footer);
    ASSERT_EQ(s.drawn.size(), 3u);
    EXPECT_EQ(s.drawn[1].text, footer);
    EXPECT_EQ(s.drawn[1].x, 100);
    EXPECT_EQ(s.drawn[1].y, 1100);
    EXPECT_EQ(s.drawn[1].font.pointSize, 8);
}

TEST(PageLayout, HeaderCarriesTheDegreePassedAndEndsWithTheBlankWhenTitleIsEmpty)
{
    struct Case {
        int order;
        QString title;
        QString header;
    } cases[] = {
        {0, QString(), QStringLiteral("AP0 - 1/2/03 ")},
        {12, QString(), QStringLiteral("AP12 - 1/2/03 ")},
        {-1, QStringLiteral("x"), QStringLiteral("AP-1 - 1/2/03 x")},
        {3, QStringLiteral("  Zwei  "), QStringLiteral("AP3 - 1/2/03   Zwei  ")},
    };
    for (const Case& c : cases) {
        RecordingSurface s(20);
        LayoutPage(s, 640, 480, c.order, QStringLiteral("1/2/03"), c.title, BodyFont(), BodyColor, {});
        ASSERT_EQ(s.drawn.size(), 2u);
        EXPECT_EQ(s.drawn[0].text, c.header);
    }
}

}  // namespace
}  // namespace quillor
