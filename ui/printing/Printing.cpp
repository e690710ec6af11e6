#include "Printing.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quillor {

namespace {

// Qt's CUPS print dialog shows its page range group whatever the options say
// (the server could pick pages); on a one-page print there is nothing to pick.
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

void PainterSurface::DrawText(int x, int y, const QString& text)
{
    // QPainter places text by its baseline; the page places it by the cell's top.
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
}

QString PrintFooter(const QStringList& ownTexts)
{
    return ownTexts.isEmpty() ? PrintFooterText : QStringLiteral("Eigene Texte: ") + ownTexts.join(QStringLiteral(", "));
}

void LayoutPage(PrintSurface& s, int W, int H, int order, const QString& date, const QString& title,
                const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines, const QString& footer)
{
    const int L = W / 8;
    const int T = H / 12;

    QFont font(QStringLiteral("Courier New"), 10, QFont::Normal, false);
    s.SetFont(font, Qt::black);
    s.DrawText(L, T, QStringLiteral("AP") + QString::number(order) + QStringLiteral(" - ") + date
                         + u' ' + title);

    font.setPointSize(8);
    s.SetFont(font, Qt::black);
    s.DrawText(L, H - T, footer);

    s.SetFont(bodyFont, bodyColor);
    const int h = s.TextHeight(QStringLiteral("A"));
    const int n = static_cast<int>(lines.size());
    const int B = h * (2 * n - 1);
    const int y0 = B > H - 2 * T ? T + H / 24 : H / 2 - B / 2;
    // Room for two line heights below a line's top, so a centred block can
    // lose its last line.
    for (int i = 0; i < n && y0 + 2 * h * (i + 1) < H - T; ++i)
        s.DrawText(L, y0 + 2 * h * i, lines[i]);
}

QString NoDefaultPrinterMessage()
{
    return QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt");
}

bool HasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

void PrintTextPage(QWidget* parent, QPrinter& printer, int order, const QString& title,
                   const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines, const QString& footer)
{
    OnePagePrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted) return;

    printer.setDocName(QString());
    QPainter painter;
    // A document that cannot be begun is not reported: nothing is printed.
    if (!painter.begin(&printer)) return;
    PainterSurface surface(painter);
    LayoutPage(surface, printer.width(), printer.height(), order,
               QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), title,
               bodyFont, bodyColor, lines, footer);
    painter.end();
}

}  // namespace quillor
