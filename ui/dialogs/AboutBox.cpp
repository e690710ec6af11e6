/*
 * Lays out a modal box of fixed size with a framed picture, lines of text and one OK button, all
 * placed by pixel coordinates. The font is set on the box before the labels are made, because each
 * label inherits it and is sized to its text just once. Two event handlers then change what
 * QDialog does by itself: one swallows the cancel key, the other chooses the position.
 */
#include "AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace quillor {

namespace {

// The children are placed for this size: the button ends at 196 + 35 = 231, ten pixels above the
// lower edge.
constexpr int ClientWidth = 316;
constexpr int ClientHeight = 241;

// The parent owns the label. Its size is not adjusted again, so a later change of text or font
// would need another adjustSize().
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->adjustSize();  // labels take the size of their text
    return label;
}

}  // namespace

// CustomizeWindowHint turns off the default title bar hints, so the title and the close button
// have to be asked for by name.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    // "System", bold, 13 pixels: any bold interface font of that size.
    QFont font = QApplication::font();
    // Pixels rather than points, to match the pixel coordinates of the layout.
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);

    QPalette pal = palette();
    // Changed in a copy, since palette() gives no writable reference; the children inherit the
    // result.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 296, 178);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 69, 60);
    // The 256 pixel picture is squeezed into 69 by 60, without keeping its proportions.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ProgramIconImage().pixmap(QSize(256, 256)));

    ProductName = MakeLabel(Panel1, "ProductName", QStringLiteral("Quillor"), 93, 17);
    Version = MakeLabel(Panel1, "Version", QStringLiteral("Version 1.0c"), 93, 49);
    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("Copyright © 2026 Quillor-Projekt"), 8, 84);
    Label2 = MakeLabel(Panel1, "Label2", QStringLiteral("Programm: Henrike Sommerfeld"), 8, 108);
    Label3 = MakeLabel(Panel1, "Label3", QStringLiteral("Vertrieb und Support: Quillor-Projekt"), 8, 125);
    Label4 = MakeLabel(Panel1, "Label4", QStringLiteral("E-Mail: kontakt@quillor.example"), 8, 152);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(118, 196, 77, 35);
    OKButton->setIcon(OkCheckMarkImage());
    OKButton->setIconSize(QSize(16, 16));
    // As the default button it answers Enter wherever the focus is in the box.
    OKButton->setDefault(true);
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // QDialog would call reject() for this key, so the event is accepted and goes no further.
    // Other keys, Enter among them, take the usual way.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Spontaneous show events come from the window system, as when a minimised window returns, and
// must not move the box again. The move comes before QDialog::showEvent, which would otherwise
// place an unmoved dialog itself.
void TAboutBox::showEvent(QShowEvent* event)
{
    // Centred on the screen, not over the main window.
    if (!event->spontaneous()) {
        QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect frame = frameGeometry();
            // With 1920 by 1040 available the centre is (959, 519); a frame of 316 by 241 puts the
            // corner at (801, 399).
            move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
    }
    QDialog::showEvent(event);
}

}  // namespace quillor
