/*
 * Lets the user compare one sample per degree, all made from the same seed and length, and copy or
 * print them. Make is the centre: it stores the seed, writes length and switches into the options
 * of the window's own host, fills samples_ and calls Show, which rebuilds the seed label and the
 * HTML. "Neu" reaches it with a random seed, an edited length with the current one. Copying and
 * printing reuse samples_ and seed_ without sampling again. The constructor only builds the
 * widgets, so Make or NewSeed has to be called before there are samples to see.
 */
#include "AllDegreesWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "texts.h"
#include "ui/common/Cp1252.h"
#include "ui/common/HelpTopics.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/help/HelpViewer.h"
#include "ui/printing/Printing.h"
#include "ViewPage.h"

namespace quillor {

namespace {

// A set tooSmall wins over the sample's text: the reader then gets a sentence naming the text that
// is too small. Window and printed page both take their wording from here, so the two agree.
QString SampleShown(const Engine& engine, const DegreeSample& sample)
{
    if (sample.tooSmall)
        return FromCp1252(engine.TextName(*sample.tooSmall)) + QStringLiteral(" ist für diesen Grad zu klein.");
    return FromCp1252(sample.text);
}

}  // namespace

AllDegreesWindow::AllDegreesWindow(const Engine& window, SampleSwitches switches, const QFont& textFont,
                                   const QString& footer, std::function<void(Installation)> broken, QWidget* parent)
    : QDialog(parent), views_(window), switches_(switches), textFont_(textFont), footer_(footer),
      broken_(std::move(broken))
{
    setObjectName(QStringLiteral("AlleStufen"));
    setWindowTitle(QStringLiteral("Alle Stufen"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* lengthLabel = new QLabel(QStringLiteral("&Länge:"), this);
    length_ = new QSpinBox(this);
    length_->setObjectName(QStringLiteral("AlleStufenLaenge"));
    // The range has to come before the value: a new QSpinBox allows 0 to 99 and would cut a larger
    // starting length down to 99.
    length_->setRange(1, 9999);  // what the length field takes
    length_->setValue(QString::fromLatin1(SampleLength).toInt());
    length_->setSuffix(QStringLiteral(" Zeichen"));
    length_->setAccessibleName(QStringLiteral("Länge jeder Probe"));
    lengthLabel->setBuddy(length_);
    seedLabel_ = new QLabel(this);
    seedLabel_->setObjectName(QStringLiteral("AlleStufenStartwert"));
    seedLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(lengthLabel);
    top->addWidget(length_);
    top->addSpacing(24);
    top->addWidget(seedLabel_);
    top->addStretch();
    layout->addLayout(top);

    view_ = new QTextBrowser(this);
    view_->setObjectName(QStringLiteral("AlleStufenText"));
    view_->setAccessibleName(QStringLiteral("Proben aller Grade"));
    // A QTextBrowser follows clicked links by itself, which would replace the samples with the
    // link's target.
    view_->setOpenLinks(false);
    layout->addWidget(view_, 1);

    auto* buttons = new QHBoxLayout;
    // Adds each button to the row at once, so the order of the calls is the order on screen. The
    // button is returned for further settings such as a tooltip.
    const auto button = [&](const char* name, const QString& caption, void (AllDegreesWindow::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default, so Enter in the length box could otherwise
        // press "Neu" and throw the current seed away.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
        return b;
    };
    button("AlleStufenNeu", QStringLiteral("&Neu"), &AllDegreesWindow::NewSeed)->setToolTip(
        QStringLiteral("Neue Proben aus einem anderen Startwert"));
    button("AlleStufenKopieren", QStringLiteral("&Kopieren"), &AllDegreesWindow::Copy);
    button("AlleStufenDrucken", QStringLiteral("&Drucken..."), &AllDegreesWindow::Print);
    buttons->addStretch();
    auto* help = new QPushButton(QStringLiteral("&Hilfe"), this);
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { WinHelp(this, HelpFile, HELP_CONTEXT, AllDegreesHelpContext); });
    buttons->addWidget(help);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("AlleStufenSchliessen"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // A new length keeps the seed, so that the samples only grow or shrink.
    connect(length_, &QSpinBox::editingFinished, this, [this] { Make(seed_); });
    resize(760, 640);
}

// Takes the length from the spin box at the time of the call. The host's options are written
// before sampling, because SampleAllDegrees is handed that same host.
void AllDegreesWindow::Make(std::uint32_t seed)
{
    seed_ = seed;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    HeadlessHost& host = views_.Host();
    host.Options().MaxLengthText = std::to_string(length_->value());
    host.Options().CaseSensitive = switches_.CaseSensitive;
    host.Options().EndWithPoint = switches_.EndWithPoint;
    Installation found = Installation::Intact;
    // When TakeTexts returns false, found stays Intact: the samples are emptied and Show runs on
    // the empty list, so none from an earlier call remain.
    if (views_.TakeTexts()) found = SampleAllDegrees(views_.Views(), host, seed, samples_);
    else samples_.clear();
    // Override cursors stack, so the one set above needs exactly one restore. It comes before
    // broken_, so that whatever the callback does runs without the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (found != Installation::Intact) {
        broken_(found);
        return;
    }
    Show();
}

// Any 32-bit value can come up, including 0. The label shows it, and Make accepts the same number
// again.
void AllDegreesWindow::NewSeed() { Make(QRandomGenerator::global()->generate()); }

void AllDegreesWindow::Show()
{
    seedLabel_->setText(QStringLiteral("Startwert: %1").arg(seed_));
    QString html;
    const QString family = textFont_.family().toHtmlEscaped();
    for (const DegreeSample& sample : samples_) {
        // The arg call applies only to the literal with the span, so a "%1" inside a name or
        // sample is left alone. Names and samples are escaped because they may hold < or &, and
        // pre-wrap keeps their line breaks and runs of spaces, which HTML would otherwise fold.
        html += QStringLiteral("<p><b>") + FromCp1252(text::DegreeName(sample.degree)).toHtmlEscaped() +
                QStringLiteral("</b><br><span style=\"font-family:'%1'; white-space:pre-wrap\">").arg(family) +
                SampleShown(views_.Views(), sample).toHtmlEscaped() + QStringLiteral("</span></p>");
    }
    view_->setHtml(html);
}

QString AllDegreesWindow::Text() const
{
    // The length is not stored with the samples, so it is read from the spin box again here.
    return FromCp1252(AllDegreesText(views_.Views(), seed_, std::to_string(length_->value()),
                                     samples_));
}

void AllDegreesWindow::Copy() { QGuiApplication::clipboard()->setText(Text()); }

void AllDegreesWindow::Print()
{
    if (!HasDefaultPrinter()) {
        ShowErrorBox(this, NoDefaultPrinterMessage());
        return;
    }
    const QString heading = QStringLiteral("Alle Stufen \u2013 Startwert %1, Länge %2").arg(seed_).arg(length_->value());
    // The lambda holds heading by reference, so the drawing has to happen before PrintWithDialog
    // returns.
    PrintWithDialog(this, printer_, [&](QPainter& painter, const QRect& page) {
        DrawAllDegreesPage(painter, page, heading, samples_, views_.Views(), textFont_, footer_);
    });
}

void DrawAllDegreesPage(QPainter& painter, const QRect& page, const QString& heading,
                        const std::vector<DegreeSample>& samples, const Engine& engine, const QFont& textFont,
                        const QString& footer)
{
    const QRect room = DrawViewFrame(painter, page, heading, footer);
    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setBold(true);
    QFont sampleFont = textFont;
    // The largest size at which every name and sample fits the room.
    const auto height = [&](double points) {
        nameFont.setPointSizeF(points * 0.9);
        sampleFont.setPointSizeF(points);
        int h = 0;
        for (const DegreeSample& sample : samples) {
            painter.setFont(nameFont);
            h += painter.fontMetrics().height();
            painter.setFont(sampleFont);
            // The height of 1 << 20 is practically unlimited, so only the room's width decides
            // where the text wraps.
            h += painter.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, SampleShown(engine, sample))
                     .height();
            h += painter.fontMetrics().height() / 2;
        }
        return h;
    };
    // Tries 10, 9.5, 9 and so on. The size 4 ends the search without being measured and is used
    // whatever height it gives.
    double points = 10;
    while (points > 4 && height(points) > room.height()) points -= 0.5;
    // Called for its effect on the fonts: if the loop ran down to 4, the last size measured was
    // 4.5 and the fonts still have it.
    height(points);
    painter.save();
    painter.setPen(Qt::black);
    int y = room.top();
    for (const DegreeSample& sample : samples) {
        painter.setFont(nameFont);
        const int nameHeight = painter.fontMetrics().height();
        painter.drawText(QRect(room.left(), y, room.width(), nameHeight), Qt::AlignLeft,
                         FromCp1252(text::DegreeName(sample.degree)));
        y += nameHeight;
        painter.setFont(sampleFont);
        const QString shown = SampleShown(engine, sample);
        const QRect box = painter.boundingRect(QRect(room.left(), y, room.width(), 1 << 20), Qt::TextWordWrap, shown);
        painter.drawText(box, Qt::TextWordWrap, shown);
        y += box.height() + painter.fontMetrics().height() / 2;
    }
    painter.restore();
}

}  // namespace quillor
