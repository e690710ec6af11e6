// Printing the generated text on one page: header, double-spaced display lines
// of the text area, footer. The page layout only needs a PrintSurface, so it can
// be checked against a recording fake without any printer.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include "ui/common/Texts.h"

class QPainter;
class QPrinter;
class QWidget;

namespace quillor {

// A font as the page sees it; the fake surface of the tests records these.
struct PrintFont {
    QString family;
    int pointSize = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    QColor color;

    static PrintFont From(const QFont& font, const QColor& color);
    friend bool operator==(const PrintFont&, const PrintFont&) = default;
};

// What the layout needs of a printer. Coordinates are device pixels with the
// origin at the top-left corner of the printable area.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual void SetFont(const QFont& font, const QColor& color) = 0;  // sizes in points
    virtual int TextHeight(const QString& text) = 0;                   // current font
    virtual void DrawText(int x, int y, const QString& text) = 0;      // top-left of the first cell
};

// A PrintSurface on an active QPainter (a printer's, or an image's).
class PainterSurface : public PrintSurface {
public:
    explicit PainterSurface(QPainter& painter) : painter_(painter) {}
    void SetFont(const QFont& font, const QColor& color) override;
    int TextHeight(const QString& text) override;
    void DrawText(int x, int y, const QString& text) override;

private:
    QPainter& painter_;
};

inline const QString PrintFooterText = QStringLiteral("Generiert mit ") + ApplicationTitle + QStringLiteral(" für Windows");
// A text made from own texts names them in the footer instead.
QString PrintFooter(const QStringList& ownTexts);

// Header, footer and body on one page of W x H device pixels. Lines that do not
// fit are dropped: there is only ever one page.
void LayoutPage(PrintSurface& s, int W, int H, int order, const QString& date, const QString& title,
                const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines,
                const QString& footer = PrintFooterText);

// Without a trailing period: the error box adds it.
QString NoDefaultPrinterMessage();
bool HasDefaultPrinter();

// Shows the print dialog (printer, its properties, copies) and, when confirmed,
// prints the page on the chosen printer. Checking for a default printer is the
// caller's part (HasDefaultPrinter, before the dialog opens). The caller keeps
// one QPrinter per window so the chosen printer stays current; construct it as
// QPrinter(QPrinter::HighResolution), which gives 1200 dpi on CUPS printers.
void PrintTextPage(QWidget* parent, QPrinter& printer, int order, const QString& title,
                   const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines,
                   const QString& footer = PrintFooterText);

}  // namespace quillor
