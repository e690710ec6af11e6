// Printing the generated text: header, double-spaced display lines of the text
// area, footer, on as many pages as the lines need. The page layout only needs a
// PrintSurface, so it can be checked against a recording fake without any printer.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/common/Texts.h"

class QDate;
class QPagedPaintDevice;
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
    virtual int TextWidth(const QString& text) = 0;                    // current font
    virtual void DrawText(int x, int y, const QString& text) = 0;      // top-left of the first cell
    virtual void NewPage() = 0;                                        // the page so far is done
};

// A PrintSurface on an active QPainter (a printer's, or an image's, which has
// only one page).
class PainterSurface : public PrintSurface {
public:
    explicit PainterSurface(QPainter& painter, QPagedPaintDevice* pages = nullptr) : painter_(painter), pages_(pages) {}
    void SetFont(const QFont& font, const QColor& color) override;
    int TextHeight(const QString& text) override;
    int TextWidth(const QString& text) override;
    void DrawText(int x, int y, const QString& text) override;
    void NewPage() override;

private:
    QPainter& painter_;
    QPagedPaintDevice* pages_;
};

inline const QString PrintFooterText = QStringLiteral("Generiert mit ") + ApplicationTitle;
// A text made from own texts names them in the footer instead.
QString PrintFooter(const QStringList& ownTexts);

// The date in the header: German, whatever the system's language.
QString PrintDate(const QDate& date);

// Header, footer and body on pages of W x H device pixels; returns how many.
// A block of lines that fits between the margins is centred on one page; a
// longer one starts at the top and goes on at the top of further pages, and
// then every page says "Seite n von m" on its footer line.
int LayoutPages(PrintSurface& s, int W, int H, int order, const QString& date, const QString& title,
                const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines,
                const QString& footer = PrintFooterText);

// Without a trailing period: the error box adds it.
QString NoDefaultPrinterMessage();
bool HasDefaultPrinter();

// Shows the print dialog (printer, its properties, copies) and, when confirmed,
// prints the pages on the chosen printer, dated today. Checking for a default printer is the
// caller's part (HasDefaultPrinter, before the dialog opens). The caller keeps
// one QPrinter per window so the chosen printer stays current; construct it as
// QPrinter(QPrinter::HighResolution), which gives 1200 dpi on CUPS printers.
void PrintTextPages(QWidget* parent, QPrinter& printer, int order, const QString& title,
                   const QFont& bodyFont, const QColor& bodyColor, const QStringList& lines,
                   const QString& footer = PrintFooterText);

// The same dialog for a print that draws itself: when confirmed, `draw` paints
// on the chosen printer (the painter's device is the printer, the rectangle its
// printable area in device pixels).
void PrintWithDialog(QWidget* parent, QPrinter& printer, const std::function<void(QPainter&, const QRect&)>& draw);

}  // namespace quillor
