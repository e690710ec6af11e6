#include "ui/widgets/TextArea.h"
#include "ui/widgets/TextLayout.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontMetricsF>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <QtTest>

#include <limits>
#include <memory>
#include <random>

using quillor::CharAdvances;
using quillor::TextArea;
using quillor::TextLayout;

namespace {

QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

QFont MemoFont() { return PixelFont(QStringLiteral("Arial"), 19); }

// The wrapping rule stated line by line: take what fits (at least one character);
// if spaces follow, they hang on the line; otherwise break after the last space on
// it, or, if it has none, where it is full.
QStringList ReferenceLines(const QString& text, qreal width, const QFont& font, const QPaintDevice* device)
{
    QFont plain = font;
    plain.setKerning(false);
    const QFontMetricsF metrics(plain, device);
    QStringList lines;
    const int n = int(text.size());
    for (int s = 0; s < n;) {
        int e = s;
        qreal w = 0;
        while (e < n && (e == s || w + metrics.horizontalAdvance(text[e]) <= width)) w += metrics.horizontalAdvance(text[e++]);
        if (e < n) {
            if (text[e] == u' ') {
                while (e < n && text[e] == u' ') ++e;
            } else if (const int space = int(text.lastIndexOf(u' ', e - 1)); space >= s) {
                e = space + 1;
            }
        }
        lines << text.mid(s, e - s);
        s = e;
    }
    return lines;
}

QStringList Lines(const TextArea& area)
{
    QStringList lines;
    for (int i = 0; i < area.lineCount(); ++i) lines << area.line(i);
    return lines;
}

QStringList Lines(const TextLayout& layout)
{
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) lines << layout.line(i);
    return lines;
}

// Words of varying length, now and then a very long one and a double space.
QString RandomText(unsigned seed, int length)
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßEWIMQ");
    std::mt19937 random(seed);
    QString text;
    while (text.size() < length) {
        const int kind = int(random() % 100);
        const int word = kind < 3 ? 25 + int(random() % 40) : 1 + int(random() % 12);
        for (int i = 0; i < word; ++i) text += letters[int(random() % letters.size())];
        text += kind % 17 == 0 ? QStringLiteral("  ") : QStringLiteral(" ");
    }
    text.truncate(length);
    return text;
}

std::unique_ptr<TextArea> ShownArea(QSize size = QSize(621, 246), const QFont& font = MemoFont())
{
    auto area = std::make_unique<TextArea>();
    area->setFont(font);
    area->resize(size);
    area->show();
    return area;
}

}  // namespace

