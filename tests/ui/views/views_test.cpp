// The views of the method in the window: "Alle Stufen" against single runs,
// "Informationsgehalt" against the engine's figures and its marked bar, each
// from the Extras menu of the running program as well.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextBrowser>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>
#include <algorithm>
#include <map>

#include "headlesshost.h"
#include "samples.h"
#include "ui/common/Cp1252.h"
#include "ui/views/AllDegreesWindow.h"
#include "ui/views/InformationChart.h"
#include "ui/views/InformationWindow.h"
#include "ui/views/OriginColours.h"
#include "ui/views/OriginPanel.h"
#include "ui/widgets/TextArea.h"
#include "tests/support/ChildWidget.h"
#include "tests/support/Form1Controls.h"
#include "tests/ui/app/program_fixture.h"

using namespace quillor;

namespace {

// A single run of one degree, as quillor-gen's --degree makes it.
std::string SingleRun(const std::string& folder, const std::vector<OwnText>& own, int degree, int length,
                      std::uint32_t seed, bool caseSensitive, bool period)
{
    // The options go in the order degree, length as text, case sensitivity, period. The host
    // collects what the engine writes, and host.Text() hands it back at the end.
    HeadlessHost host({degree, std::to_string(length), caseSensitive, period});
    Engine engine(host);
    engine.SetTextFolder(folder);
    std::string error;
    // A refused own text comes back as the result itself, so the caller's QCOMPARE fails and
    // prints the reason. With an empty list the engine stays on the texts in folder.
    if (!own.empty() && !engine.UseOwnTexts(own, error)) return "cannot hold: " + error;
    // The seed must be set before StartGeneration. The comparisons in this file rest on the same
    // seed, degree, length and options giving the same text again.
    engine.FormShow(seed);
    if (engine.StartGeneration() != Installation::Intact) return "texts broken";
    return host.Text();
}

OwnText Own(const std::string& name, const std::string& raw)
{
    OwnText text;
    std::string error;
    // qFatal ends the whole test program, so a caller never gets a text that failed to convert.
    if (!ConvertOwnText(name, raw, text, error)) qFatal("%s", error.c_str());
    return text;
}

// The lowest row of the image that is not white, within [top, bottom).
int LowestInk(const QImage& image, int top, int bottom)
{
    // -1 stays as the result when the range holds nothing but white, which is what the footer
    // check below relies on.
    int lowest = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                lowest = y;
                // This leaves only the inner loop. The rows go on to bottom, so a later row with
                // ink overwrites an earlier one and the largest y remains.
                break;
            }
    return lowest;
}

// What the panel's lines mark: the context (underlined) and the character after it (bold), in order.
struct Marked {
    QString context, character;
};
Marked MarksIn(const QStringList& lines)
{
    Marked m;
    // The space after the tag name is required, so a tag without attributes, or a br, does not
    // match. The lazy group stops at the first closing tag of the same letter: from <u
    // style="x">ab</u> it takes "u" and "ab".
    static const QRegularExpression mark(QStringLiteral("<(u|b) [^>]*>(.*?)</\\1>"));
    for (const QString& line : lines)
        for (auto it = mark.globalMatch(line); it.hasNext();) {
            const auto match = it.next();
            // Parsing the captured part as HTML turns entities back into characters. The no-break
            // spaces are then made ordinary ones, so the result can be compared with generated
            // text. Pieces from several lines are appended in line order, which puts a context
            // split by a line end together again.
            QString text = QTextDocumentFragment::fromHtml(match.captured(2)).toPlainText();
            text.replace(QChar(0xA0), u' ');
            (match.captured(1) == u'u' ? m.context : m.character) += text;
        }
    return m;
}

