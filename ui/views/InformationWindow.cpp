/*
 * Shows the information per character as chart, table and explanation, and prints the same content
 * on a page. The constructor moves the rows in and builds the window from them once; there is no
 * later refresh. Print hands the stored caption, rows and degree to DrawInformationPage, which
 * lays them out from top to bottom. Headers, Cells and InformationMeaning serve both the window
 * and the page, so a change to one of them shows in both places.
 */
#include "InformationWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/common/HelpTopics.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/help/HelpViewer.h"
#include "ui/printing/Printing.h"
#include "InformationChart.h"
#include "ViewPage.h"

namespace quillor {

namespace {

// The order has to match the list Cells returns. The number of entries also sets the table's
// column count and the column width on the page.
const QStringList Headers = {QStringLiteral("n"), QStringLiteral("Bit je Zeichen"), QStringLiteral("Kontexte"),
                             QStringLiteral("nur einmal gesehen")};

// German formatting turns 4.7012 into "4,701" and 12345 into "12.345". The casts to qulonglong
// pick one overload of toString, whatever integer type the row uses.
QStringList Cells(const EntropyRow& row)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    return {QString::number(row.n), german.toString(row.bits, 'f', 3),
            german.toString(static_cast<qulonglong>(row.contexts)),
            german.toString(static_cast<qulonglong>(row.once))};
}

}  // namespace

// Keep this plain text: QPainter::drawText on the page would print markup literally, while the
// QLabel in the window would interpret it.
QString InformationMeaning()
{
    return QStringLiteral(
        "F0 ist die Information eines Zeichens, wenn alle Zeichen der Texte gleich wahrscheinlich wären, F1 die nach "
        "ihrer Häufigkeit, Fn die eines Zeichens, wenn man die n \u2212 1 Zeichen davor kennt \u2013 so viel, wie die "
        "Analyseeinheit von Grad n kennt. Je weiter die Werte fallen, desto mehr sagen die vorigen Zeichen über das "
        "nächste voraus: Der Text wird vorhersagbarer und klingt deutscher. Bei hohen Graden kommen die meisten "
        "Analyseeinheiten in den Texten nur einmal vor (die Linie); dann steht das nächste Zeichen fest. Ein kleiner "
        "Wert dort sagt, wie wenig die Texte zur Wahl lassen, nicht, wie viel Information ein Zeichen der deutschen "
        "Sprache trägt.");
}

InformationWindow::InformationWindow(std::vector<EntropyRow> rows, int degree, bool caseSensitive,
                                     const QString& textsShown, const QString& footer, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), degree_(degree), footer_(footer)
{
    setObjectName(QStringLiteral("Informationsgehalt"));
    setWindowTitle(QStringLiteral("Informationsgehalt"));
    // Kept as a member because the printed page repeats it under its heading.
    caption_ = textsShown + (caseSensitive ? QStringLiteral(", Groß- und Kleinschreibung unterschieden")
                                           : QStringLiteral(", Groß- und Kleinschreibung nicht unterschieden"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(caption_, this);
    caption->setObjectName(QStringLiteral("InformationsgehaltTexte"));
    caption->setWordWrap(true);
    layout->addWidget(caption);

    auto* middle = new QHBoxLayout;
    auto* chart = new InformationChart(this);
    // SetRows takes the vector by value, so the chart works on a copy and rows_ stays here for the
    // table and for printing.
    chart->SetRows(rows_, degree_);
    // Only the chart has a stretch factor, so extra width goes to it while the table stays close
    // to its own size.
    middle->addWidget(chart, 1);
    auto* table = new QTableWidget(static_cast<int>(rows_.size()), Headers.size(), this);
    table->setObjectName(QStringLiteral("InformationsgehaltTabelle"));
    table->setAccessibleName(QStringLiteral("Informationsgehalt je Zeichen, in Bit"));
    table->setHorizontalHeaderLabels(Headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const QStringList cells = Cells(rows_[r]);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Compares the row's own n, whereas the selection further down goes by row index. Both
            // hit the same line as long as the row for n stands at index n.
            if (rows_[r].n == degree_) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setToolTip(QStringLiteral("der eingestellte Grad"));
            }
            // The table takes ownership of the item, so nothing here deletes it.
            table->setItem(r, c, item);
        }
    }
    // Has to follow the filling, since the widths come from the cell contents. The minimum width
    // below then uses the resulting header length, so the columns fit without scrolling sideways;
    // the vertical header is hidden and needs no share.
    table->resizeColumnsToContents();
    table->setMinimumWidth(table->horizontalHeader()->length() + table->frameWidth() * 2 + 4);
    // A degree without a row, such as -1, selects nothing.
    if (degree_ >= 0 && degree_ < table->rowCount()) table->selectRow(degree_);
    middle->addWidget(table);
    layout->addLayout(middle, 1);

    auto* meaning = new QLabel(InformationMeaning(), this);
    meaning->setObjectName(QStringLiteral("InformationsgehaltBedeutung"));
    meaning->setWordWrap(true);
    layout->addWidget(meaning);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Drucken..."), this);
    print->setObjectName(QStringLiteral("InformationsgehaltDrucken"));
    // With auto-default off for print and help, Enter falls to the close button and does not open
    // the print dialog.
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &InformationWindow::Print);
    buttons->addWidget(print);
    buttons->addStretch();
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { WinHelp(this, HelpFile, HELP_CONTEXT, InformationHelpContext); });
    buttons->addWidget(help);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("InformationsgehaltSchliessen"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(980, 560);
}

