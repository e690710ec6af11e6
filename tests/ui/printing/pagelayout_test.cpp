// The page layout against a surface that records what it is asked to draw and
// answers every text height with one fixed value.
#include "ui/printing/Printing.h"

#include <QDate>
#include <gtest/gtest.h>

#include <vector>

namespace quillor {
namespace {

struct Drawn {
    int x, y;
    QString text;
    PrintFont font;
    int page;
};

// Widths are a fixed 10 pixels a character.
class RecordingSurface : public PrintSurface {
public:
    explicit RecordingSurface(int h) : h_(h) {}
    void SetFont(const QFont& font, const QColor& color) override { font_ = PrintFont::From(font, color); }
    int TextHeight(const QString& text) override
    {
        heightQueries.push_back({text, font_});
        return h_;
    }
    int TextWidth(const QString& text) override { return 10 * int(text.size()); }
    void DrawText(int x, int y, const QString& text) override { drawn.push_back({x, y, text, font_, page_}); }
    void NewPage() override { ++page_; }

    std::vector<Drawn> drawn;
    std::vector<std::pair<QString, PrintFont>> heightQueries;
    std::vector<Drawn> OnPage(int page) const
    {
        std::vector<Drawn> on;
        for (const Drawn& d : drawn)
            if (d.page == page) on.push_back(d);
        return on;
    }
    int Pages() const { return page_ + 1; }

private:
    int h_;
    PrintFont font_;
    int page_ = 0;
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
    std::vector<int> ys;     // tops of the first page's lines, in order
    int pages;
    std::vector<int> later;  // tops of the lines of every later page but the last
    std::vector<int> last;   // tops of the last page's lines, when there are more pages
};

void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }

class BodyLines : public testing::TestWithParam<BodyCase> {};

// Every page has the header and the footer, the pages together every line in
// order, double-spaced; "Seite n von m" stands at the right margin on the
// footer line of each page once there is more than one.
TEST_P(BodyLines, DrawnDoubleSpacedAboveTheFooterBandOnAsManyPagesAsTheyNeed)
{
    const BodyCase& c = GetParam();
    RecordingSurface s(c.h);
    const QStringList lines = Lines(c.n);
    EXPECT_EQ(LayoutPages(s, c.W, c.H, 5, QStringLiteral("20.12.26"), QStringLiteral("Titel"), BodyFont(),
                          BodyColor, lines),
              c.pages);
    ASSERT_EQ(s.Pages(), c.pages);

    int line = 0;
    for (int page = 0; page < c.pages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page + 1);
        const std::vector<Drawn> on = s.OnPage(page);
        const std::vector<int>& ys = page == 0 ? c.ys : page == c.pages - 1 ? c.last : c.later;
        const size_t marks = c.pages > 1 ? 3 : 2;  // header, footer, and the page's number
        ASSERT_EQ(on.size(), marks + ys.size());
        EXPECT_EQ(on[0].text, QStringLiteral("AP5 - 20.12.26 Titel"));
        EXPECT_EQ(on[0].y, c.H / 12);
        EXPECT_EQ(on[1].text, PrintFooterText);
        EXPECT_EQ(on[1].y, c.H - c.H / 12);
        if (c.pages > 1) {
            const QString number = QStringLiteral("Seite %1 von %2").arg(page + 1).arg(c.pages);
            EXPECT_EQ(on[2].text, number);
            EXPECT_EQ(on[2].x, c.W - c.W / 8 - 10 * number.size());
            EXPECT_EQ(on[2].y, c.H - c.H / 12);
            EXPECT_EQ(on[2].font, on[1].font);
        }
        for (size_t i = 0; i < ys.size(); ++i, ++line) {
            const Drawn& d = on[marks + i];
            SCOPED_TRACE(testing::Message() << "line " << i);
            EXPECT_EQ(d.text, lines[line]);
            EXPECT_EQ(d.x, c.W / 8);
            EXPECT_EQ(d.y, ys[i]);
            EXPECT_EQ(d.font, PrintFont::From(BodyFont(), BodyColor));
        }
    }
    EXPECT_EQ(line, c.n);  // none left out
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
        // B = 950 fits in 1000: centred at 125, all of it, the last line ending at 1075.
        BodyCase{"TenLinesCentredWhole", 800, 1200, 50, 10, Tops(125, 1025, 100), 1, {}, {}},
        // B = 1050 does not fit: y0 = 100 + 50; line 9 would need 1150 < 1100.
        BodyCase{"ElevenLinesFromTopMargin", 800, 1200, 50, 11, Tops(150, 950, 100), 2, {}, {150, 250}},
        BodyCase{"OneLineCentred", 800, 1200, 50, 1, {575}, 1, {}, {}},
        BodyCase{"EmptyText", 800, 1200, 50, 0, {}, 1, {}, {}},
        // Nine lines a page: 200 lines on 23 pages, two on the last.
        BodyCase{"ManyLinesOnManyPages", 800, 1200, 50, 200, Tops(150, 950, 100), 23, Tops(150, 950, 100), {150, 250}},
        // B = 1000 = H - 2T still counts as fitting: centred at 100, not 150; the
        // last line ends on the footer's top.
        BodyCase{"BlockExactlyAsHighAsTheRoomIsCentred", 800, 1200, 40, 13, Tops(100, 1060, 80), 1, {}, {}},
        // B = 1080 does not fit: from the top, 150 + 80 * 12 = 1110 leaves 11 lines.
        BodyCase{"BlockALittleHigherGoesOnAPageMore", 800, 1200, 40, 14, Tops(150, 950, 80), 2, {}, {150, 230, 310}},
        // Line 18 would need 150 + 50 * 19 = 1100, which is not below 1100.
        BodyCase{"RoomEndingExactlyAtTheFooterStops", 800, 1200, 25, 21, Tops(150, 1000, 50), 2, {}, {150, 200, 250}},
        // Odd sizes, every div truncates: L = 100, T = 97, H div 2 = 585, B div 2 = 82.
        BodyCase{"TruncatingDivisions", 807, 1171, 33, 3, {503, 569, 635}, 1, {}, {}},
        // B = 957 <= 977: centred at 585 - 478 = 107, all 15 lines.
        BodyCase{"OddSizesCentredWhole", 807, 1171, 33, 15, Tops(107, 1031, 66), 1, {}, {}},
        // 16 lines, B = 1023 > 977: from 97 + 48, 14 lines a page (145 + 66 * 14 = 1069 < 1074).
        BodyCase{"OddSizesFromTheTopOnTwoPages", 807, 1171, 33, 16, Tops(145, 1003, 66), 2, {}, {145, 211}},
        // A line higher than a page: one a page, never none.
        BodyCase{"LinesHigherThanAPage", 800, 1200, 2000, 2, {150}, 2, {}, {150}}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

// Every date in German, day.month.year, whatever the system's language.
TEST(PageLayout, TheDateIsGerman)
{
    EXPECT_EQ(PrintDate(QDate(2026, 12, 21)), QStringLiteral("21.12.26"));
    EXPECT_EQ(PrintDate(QDate(2027, 1, 5)), QStringLiteral("05.01.27"));
}

TEST(PageLayout, HeaderAndFooterStandAtTheMarginsInCourierNew10Then8)
{
    RecordingSurface s(50);
    LayoutPages(s, 800, 1200, 7, QStringLiteral("20.12.26"), QStringLiteral("Mein Titel"), BodyFont(),
                BodyColor, Lines(1));

    ASSERT_EQ(s.drawn.size(), 3u);
    const PrintFont header{QStringLiteral("Courier New"), 10, false, false, false, false, Qt::black};
    PrintFont footer = header;
    footer.pointSize = 8;

    EXPECT_EQ(s.drawn[0].text, QStringLiteral("AP7 - 20.12.26 Mein Titel"));
    EXPECT_EQ(s.drawn[0].x, 100);
    EXPECT_EQ(s.drawn[0].y, 100);
    EXPECT_EQ(s.drawn[0].font, header);

    EXPECT_EQ(s.drawn[1].text, QStringLiteral("Generiert mit Quillor 1.0"));  // no system: it runs where it is built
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
    EXPECT_EQ(PrintFooter({}), QStringLiteral("Generiert mit Quillor 1.0"));
    const QString footer = PrintFooter({QStringLiteral("Gedicht.txt"), QString::fromUtf8("Märchen 2.txt")});
    EXPECT_EQ(footer, QString::fromUtf8("Eigene Texte: Gedicht.txt, Märchen 2.txt"));

    RecordingSurface s(50);
    LayoutPages(s, 800, 1200, 4, QStringLiteral("20.12.26"), QString(), BodyFont(), BodyColor, Lines(1), footer);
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
        // A word degree by the name the degree list gives it.
        {13, QStringLiteral("x"), QString::fromUtf8("Wörter 1. Ordnung - 1/2/03 x")},
        {16, QString(), QString::fromUtf8("Wörter 4. Ordnung - 1/2/03 ")},
    };
    for (const Case& c : cases) {
        RecordingSurface s(20);
        LayoutPages(s, 640, 480, c.order, QStringLiteral("1/2/03"), c.title, BodyFont(), BodyColor, {});
        ASSERT_EQ(s.drawn.size(), 2u);
        EXPECT_EQ(s.drawn[0].text, c.header);
    }
}

}  // namespace
}  // namespace quillor