class TestTextArea : public QObject {
    Q_OBJECT

private slots:
    // Widths in characters of a monospaced font, so the cases read as text.
    void wrapsLikeAWindowsEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("chars");
        QTest::addColumn<QString>("lines");
        QTest::newRow("empty text has no line") << "" << 5.0 << "";
        QTest::newRow("fits") << "abc" << 5.0 << "abc";
        QTest::newRow("exactly full") << "abcde" << 5.0 << "abcde";
        QTest::newRow("break after the last space that fits") << "abc def ghi" << 6.0 << "abc |def |ghi";
        QTest::newRow("break after an earlier space") << "ab cd efghij" << 6.0 << "ab cd |efghij";
        QTest::newRow("space behind a full line hangs") << "abcdefg hij" << 7.0 << "abcdefg |hij";
        QTest::newRow("several spaces hang") << "abcdefg    hij" << 7.0 << "abcdefg    |hij";
        QTest::newRow("spaces hang at the end of the text") << "abcdefg   " << 7.0 << "abcdefg   ";
        QTest::newRow("full line of words, space hangs") << "a b c d e f" << 5.0 << "a b c |d e f";
        QTest::newRow("long word broken where full") << "abcdefghijklm" << 5.0 << "abcde|fghij|klm";
        QTest::newRow("long word after a short one") << "ab cdefghijk" << 5.0 << "ab |cdefg|hijk";
        QTest::newRow("word moves down whole") << "abc defg" << 4.0 << "abc |defg";
        QTest::newRow("leading spaces stay") << "  abc def" << 5.0 << "  abc |def";
        QTest::newRow("narrower than a character") << "abc" << 0.5 << "a|b|c";
        QTest::newRow("narrower than a character, with space") << "a b" << 0.5 << "a |b";
        QTest::newRow("zero width") << "ab  c" << 0.0 << "a|b  |c";
    }
    void wrapsLikeAWindowsEdit()
    {
        QFETCH(QString, text);
        QFETCH(double, chars);
        const QFont mono = PixelFont(QStringLiteral("Liberation Mono"), 20);
        QCOMPARE(QFontInfo(mono).family(), QStringLiteral("Liberation Mono"));
        const CharAdvances advances(mono);
        const qreal a = advances(u'x');
        const qreal width = chars * a;

        QTEST(ReferenceLines(text, width, mono, nullptr).join(u'|'), "lines");

        TextLayout whole(advances, width);
        whole.append(text);
        QTEST(Lines(whole).join(u'|'), "lines");

        TextLayout byChar(advances, width);
        for (QChar c : text) byChar.append(QString(c));
        QTEST(Lines(byChar).join(u'|'), "lines");
    }

    // A word that moves down to a new line can be too wide for it when the
    // characters before its space were narrow: then it is broken as well.
    void movedWordThatIsTooWideIsBroken()
    {
        const QFont font = MemoFont();
        const CharAdvances advances(font);
        const qreal width = advances(u'i') + advances(u' ') + 3 * advances(u'W');
        QVERIFY(advances(u'W') > advances(u'i') + advances(u' '));
        TextLayout layout(advances, width);
        for (QChar c : QStringLiteral("i WWWW")) layout.append(QString(c));
        QCOMPARE(Lines(layout), QStringList({"i ", "WWW", "W"}));
        QCOMPARE(ReferenceLines("i WWWW", width, font, nullptr), Lines(layout));
    }

    void linesAreTheTextWrappedAtTheAreasWidth_data()
    {
        QTest::addColumn<int>("areaWidth");
        QTest::newRow("design width") << 621;
        QTest::newRow("widest") << 900;
        QTest::newRow("narrow") << 200;
        QTest::newRow("few characters") << 45;
    }
    void linesAreTheTextWrappedAtTheAreasWidth()
    {
        QFETCH(int, areaWidth);
        auto area = ShownArea(QSize(areaWidth, 246));
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        const QString text = RandomText(7, 2500);
        area->insertText(text);
        QVERIFY(area->wrapWidth() > 0);
        QVERIFY(area->wrapWidth() < areaWidth);
        const QStringList lines = Lines(*area);
        QCOMPARE(lines.join(QString()), text);
        QCOMPARE(lines, ReferenceLines(text, area->wrapWidth(), area->font(), area->viewport()));
        QVERIFY(lines.size() > 1);
    }

    void appendingGivesTheLinesOfALayoutAtOnce_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("areaWidth");
        QTest::newRow("design width") << 1u << 621;
        QTest::newRow("design width, other text") << 2u << 621;
        QTest::newRow("narrow") << 3u << 160;
        QTest::newRow("every word broken") << 4u << 40;
    }
    void appendingGivesTheLinesOfALayoutAtOnce()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, areaWidth);
        const QString text = RandomText(seed, 4000);
        auto byChar = ShownArea(QSize(areaWidth, 246));
        auto inChunks = ShownArea(QSize(areaWidth, 246));
        auto atOnce = ShownArea(QSize(areaWidth, 246));
        QVERIFY(QTest::qWaitForWindowExposed(atOnce.get()));

        for (QChar c : text) {
            byChar->insertText(QString(c));
            QCoreApplication::processEvents();
        }
        std::mt19937 random(seed);
        for (int at = 0; at < text.size();) {
            const int n = 1 + int(random() % 9);
            inChunks->insertText(text.mid(at, n));
            at += n;
        }
        atOnce->insertText(text);

        QCOMPARE(byChar->text(), text);
        QCOMPARE(inChunks->text(), text);
        const QStringList expected = ReferenceLines(text, atOnce->wrapWidth(), atOnce->font(), atOnce->viewport());
        QCOMPARE(Lines(*atOnce), expected);
        QCOMPARE(Lines(*byChar), expected);
        QCOMPARE(Lines(*inChunks), expected);

        // A full re-layout, forced by going to another width and back, agrees too.
        byChar->resize(areaWidth + 37, 246);
        byChar->resize(areaWidth, 246);
        QCOMPARE(Lines(*byChar), expected);
    }

    void resizeRewraps()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        const QString text = RandomText(11, 1500);
        area->insertText(text);
        const QStringList wide = Lines(*area);

        area->resize(300, 246);
        const QStringList narrow = Lines(*area);
        QVERIFY(narrow.size() > wide.size());
        QCOMPARE(narrow, ReferenceLines(text, area->wrapWidth(), area->font(), area->viewport()));

        area->resize(621, 100);  // height alone changes no line
        QCOMPARE(Lines(*area), wide);
    }

    void fontChangeRewraps()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        const QString text = RandomText(12, 1500);
        area->insertText(text);
        const int lines = area->lineCount();
        const int height = area->lineHeight();

        area->setFont(PixelFont(QStringLiteral("Arial"), 30));
        QVERIFY(area->lineCount() > lines);
        QVERIFY(area->lineHeight() > height);
        QCOMPARE(Lines(*area), ReferenceLines(text, area->wrapWidth(), area->font(), area->viewport()));

        area->setFont(PixelFont(QStringLiteral("Courier New"), 19));
        QCOMPARE(Lines(*area), ReferenceLines(text, area->wrapWidth(), area->font(), area->viewport()));
    }

    void lastEmptyLineIsNotCounted()
    {
        const QFont mono = PixelFont(QStringLiteral("Liberation Mono"), 20);
        auto area = ShownArea(QSize(621, 246), mono);
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        QCOMPARE(area->lineCount(), 0);

        const int fit = int(area->wrapWidth() / CharAdvances(mono, area->viewport())(u'x'));
        area->insertText(QString(fit, u'x'));
        QCOMPARE(area->lineCount(), 1);  // the caret stands behind a full line, on no new one
        area->insertText(QStringLiteral("   "));
        QCOMPARE(area->lineCount(), 1);  // hanging spaces open no line either
        QCOMPARE(area->line(0), QString(fit, u'x') + QStringLiteral("   "));
        area->insertText(QStringLiteral("y"));
        QCOMPARE(area->lineCount(), 2);
        QCOMPARE(area->line(1), QStringLiteral("y"));

        area->clear();
        QCOMPARE(area->lineCount(), 0);
    }

    void insertReplacesTheSelection_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("selection at the end") << 6 << 4 << "Leute" << "Hallo Leute" << 11;
        QTest::newRow("selection at the start") << 0 << 5 << "Tschüs" << "Tschüs Welt" << 6;
        QTest::newRow("selected backwards") << 10 << -4 << "Leute" << "Hallo Leute" << 11;
        QTest::newRow("caret in the middle") << 5 << 0 << "," << "Hallo, Welt" << 6;
        QTest::newRow("caret at the start") << 0 << 0 << ">" << ">Hallo Welt" << 1;
        QTest::newRow("nothing replaces everything") << 0 << 10 << "" << "" << 0;
        QTest::newRow("caret at the end appends") << 10 << 0 << "!" << "Hallo Welt!" << 11;
    }
    void insertReplacesTheSelection()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, inserted);
        auto area = ShownArea(QSize(80, 246));
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->insertText(QStringLiteral("Hallo Welt"));
        area->setSelection(start, length);
        area->insertText(inserted);
        QTEST(area->text(), "text");
        QTEST(area->caretPosition(), "caret");
        QCOMPARE(area->selectionLength(), 0);
        QCOMPARE(Lines(*area), ReferenceLines(area->text(), area->wrapWidth(), area->font(), area->viewport()));

        area->insertText(QStringLiteral("#"));  // goes where the caret was left
        QFETCH(QString, text);
        QFETCH(int, caret);
        QCOMPARE(area->text(), text.insert(caret, u'#'));
    }

    void caretPositionIsClamped_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("caret");
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("start") << 0 << 0;
        QTest::newRow("inside") << 4 << 4;
        QTest::newRow("end") << 10 << 10;
        QTest::newRow("one past the end") << 11 << 10;
        QTest::newRow("far past the end") << std::numeric_limits<int>::max() << 10;
    }
    void caretPositionIsClamped()
    {
        QFETCH(int, pos);
        TextArea area;
        area.insertText(QStringLiteral("Hallo Welt"));
        area.setSelection(2, 3);
        area.setCaretPosition(pos);
        QTEST(area.caretPosition(), "caret");
        QCOMPARE(area.selectionLength(), 0);
        QTEST(area.selectionStart(), "caret");
    }

    void selectionIsClamped_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::newRow("inside") << 2 << 3 << 2 << 3;
        QTest::newRow("runs past the end") << 8 << 100 << 8 << 2;
        QTest::newRow("starts before the text") << -3 << 5 << 0 << 5;
        QTest::newRow("starts past the end") << 20 << 5 << 10 << 0;
        QTest::newRow("backwards") << 7 << -4 << 3 << 4;
        QTest::newRow("huge length") << 1 << std::numeric_limits<int>::max() << 1 << 9;
    }
    void selectionIsClamped()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        TextArea area;
        area.insertText(QStringLiteral("Hallo Welt"));
        area.setSelection(start, length);
        QTEST(area.selectionStart(), "selStart");
        QTEST(area.selectionLength(), "selLength");
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QCOMPARE(area.selectedText(), QStringLiteral("Hallo Welt").mid(selStart, selLength));
    }

    void clearEmptiesEverything()
    {
        TextArea area;
        area.insertText(QStringLiteral("Hallo Welt"));
        area.setSelection(2, 5);
        area.clear();
        QCOMPARE(area.text(), QString());
        QCOMPARE(area.length(), 0);
        QCOMPARE(area.caretPosition(), 0);
        QCOMPARE(area.selectionLength(), 0);
        QCOMPARE(area.lineCount(), 0);
        area.insertText(QStringLiteral("Neu"));
        QCOMPARE(area.text(), QStringLiteral("Neu"));
        QCOMPARE(area.caretPosition(), 3);
    }

    void copyPutsTheSelectionOnTheClipboard()
    {
        TextArea area;
        area.insertText(QStringLiteral("Grüße aus Quillor"));
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        area.setSelection(0, 6);
        area.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Grüße "));
        area.selectAll();
        area.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Grüße aus Quillor"));
    }

    void copyWithNothingSelectedLeavesTheClipboard()
    {
        TextArea area;
        area.insertText(QStringLiteral("Hallo Welt"));
        area.setCaretPosition(3);
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        area.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));

        area.clear();
        area.selectAll();
        area.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
    }

    void keysSelectAndCopyButTypeNothing()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->insertText(QStringLiteral("Hallo Welt"));
        area->activateWindow();
        area->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));

        QTest::keyClicks(area.get(), QStringLiteral("xyz"));
        QTest::keyClick(area.get(), Qt::Key_Backspace);
        QTest::keyClick(area.get(), Qt::Key_Delete);
        QCOMPARE(area->text(), QStringLiteral("Hallo Welt"));

        QTest::keyClick(area.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(area->selectionLength(), 10);
        QTest::keyClick(area.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Hallo Welt"));

        QTest::keyClick(area.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(area->caretPosition(), 0);
        QTest::keyClick(area.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(area.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(area->selectedText(), QStringLiteral("Ha"));
    }

    void mouseSelects()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->insertText(RandomText(21, 400));
        QVERIFY(area->lineCount() >= 3);
        QWidget* view = area->viewport();
        const int h = area->lineHeight();

        // Drag from the start of line 0 to behind the end of line 1.
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(0, h / 2 + 1));
        QTest::mouseMove(view, QPoint(view->width() / 2, h + h / 2 + 1));
        QTest::mouseMove(view, QPoint(view->width() - 1, h + h / 2 + 1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 1, h + h / 2 + 1));
        QCOMPARE(area->selectionStart(), 0);
        const QString twoLines = area->line(0) + area->line(1);
        QVERIFY2(area->selectedText() == twoLines || area->selectedText() + u' ' == twoLines,
                 qPrintable(area->selectedText()));

        // Shift+click moves the end of the selection and keeps its start.
        QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, QPoint(0, 2 * h + h / 2 + 1));
        QCOMPARE(area->selectionStart(), 0);
        QCOMPARE(area->selectionLength(), int(twoLines.size()));

        // A plain click only places the caret.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(0, h + h / 2 + 1));
        QCOMPARE(area->selectionLength(), 0);
        QCOMPARE(area->caretPosition(), int(area->line(0).size()));
    }

    void doubleClickSelectsAWord()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->insertText(QStringLiteral("Hallo schöne Welt"));
        const QFontMetricsF metrics(area->font());
        const int x = int(metrics.horizontalAdvance(QStringLiteral("Hallo sc")));
        QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, QPoint(x, area->lineHeight() / 2 + 1));
        QCOMPARE(area->selectedText(), QStringLiteral("schöne"));
    }

    void disabledTakesNoSelectionNoScrollButText()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->insertText(RandomText(31, 3000));
        QScrollBar* bar = area->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        area->setEnabled(false);
        QVERIFY(!bar->isEnabled());

        QWidget* view = area->viewport();
        const int h = area->lineHeight();
        const int caret = area->caretPosition();
        const int top = bar->value();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(0, h / 2 + 1));
        QTest::mouseMove(view, QPoint(view->width() - 1, h + h / 2 + 1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 1, h + h / 2 + 1));
        QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(20, h / 2 + 1));
        QTest::keyClick(area.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(area.get(), Qt::Key_PageUp);
        QWheelEvent up(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 360), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &up);
        QCOMPARE(area->selectionLength(), 0);
        QCOMPARE(area->caretPosition(), caret);
        QCOMPARE(bar->value(), top);

        // The program still writes into it, and it still follows the end.
        area->insertText(RandomText(32, 500));
        QCOMPARE(area->length(), 3500);
        QCOMPARE(bar->value(), bar->maximum());

        // Enabled, the same wheel does scroll: the test above could fail.
        area->setEnabled(true);
        QWheelEvent again(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &again);
        QVERIFY(bar->value() < bar->maximum());
    }

    void scrollsToTheCaretWhileTextGrows()
    {
        auto area = ShownArea();
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        QScrollBar* bar = area->verticalScrollBar();
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(bar->isVisible());

        const QString text = RandomText(41, 2000);
        for (QChar c : text) {
            area->insertText(QString(c));
            QCOMPARE(bar->value(), bar->maximum());
        }
        const int visible = (area->viewport()->height()) / area->lineHeight();
        QVERIFY(bar->maximum() >= area->lineCount() - visible);
        QVERIFY(bar->maximum() > 0);

        area->clear();
        QCOMPARE(bar->maximum(), 0);
        QCOMPARE(bar->value(), 0);
    }

    // While text grows only the new characters are painted, and scrolling moves
    // pixels; the picture on the screen must still be the one a full paint gives.
    void growingTextLooksAsIfPaintedWhole_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("enabled");
        QFont italic = PixelFont(QStringLiteral("Arial"), 19);
        italic.setItalic(true);
        QFont serif = PixelFont(QStringLiteral("Liberation Serif"), 30);
        serif.setItalic(true);
        serif.setBold(true);
        QTest::newRow("memo font, disabled as in a run") << MemoFont() << false;
        QTest::newRow("memo font, enabled") << MemoFont() << true;
        QTest::newRow("italic") << italic << false;
        QTest::newRow("large bold italic serif") << serif << false;
    }
    void growingTextLooksAsIfPaintedWhole()
    {
        QFETCH(QFont, font);
        QFETCH(bool, enabled);
        // A steady caret, so that both pictures show it.
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        const auto restore = qScopeGuard([flashTime] { QGuiApplication::styleHints()->setCursorFlashTime(flashTime); });
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        auto area = ShownArea(QSize(400, 246), font);
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->setEnabled(enabled);
        if (enabled) {
            area->activateWindow();
            area->setFocus();
            QTRY_VERIFY(area->hasFocus());
        }
        area->setTextColor(QColor(0x80, 0, 0));
        const int lines = area->viewport()->height() / area->lineHeight();
        const QString text = RandomText(51, 5000);
        for (int i = 0; area->lineCount() < lines + 3; ++i) {
            area->insertText(QString(text[i]));
            QCoreApplication::processEvents();
            const QImage shown = area->screen()->grabWindow(area->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), whole.size());
            QVERIFY2(shown == whole, qPrintable(QString("differs after character %1").arg(i)));
        }
        QVERIFY(area->verticalScrollBar()->value() >= 2);  // it scrolled on the way
    }

    // The focus mark: a frame in the highlight colour inside the border while the
    // text area has the focus, and only then.
    void focusMarkShowsWhileFocused()
    {
        auto area = ShownArea(QSize(400, 200));
        QVERIFY(QTest::qWaitForWindowExposed(area.get()));
        area->setEnabled(true);
        area->insertText(QStringLiteral("Ein Text"));
        QWidget other;
        other.setFocusPolicy(Qt::StrongFocus);
        other.show();
        other.activateWindow();
        other.setFocus();
        QTRY_VERIFY(!area->hasFocus());
        const QColor mark = area->palette().color(QPalette::Highlight);
        const auto edges = [&] {
            const QImage shown = area->viewport()->grab().toImage();
            const int w = shown.width(), h = shown.height();
            return QList<QColor>{shown.pixelColor(0, h / 2), shown.pixelColor(w - 1, h / 2),
                                 shown.pixelColor(w / 2, 1), shown.pixelColor(w / 2, h - 1)};
        };
        const QList<QColor> white(4, QColor(Qt::white));
        QCOMPARE(edges(), white);
        area->activateWindow();
        area->setFocus();
        QTRY_VERIFY(area->hasFocus());
        QCOMPARE(edges(), QList<QColor>(4, mark));
        other.activateWindow();
        other.setFocus();
        QTRY_VERIFY(!area->hasFocus());
        QCOMPARE(edges(), white);
    }

    // What a screen reader asks the text area: the text, its display lines, where
    // a character stands, caret and selection.
    void accessibleInterfaceReadsTheText()
    {
        auto area = ShownArea(QSize(300, 400));  // all of it in view
        const QString text = RandomText(7, 400);
        area->insertText(text);
        QVERIFY(area->lineCount() > 3);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area.get());
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().readOnly && iface->state().multiLine);
        QAccessibleTextInterface* t = iface->textInterface();
        QVERIFY(t);
        QCOMPARE(t->characterCount(), int(text.size()));
        QCOMPARE(t->text(0, -1), text);
        QCOMPARE(iface->text(QAccessible::Value), text);
        for (int i = 0; i < area->lineCount(); ++i) {
            int start = -2, end = -2;
            const int inside = area->lineStart(i) + int(area->line(i).size()) / 2;
            QCOMPARE(t->textAtOffset(inside, QAccessible::LineBoundary, &start, &end), area->line(i));
            QCOMPARE(start, area->lineStart(i));
            QCOMPARE(end, start + int(area->line(i).size()));
            const QString before = t->textBeforeOffset(inside, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(before, i > 0 ? area->line(i - 1) : QString());
            const QString after = t->textAfterOffset(inside, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(after, i + 1 < area->lineCount() ? area->line(i + 1) : QString());
        }
        for (int offset : {0, 1, 57, int(text.size()) - 1}) {
            const QRect r = t->characterRect(offset);
            QVERIFY2(r.width() > 0 && r.height() == area->lineHeight(), qPrintable(QString::number(offset)));
            QCOMPARE(t->offsetAtPoint(r.center() - QPoint(r.width() / 4, 0)), offset);
        }
        QVERIFY(t->characterRect(int(text.size())).isNull());

        t->setSelection(0, 5, 12);
        QCOMPARE(area->selectionStart(), 5);
        QCOMPARE(area->selectionLength(), 7);
        int start = -1, end = -1;
        t->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(5, 12));
        QCOMPARE(t->selectionCount(), 1);
        t->setCursorPosition(30);
        QCOMPARE(area->caretPosition(), 30);
        QCOMPARE(t->selectionCount(), 0);
        QCOMPARE(t->cursorPosition(), 30);
    }

    void textColorIsKept()
    {
        TextArea area;
        QCOMPARE(area.textColor(), QColor(Qt::black));
        area.setTextColor(QColor(0x80, 0, 0));
        QCOMPARE(area.textColor(), QColor(0x80, 0, 0));
    }
};

QTEST_MAIN(TestTextArea)
#include "textarea_test.moc"
