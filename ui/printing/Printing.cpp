#include "Printing.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "ui/common/Texts.h"

namespace quillor {

namespace {

// Qt's CUPS print dialog shows its page range group whatever the options say
// (the server could pick pages); the print has no choice of pages to offer.
class OnePagePrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QPrintDialog::showEvent(event);
        if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange"))) range->hide();
    }
};

}  // namespace

PrintFont PrintFont::From(const QFont& font, const QColor& color)
{
    return {font.family(), font.pointSize(), font.bold(), font.italic(),
            font.underline(), font.strikeOut(), color};
}

void PainterSurface::SetFont(const QFont& font, const QColor& color)
{
    // The painter resolves point sizes at the device's resolution, so the
    // text keeps its physical size on any printer.
    painter_.setFont(font);
    painter_.setPen(color);
}

int PainterSurface::TextHeight(const QString& text)
{
    return painter_.fontMetrics().size(Qt::TextSingleLine, text).height();
}

int PainterSurface::TextWidth(const QString& text)
{
    return painter_.fontMetrics().horizontalAdvance(text);
}

void PainterSurface::DrawText(int x, int y, const QString& text)
{
    // QPainter places text by its baseline; the page places it by the cell's top.
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
}

void PainterSurface::NewPage()
{
    if (pages_) pages_->newPage();
}

QString PrintFooter(const QStringList& ownTexts)
{
    return ownTexts.isEmpty() ? PrintFooterText : QStringLiteral("Eigene Texte: ") + ownTexts.join(QStringLiteral(", "));
}

QString PrintDate(const QDate& date)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(date, QLocale::ShortFormat);
}

int LayoutPages(PrintSurface& s, int W, int H, int order, const QString& date, const QString& title,
                const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines, const QString& footer)
{
    const int L = W / 8;
    const int T = H / 12;
    // A word degree by its name, as the degree list shows it.
    const QString degree = WordDegreeOf(order) ? DegreeName(order) : QStringLiteral("AP") + QString::number(order);
    const QString header = degree + QStringLiteral(" - ") + date + u' ' + title;

    s.SetFont(bodyFont, bodyColor);
    const int h = s.TextHeight(QStringLiteral("A"));
    const int n = static_cast<int>(lines.size());
    const int B = h * (2 * n - 1);
    const int fromTop = T + H / 24;
    const bool centred = B <= H - 2 * T;
    const int y0 = centred ? H / 2 - B / 2 : fromTop;
    // A page from the top keeps room for two line heights below a line's top;
    // a centred block fits whole, its last line ending on the footer's top. A
    // line too high for any page gets one of its own.
    int perPage = 0;
    while (perPage < n && fromTop + 2 * h * (perPage + 1) < H - T) ++perPage;
    perPage = std::max(perPage, std::min(n, 1));
    const int first = centred ? n : perPage;
    const int pages = n <= first ? 1 : 1 + (n - first + perPage - 1) / perPage;

    QFont font(QStringLiteral("Courier New"), 10, QFont::Normal, false);
    for (int page = 0, line = 0; page < pages; ++page) {
        if (page > 0) s.NewPage();
        font.setPointSize(10);
        s.SetFont(font, Qt::black);
        s.DrawText(L, T, header);
        font.setPointSize(8);
        s.SetFont(font, Qt::black);
        s.DrawText(L, H - T, footer);
        if (pages > 1) {
            const QString number = QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pages);
            s.DrawText(W - L - s.TextWidth(number), H - T, number);
        }
        s.SetFont(bodyFont, bodyColor);
        const int top = page == 0 ? y0 : fromTop;
        const int end = std::min(n, line + (page == 0 ? first : perPage));
        for (int i = 0; line < end; ++i, ++line) s.DrawText(L, top + 2 * h * i, lines[line]);
    }
    return pages;
}

QString NoDefaultPrinterMessage()
{
    return QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt");
}

bool HasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

void PrintTextPages(QWidget* parent, QPrinter& printer, int order, const QString& title,
                    const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines, const QString& footer)
{
    PrintWithDialog(parent, printer, [&](QPainter& painter, const QRect&) {
        PainterSurface surface(painter, &printer);
        LayoutPages(surface, printer.width(), printer.height(), order, PrintDate(QDate::currentDate()), title,
                    bodyFont, bodyColor, lines, footer);
    });
}

void PrintWithDialog(QWidget* parent, QPrinter& printer, const std::function<void(QPainter&, const QRect&)>& draw)
{
    OnePagePrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted) return;

    printer.setDocName(QString());
    QPainter painter;
    // A document that cannot be begun is not reported: nothing is printed.
    if (!painter.begin(&printer)) return;
    draw(painter, QRect(0, 0, printer.width(), printer.height()));
    painter.end();
}

}  // namespace quillor