void InformationWindow::Print()
{
    if (!HasDefaultPrinter()) {
        ShowErrorBox(this, NoDefaultPrinterMessage());
        return;
    }
    // Everything drawn comes from the members the window was built with, so the page carries the
    // same figures as the screen.
    PrintWithDialog(this, printer_, [&](QPainter& painter, const QRect& page) {
        DrawInformationPage(painter, page, caption_, rows_, degree_, footer_);
    });
}

// Each block is placed from the bottom of the one before, so a caption that wraps onto more lines
// pushes chart, table and explanation down.
void DrawInformationPage(QPainter& painter, const QRect& page, const QString& caption,
                         const std::vector<EntropyRow>& rows, int degree, const QString& footer)
{
    const QRect room = DrawViewFrame(painter, page, QStringLiteral("Informationsgehalt"), footer);
    painter.save();
    QFont font(QStringLiteral("Arial"));
    // A size in points follows the printer's resolution. The chart instead derives its font in
    // pixels from the rectangle it gets, so its lettering grows with that rectangle and not with
    // this font.
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int line = painter.fontMetrics().height();
    // The caption is measured with a practically unlimited height, so that its box is as tall as
    // the wrapped text needs.
    const QRect captionBox = painter.boundingRect(QRect(room.left(), room.top(), room.width(), 1 << 20),
                                                  Qt::TextWordWrap, caption);
    painter.drawText(captionBox, Qt::TextWordWrap, caption);
    // The chart gets two fifths of the room's height, 400 of 1000, and starts one line below the
    // caption.
    const QRect chart(room.left(), captionBox.bottom() + line, room.width(), room.height() * 2 / 5);
    // The chart saves and restores the painter, so the font and pen set above still hold
    // afterwards.
    DrawInformationChart(painter, chart, rows, degree);

    // The table, a column of figures per heading, the degree in use in bold.
    int y = chart.bottom() + line;
    // Whole-number division: a room 4002 wide gives four columns of 1000 and leaves 2 pixels
    // unused at the right.
    const int column = room.width() / Headers.size();
    // Draws one table line at y and moves y on, so the calls have to come in reading order. The
    // font is copied so that bold does not leak into the next row. Each cell is one line height
    // narrower than its column, which keeps right-aligned figures apart.
    const auto row = [&](const QStringList& cells, bool bold) {
        QFont f = font;
        f.setBold(bold);
        painter.setFont(f);
        for (int c = 0; c < cells.size(); ++c)
            painter.drawText(QRect(room.left() + c * column, y, column - line, line), Qt::AlignRight | Qt::AlignVCenter,
                             cells[c]);
        y += line;
    };
    row(Headers, true);
    for (const EntropyRow& r : rows) row(Cells(r), r.n == degree);
    // If the last row is the degree in use, the painter still has the bold font here, and the
    // explanation would be measured and drawn in bold.
    painter.setFont(font);
    y += line;
    const QString meaning = InformationMeaning();
    painter.drawText(painter.boundingRect(QRect(room.left(), y, room.width(), 1 << 20), Qt::TextWordWrap, meaning),
                     Qt::TextWordWrap, meaning);
    painter.restore();
}

}  // namespace quillor