// The colour most of a character's cell shows: its background, whatever pixels
// the glyph or its anti-aliased edge cover.
QColor MostFrequentColour(const QImage& image, const QRect& cell)
{
    std::map<QRgb, int> count;
    // Clipping to the image keeps pixel() within its range for a cell that reaches over the edge.
    const QRect r = cell.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++count[image.pixel(x, y)];
    // On a tie the first entry wins, which is the smallest QRgb value because the map is sorted by
    // it.
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // A cell wholly outside the image counts nothing and gives an invalid colour instead of
    // dereferencing end().
    return most == count.end() ? QColor() : QColor(most->first);
}

}  // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the test of the same name and runs that test once for each row, so
    // the comparison covers shipped and own texts, case on and off, and the period.
    void everySampleIsTheSingleRunOfItsDegree_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("period");
        QTest::newRow("shipped texts") << false << true << false;
        QTest::newRow("shipped texts, case off, period") << false << false << true;
        QTest::newRow("own texts") << true << true << false;
    }
    void everySampleIsTheSingleRunOfItsDegree()
    {
        QFETCH(bool, own);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, period);
        const std::vector<OwnText> texts = {
            Own("gedicht.txt", "Der Mond ist aufgegangen,\ndie goldnen Sternlein prangen\n"),
            Own("kurz.txt", "so kurz\n"),  // too small from degree 7 on
        };
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        std::string error;
        // The engine must hold the own texts before view.Make, since the view works on this
        // engine.
        if (own) QVERIFY(window.UseOwnTexts(texts, error));

        bool broken = false;
        // The callback only sets a flag, so broken texts show up in the QVERIFY after Make and not
        // inside the view.
        AllDegreesWindow view(window, {caseSensitive, period}, QFont(), QString(), [&](Installation) { broken = true; });
        view.Make(31337);
        QVERIFY(!broken);
        QCOMPARE(view.Seed(), 31337u);
        QCOMPARE(test::Child<QLabel>(view, "AlleStufenStartwert")->text(), QStringLiteral("Startwert: 31337"));
        // Degrees 0 to 12 make 13 samples, and a sample's index is its degree, which the lookups
        // by index below depend on.
        QCOMPARE(view.Samples().size(), 13u);
        for (const DegreeSample& sample : view.Samples()) {
            if (own && sample.degree >= 7) {
                // tooSmall names the text that stopped the degree. Texts are numbered from 1, so
                // "kurz.txt", second in the list, is number 2. Such a degree has no single run to
                // compare with.
                QVERIFY2(sample.tooSmall && *sample.tooSmall == TextNumber(2), qPrintable(QString::number(sample.degree)));
                continue;
            }
            QVERIFY(!sample.tooSmall);
            // 160 is the length the view starts with, as nothing has changed the spin box yet.
            QCOMPARE(sample.text, SingleRun(QUILLOR_DATA_DIR, own ? texts : std::vector<OwnText>{}, sample.degree, 160,
                                            31337, caseSensitive, period));
        }

        // Another length keeps the seed.
        auto* length = test::Child<QSpinBox>(view, "AlleStufenLaenge");
        length->setValue(40);
        // setValue does not send editingFinished by itself; Qt sends it when the user presses
        // Enter or leaves the field. The test therefore emits it to have the samples made again.
        emit length->editingFinished();
        QCOMPARE(view.Seed(), 31337u);
        // Degree 5 lies below 7, so this sample exists for the own texts as well.
        QCOMPARE(view.Samples()[5].text,
                 SingleRun(QUILLOR_DATA_DIR, own ? texts : std::vector<OwnText>{}, 5, 40, 31337, caseSensitive, period));
    }

    void newDrawsAnotherSeedAndCopyTakesItAll()
    {
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        // QFAIL returns from the lambda only. The failure is recorded, while the view and the test
        // body run on.
        AllDegreesWindow view(window, {}, QFont(), QString(), [](Installation) { QFAIL("texts broken"); });
        view.Make(5);
        const std::string before = view.Samples()[8].text;
        test::Child<QPushButton>(view, "AlleStufenNeu")->click();
        QVERIFY(view.Seed() != 5u);
        QVERIFY(view.Samples()[8].text != before);
        // The view was given default options. The single run spells them out: case sensitive, no
        // period. The new seed is read from the view, so the comparison holds whichever seed was
        // drawn.
        QCOMPARE(view.Samples()[8].text, SingleRun(QUILLOR_DATA_DIR, {}, 8, 160, view.Seed(), true, false));

        test::Child<QPushButton>(view, "AlleStufenKopieren")->click();
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied, view.Text());
        // The same text is reached three ways: from the clipboard, from the view, and from
        // AllDegreesText with the length as a string. The last gives Cp1252 bytes and has to be
        // converted before comparing.
        QCOMPARE(copied, FromCp1252(AllDegreesText(window, view.Seed(), "160", view.Samples())));
        const QString shown = test::Child<QTextBrowser>(view, "AlleStufenText")->toPlainText();
        for (const DegreeSample& sample : view.Samples()) {
            QVERIFY(copied.contains(FromCp1252(sample.text)));
            // The browser is checked with contains, not for equality, because it shows degree
            // names and samples together in its own layout.
            QVERIFY(shown.contains(FromCp1252(text::DegreeName(sample.degree))));
            QVERIFY(shown.contains(FromCp1252(sample.text)));
        }
    }

    // The page holds every sample above its footer, even at the longest length.
    void thePrintedSamplesFitOnOnePage()
    {
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        AllDegreesWindow view(window, {}, QFont(), QString(), [](Installation) { QFAIL("texts broken"); });
        auto* length = test::Child<QSpinBox>(view, "AlleStufenLaenge");
        for (const int chars : {160, 1200}) {
            length->setValue(chars);
            view.Make(77);
            QImage page(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
            // 150 dots per inch are 150 / 0.0254 = 5905.5 per metre, rounded up. It is set before
            // the painter starts, because fonts given in points take their pixel size from the
            // resolution of the image.
            page.setDotsPerMeterX(5906);
            page.setDotsPerMeterY(5906);
            page.fill(Qt::white);
            QPainter painter(&page);
            DrawAllDegreesPage(painter, page.rect(), QStringLiteral("Alle Stufen"), view.Samples(), window, QFont(),
                               QStringLiteral("Generiert mit Quillor 1.0"));
            // The painter has to let go of the image before its pixels are read.
            painter.end();
            // Between the body and the footer line (the last twelfth and the line above it) nothing is drawn.
            const int footerTop = page.height() - page.height() / 12 - 40;
            // With 1754 rows a twelfth is 146, so footerTop is 1754 - 146 - 40 = 1568. The body is
            // searched from row 146 to 1527, and the strip from 1528 to 1567 has to be white.
            const int bodyInk = LowestInk(page, page.height() / 12, footerTop - 40);
            // The samples must reach below row 584, a third of the page. An empty page gives -1
            // and fails here, so the white strip cannot pass just because nothing was drawn.
            QVERIFY2(bodyInk > page.height() / 3, qPrintable(QString::number(bodyInk)));
            QCOMPARE(LowestInk(page, footerTop - 40, footerTop), -1);
        }
    }

    void theInformationWindowShowsTheEnginesFiguresAndMarksTheDegree()
    {
        HeadlessHost host;
        Engine window(host);
        window.SetTextFolder(QUILLOR_DATA_DIR);
        std::vector<EntropyRow> rows;
        // false measures without regard to case. The window below gets the same value, and its
        // label has to say "nicht unterschieden".
        QCOMPARE(window.MeasureInformation(false, rows), Installation::Intact);
        InformationWindow view(rows, 5, false, QStringLiteral("Mitgelieferte Basistexte"), QString());
        auto* table = test::Child<QTableWidget>(view, "InformationsgehaltTabelle");
        QCOMPARE(table->rowCount(), 13);
        // The expected cells are formatted here with German separators, independent of the locale
        // of the machine: 12345 becomes "12.345", and a figure in bits has a decimal comma.
        const QLocale german(QLocale::German, QLocale::Germany);
        // Row n of the table belongs to degree n, as does rows[n].
        for (int n = 0; n <= 12; ++n) {
            QCOMPARE(table->item(n, 0)->text(), QString::number(n));
            QCOMPARE(table->item(n, 1)->text(), german.toString(rows[n].bits, 'f', 3));
            QCOMPARE(table->item(n, 2)->text(), german.toString(qulonglong(rows[n].contexts)));
            QCOMPARE(table->item(n, 3)->text(), german.toString(qulonglong(rows[n].once)));
            // Bold type marks the degree passed to the window, so it must be on in row 5 and off
            // in the twelve others.
            QCOMPARE(table->item(n, 1)->font().bold(), n == 5);
        }
        QVERIFY(test::Child<QLabel>(view, "InformationsgehaltTexte")->text().contains("nicht unterschieden"));

        // The marked bar in its colour, the others in theirs; the shares seen once rise.
        auto* chart = test::Child<InformationChart>(view, "InformationsgehaltDiagramm");
        // The size is fixed before the grab. ChartBar then computes from the same rectangle that
        // was painted, so its bars lie where the image shows them.
        chart->resize(640, 400);
        const QImage image = chart->grab().toImage();
        const auto colourAt = [&](int n) {
            // Two pixels above the foot of the bar even a short one is hit, and the middle in x
            // keeps clear of its sides.
            const QRect bar = ChartBar(chart->rect(), rows, n);
            return QColor(image.pixel(bar.center().x(), bar.bottom() - 2));
        };
        QCOMPARE(colourAt(5), ChartMarkedColor);
        QCOMPARE(colourAt(2), ChartBarColor);
        QCOMPARE(colourAt(9), ChartBarColor);
        QVERIFY(OnceShare(rows[12]) > OnceShare(rows[4]));
        // The bar for degree 0 must be taller than the one for degree 12, which would catch bars
        // drawn upside down or without scale.
        QVERIFY(ChartBar(chart->rect(), rows, 0).height() > ChartBar(chart->rect(), rows, 12).height());
    }

    // The panel marks what the search found: the context, and the character after
    // it, across the line's end where the window joined the next line.
    void theOriginPanelMarksTheContextAndTheCharacter()
    {
        // Few words that recur, some next to a line end, let the search find contexts both inside
        // a line and across two. The test checks at its end that both occurred.
        const OwnText text = Own("kurz.txt", "der Hund und\nder Hund bellt\nund die Katze\nder Katze Hund\n");
        HeadlessHost host({4, "300", true, false});
        Engine engine(host);
        std::string error;
        QVERIFY(engine.UseOwnTexts({text}, error));
        engine.FormShow(99);
        QCOMPARE(engine.StartGeneration(), Installation::Intact);
        const QString made = FromCp1252(host.Text());
        int joined = 0, plain = 0;
        for (int i = 0; i < made.size(); ++i) {
            // Output and origins share their index: position i of the made text belongs to
            // Origins()[i].
            const OriginShown shown = DescribeOrigin(engine, i);
            const Origin& o = engine.Origins()[i];
            QVERIFY(shown.Heading.contains(QStringLiteral("kurz.txt, Zeile %1").arg(o.line)));
            // Opening characters are copied from the start of a text without a search, so there is
            // no context to mark. Skipping them also keeps i - 3 below from going negative.
            if (o.way == Origin::Way::Opening) {
                QVERIFY(shown.Heading.contains(QStringLiteral("Anfang des Textes")));
                continue;
            }
            QVERIFY(shown.Heading.contains(QStringLiteral("Spalte %1").arg(o.column)));
            QVERIFY(shown.Heading.contains(QStringLiteral("gelesen")));
            const Marked marks = MarksIn(shown.Lines);
            // At degree 4 the context is the three characters before the one chosen. For i = 10
            // these are characters 7, 8 and 9.
            QString context = made.mid(i - 3, 3);
            // Only at i = 3 does the context reach back to character 0. The output has it in upper
            // case, while its origin keeps in found the letter as the text has it, and that is
            // what the panel marks.
            if (i == 3) context[0] = FromCp1252(engine.Origins()[0].found);  // shown upper-cased
            // A line end of the text is a space in the output, but the panel may show it as the
            // return sign U+23CE. Turning the spaces on both sides into that sign makes the two
            // comparable.
            context.replace(u' ', QChar(0x23CE));
            QString wanted = marks.context;
            wanted.replace(u' ', QChar(0x23CE));
            QCOMPARE(wanted, context);
            QString character = marks.character;
            // The same difference for the chosen character, settled the other way round: a return
            // sign counts as the space in the output.
            if (character == QChar(0x23CE)) character = QStringLiteral(" ");
            QCOMPARE(character, made.mid(i, 1));
            (o.nextText.Number() ? joined : plain) += 1;
            // A nonzero nextText means the find ran over into a further line, so the panel shows
            // two lines, otherwise one.
            QCOMPARE(shown.Lines.size(), o.nextText.Number() ? 2 : 1);
        }
        // Without these two counts the loop could pass with one of the cases not met at all.
        QVERIFY(joined > 0);
        QVERIFY(plain > 0);

        // Degree 0 draws: no text, the chance.
        host.Options().Degree = 0;
        // The engine reads the options from the host at the start of a run, so the changed degree
        // takes effect without another FormShow.
        QCOMPARE(engine.StartGeneration(), Installation::Intact);
        const OriginShown drawn = DescribeOrigin(engine, 5);
        // Equal chances of 3,45 % mean 29 characters to draw from: 100 / 29 = 3.448, rounded to
        // two places.
        QVERIFY(drawn.Heading.contains(QStringLiteral("gleich wahrscheinlich gezogen, Wahrscheinlichkeit 3,45 %")));
        QVERIFY(drawn.Lines.isEmpty());
        // The 300 characters have positions 0 to 299. Position 300 lies just behind them and gives
        // an empty description instead of an error.
        QVERIFY(DescribeOrigin(engine, 300).Heading.isEmpty());

        OriginPanel panel;
        panel.Show(drawn);
        QVERIFY(!panel.isHidden());
        QCOMPARE(panel.accessibleDescription(), drawn.Plain);
        // An empty description is the way to hide the panel; there is no separate call for it
        // here.
        panel.Show({});
        QVERIFY(panel.isHidden());
    }

    // A click names the character under the mouse, the keys the one behind the caret.
    void theTextAreaSaysWhichCharacterIsPointedAt()
    {
        TextArea area;
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.insertText(QStringLiteral("abcdef"));
        // Mouse and key events reach only an enabled widget.
        area.setEnabled(true);
        QList<int> chosen;
        connect(&area, &TextArea::characterChosen, this, [&](int c) { chosen << c; });
        const QRect third = area.characterRect(2);
        // A click near the right edge of "c" puts the caret behind it, at 3, and one near the left
        // edge puts it before, at 2. Both must name character 2, so the answer has to come from
        // the cell under the mouse and not from the caret.
        QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, QPoint(third.right() - 1, third.center().y()));
        QTest::mouseClick(area.viewport(), Qt::LeftButton, {}, QPoint(third.left() + 1, third.center().y()));
        QTest::keyClick(&area, Qt::Key_Right);
        QTest::keyClick(&area, Qt::Key_End);
        // The two clicks give 2 and 2. The caret then stands at 2; Right moves it to 3, which
        // names "d". End moves it to 6, where no character follows, so the last one, 5, is named.
        QCOMPARE(chosen, (QList<int>{2, 2, 3, 5}));
        QCOMPARE(area.characterAt(QPoint(area.viewport()->width() - 2, third.center().y())), -1);

        // Each character on the background it is given; the selection keeps its own.
        area.setCharacterBackground([](int c) { return c == 1 ? QColor(Qt::green) : QColor(); });
        // characterRect gives viewport coordinates, so the viewport is grabbed and not the whole
        // widget with its frame.
        const QImage image = area.viewport()->grab().toImage();
        const QRect second = area.characterRect(1);
        // The pixel in the lower left corner of the cell keeps clear of the glyph.
        QCOMPARE(QColor(image.pixel(second.left() + 1, second.bottom() - 1)), QColor(Qt::green));
        QCOMPARE(QColor(image.pixel(third.left() + 1, third.bottom() - 1)), QColor(Qt::white));
    }

    // Four backgrounds apart from each other, each with the text colour readable on it.
    void theOriginColoursStayApartAndKeepTheTextReadable()
    {
        // The text colours run from black over dark and light tones to white, so the backgrounds
        // have to adapt in both directions.
        for (const QColor text : {QColor(Qt::black), QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00),
                                  QColor(0xFF, 0xFF, 0x80), QColor(Qt::white)}) {
            std::vector<QColor> backs;
            for (int t = 1; t <= 4; ++t) {
                backs.push_back(OriginBackground(TextNumber(t), text));
                QVERIFY2(Contrast(backs.back(), text) >= 4.5,
                         qPrintable(text.name() + " on " + backs.back().name()));
            }
            for (std::size_t a = 0; a < backs.size(); ++a)
                for (std::size_t b = a + 1; b < backs.size(); ++b) {
                    // Hues lie on a circle. 350 and 10 differ by 340 as numbers but only by 20 on
                    // the circle, so the smaller of the two ways round is measured.
                    const int apart = std::abs(backs[a].hslHue() - backs[b].hslHue());
                    QVERIFY2(std::min(apart, 360 - apart) >= 25, qPrintable(backs[a].name() + " " + backs[b].name()));
                }
        }
    }

    // In the program: after a run, a click on a character and the caret moved on
    // show where each came from; "Herkunft einfärben" colours the text and its
    // legend, is kept in the settings file while on, and a new run hides the panel.
    void theOriginPanelAndColoursOnAFixtureRun()
    {
        QTemporaryDir config;
        const QString previous = QDir::currentPath();
        // The program looks for its texts from the current directory, so that is set before the
        // program is created and put back at the end.
        QDir::setCurrent(QUILLOR_DATA_DIR);
        ModalRobot robot;
        {
            // The inner block destroys the program before the settings file is read below, while
            // the robot, declared outside, lives on to answer dialogs until then.
            ProgramUnderTest program(config.path());
            TForm1& form = program.form;
            const test::Form1Controls c(form);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // The about box has to have been seen and closed first. While a modal dialog is open,
            // the form takes no clicks.
            QTRY_VERIFY(!robot.seen().empty());  // the about box
            QTRY_VERIFY(!QApplication::activeModalWidget());
            c.ComboBox1->setCurrentIndex(6);
            program.options.SetMaxLengthText(QStringLiteral("120"));
            c.Button1->click();  // the run, to its end message, which the robot answers
            // One origin for each character shown, otherwise a click would look up the wrong one.
            QCOMPARE(form.Engine().Origins().size(), std::size_t(c.Memo1->length()));
            auto* panel = test::Child<OriginPanel>(form, "Herkunft");
            QVERIFY(panel->isHidden());

            const QRect at = c.Memo1->characterRect(40);
            QTest::mouseClick(c.Memo1->viewport(), Qt::LeftButton, {}, at.center());
            QVERIFY(!panel->isHidden());
            QCOMPARE(panel->PlainText(), DescribeOrigin(form.Engine(), 40).Plain);
            QVERIFY(panel->PlainText().contains(QStringLiteral("Zeilen gelesen")));
            QCOMPARE(panel->accessibleDescription(), panel->PlainText());
            // Below the counters, and the text area gives it room.
            QVERIFY(panel->geometry().top() >= c.Panel2->geometry().bottom());
            QVERIFY(c.Memo1->geometry().bottom() < c.Panel2->geometry().top());
            QTest::keyClick(c.Memo1, Qt::Key_Right);
            // After the key the caret position itself is the index of the character described.
            QCOMPARE(panel->PlainText(), DescribeOrigin(form.Engine(), c.Memo1->caretPosition()).Plain);

            // Coloured by origin: each character on its text's colour, each row's name its legend.
            QAction* colours = test::Child<QAction>(form, "HerkunftEinfaerben1");
            QVERIFY(colours->isCheckable() && !colours->isChecked());
            // Triggering a checkable action also switches it on, and it stays on until the form
            // closes, which the settings file has to show.
            colours->trigger();
            const QImage image = c.Memo1->viewport()->grab().toImage();
            const QColor text = c.Memo1->textColor();
            for (const int k : {10, 40, 77}) {
                const QRect r = c.Memo1->characterRect(k);
                const TextNumber from = form.Engine().Origins()[k].text;
                // The glyph covers part of the cell, so the most frequent colour is compared and
                // not a single pixel.
                QCOMPARE(MostFrequentColour(image, r), OriginBackground(from, text));
            }
            // Label i is the legend of text i + 1. Its expected background is computed from the
            // label's own text colour, which may differ from that of the text area.
            for (int i = 0; i < 4; ++i)
                QCOMPARE(c.CaptionLabels[i]->palette().color(QPalette::Window),
                         OriginBackground(TextNumber(i + 1), c.CaptionLabels[i]->palette().color(QPalette::WindowText)));

            // A new run takes the panel away.
            c.Button1->click();
            QVERIFY(panel->isHidden());
            // The answer is queued before close(), which does not return until its dialog is dealt
            // with.
            robot.ThenPress("OK");
            QVERIFY(form.close());
        }
        QVERIFY(ReadFile(config.filePath("Quillor.ini")).contains("HerkunftEinfaerben=1\r\n"));
        QDir::setCurrent(previous);
    }

    // From the Extras menu of the program: the views open over the texts in use.
    void theExtrasMenuOpensBothViews()
    {
        QTemporaryDir config;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QUILLOR_DATA_DIR);
        auto robot = std::make_unique<ModalRobot>();
        {
            ProgramUnderTest program(config.path());
            TForm1& form = program.form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTRY_VERIFY(!robot->seen().empty());  // the about box
            QTRY_VERIFY(!QApplication::activeModalWidget());
            Controls(form).ComboBox1->setCurrentIndex(7);

            std::size_t samples = 0;
            // The handler has to be queued before the action is triggered. trigger() returns only
            // once the modal window is closed, and the handler closes it with accept().
            robot->Then([&](QWidget* w) {
                auto* view = qobject_cast<AllDegreesWindow*>(w);
                QVERIFY(view);
                // The count is copied out while the window exists, to be compared after it has
                // gone.
                samples = view->Samples().size();
                view->accept();
            });
            test::Child<QAction>(form, "AlleStufen1")->trigger();
            QCOMPARE(samples, 13u);

            int rows = 0;
            bool marked = false;
            robot->Then([&](QWidget* w) {
                auto* table = w->findChild<QTableWidget*>(QStringLiteral("InformationsgehaltTabelle"));
                QVERIFY(table);
                rows = table->rowCount();
                // Index 7 of ComboBox1 was chosen above, so the bold figure has to be in row 7.
                marked = table->item(7, 1)->font().bold();
                static_cast<QDialog*>(w)->accept();
            });
            test::Child<QAction>(form, "Informationsgehalt1")->trigger();
            QCOMPARE(rows, 13);
            QVERIFY(marked);
            robot->ThenPress("OK");
            QVERIFY(form.close());
        }
        QDir::setCurrent(previous);
    }
};

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
