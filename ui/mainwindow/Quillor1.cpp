// The main window built: its controls and menus, their placing as the window's
// size changes, and the commands behind them, each passed on to the engine or
// the dialog it opens.
#include "Quillor1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "maxlength.h"
#include "ui/common/Cp1252.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/Icon.h"
#include "ui/common/Texts.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/dialogs/Options.h"
#include "ui/help/HelpViewer.h"
#include "ui/printing/Printing.h"
#include "ui/views/OriginPanel.h"
#include "ui/widgets/TextArea.h"
#include "ControlPanel.h"

namespace quillor {

namespace {

constexpr int DesignClientWidth = 631;
constexpr int DesignClientHeight = 431;
// Below this the resize rule would leave Panel3 where it was, cut off, or give
// the text area too few lines to be of use.
constexpr int MinClientWidth = DesignClientWidth;
constexpr int MinClientHeight = 300;
constexpr int TextAreaHeight = 249;

QFont SystemFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

}  // namespace

TForm1::TForm1(quillor::Engine& engine, TAboutBox& aboutBox, TBtnBottomDlg& options)
    : engine_(engine), AboutBox_(aboutBox), BtnBottomDlg_(options)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quillor Main Form"));
    setFont(SystemFont(13));
    setProperty(HelpContextProperty, MainWindowHelpContext);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);
    client_->setMinimumSize(MinClientWidth, MinClientHeight);
    CreateControls(client_);
    CreateMenus();
    CreateOriginPanel(client_);
    client_->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    setWindowIcon(ProgramIconImage());
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TForm1::~TForm1() = default;

void TForm1::CreateControls(QWidget* client)
{
    Memo1 = new TextArea(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 0, DesignClientWidth, TextAreaHeight);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(19);
    memoFont.setBold(false);  // not the window's bold: the text area has its own font
    memoFont.setItalic(false);
    Memo1->setFont(memoFont);
    Memo1->setTextColor(Qt::black);
    Memo1->setEnabled(false);
    Memo1->setAccessibleName(QStringLiteral("Erzeugter Text"));

    Panel2 = new ControlPanel(client);
    Panel2->move(0, TextAreaHeight);
    connect(Panel2, &ControlPanel::StartPressed, this, &TForm1::Button1Click);
    connect(Panel2, &ControlPanel::StopPressed, this, &TForm1::Button2Click);
    connect(Panel2, &ControlPanel::DegreeChanged, this, &TForm1::ComboBox1Change);
    Panel2->FollowInTabOrder(Memo1);
}

void TForm1::CreateMenus()
{
    auto action = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QLatin1String(name)); };
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };

    Datei1 = menu("Datei1", QStringLiteral("&Datei"));
    Start1 = action(Datei1, "Start1", QStringLiteral("&Start"), &TForm1::Button1Click);
    Stop1 = action(Datei1, "Stop1", QStringLiteral("S&top"), &TForm1::Button2Click);
    Stop1->setEnabled(false);
    separator(Datei1, "N1");
    EigeneTexte1 = action(Datei1, "EigeneTexte1", QStringLiteral("&Eigene Texte..."), &TForm1::EigeneTexte1Click);
    MitgelieferteTexte1 = action(Datei1, "MitgelieferteTexte1", QStringLiteral("&Mitgelieferte Texte"),
                                 &TForm1::MitgelieferteTexte1Click);
    MitgelieferteTexte1->setEnabled(false);  // the shipped texts are in use
    separator(Datei1, "N6");
    TextSpeichern1 = action(Datei1, "TextSpeichern1", QStringLiteral("Text &speichern..."), &TForm1::TextSpeichern1Click);
    Drucken1 = action(Datei1, "Drucken1", QStringLiteral("&Drucken..."), &TForm1::Drucken1Click);
    Drucken1->setEnabled(false);
    // There is a text to save exactly when there is one to print.
    TextSpeichern1->setEnabled(false);
    connect(Drucken1, &QAction::enabledChanged, TextSpeichern1, &QAction::setEnabled);
    separator(Datei1, "N2");
    Beenden1 = action(Datei1, "Beenden1", QStringLiteral("&Beenden"), &TForm1::Beenden1Click);

    Extras1 = menu("Extras1", QStringLiteral("&Extras"));
    Kopieren1 = action(Extras1, "Kopieren1", QStringLiteral("Text &kopieren"), &TForm1::Kopieren1Click);
    Kopieren1->setEnabled(false);
    separator(Extras1, "N4");
    Optionen1 = action(Extras1, "Optionen1", QStringLiteral("&Optionen..."), &TForm1::Optionen1Click);
    separator(Extras1, "N5");
    CreateSlowMotionMenu();
    CreateViewsMenu();

    Hilfe1 = menu("Hilfe1", QStringLiteral("&Hilfe"));
    Hilfe2 = action(Hilfe1, "Hilfe2", QStringLiteral("&Hilfe"), &TForm1::Hilfe2Click);
    Hilfe2->setShortcut(QKeySequence(Qt::Key_F1));
    Hilfe2->setShortcutContext(Qt::ApplicationShortcut);
    separator(Hilfe1, "N3");
    Info1 = action(Hilfe1, "Info1", QStringLiteral("&Info"), &TForm1::Info1Click);
}

void TForm1::LendTextFont(TBtnBottomDlg& options)
{
    options.SetFontTarget([this] { return Memo1->font(); }, [this] { return Memo1->textColor(); },
                                 [this](const QFont& chosen, const QColor& color) {
                                     // The font dialog lists the face that "Arial" resolves to; when
                                     // that face comes back, the name the user had is kept.
                                     QFont font = chosen;
                                     if (QFontInfo(Memo1->font()).family() == chosen.family())
                                         font.setFamily(Memo1->font().family());
                                     Memo1->setFont(font);
                                     Memo1->setTextColor(color);
                                 });
}

// ---------------------------------------------------------------- showing

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TForm1::FormShow()
{
    Memo1->clear();
    const auto seed =
        static_cast<std::uint32_t>(QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
    setWindowTitle(FromCp1252(text::CaptionReady));
    engine_.FormShow(seed);
    EnableTextChoice();  // not before: the window is built ahead of its engine
    Timer1->start();
    LoadSettings();
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    AboutBox_.exec();
    const StartupNotice notice = std::exchange(startupNotice_, {});
    if (!notice.text.isEmpty())
        ShowOkBox(this, notice.refusal ? QMessageBox::Warning : QMessageBox::Information,
                  notice.refusal ? ErrorTitle : InformationTitle, notice.text);
}

// F1 belongs to the menu's help contents; Shift+F1 asks for help on the control
// that has the focus, which takes the context of the nearest parent that has one.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::ShiftModifier) {
        for (QWidget* w = focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            const QVariant context = w->property(HelpContextProperty);
            if (context.isValid()) {
                OpenHelpContext(context.toInt());
                return;
            }
        }
        OpenHelpContext(property(HelpContextProperty).toInt());
        return;
    }
    // Start is the window's default button: Enter that no control takes is its.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        Panel2->PressDefault();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormResize()
{
    const int W = client_->width();
    const int H = client_->height();
    // "Herkunft", when shown, lies below the control panel, which makes room for it.
    const int origin = OriginPanelHeight();
    Panel2->setGeometry(0, H - Panel2->height() - origin, W, Panel2->height());
    if (origin > 0) originPanel_->setGeometry(Panel2->InnerLeft(), H - origin, ControlPanel::InnerWidth, origin - 4);
    const int width = W - 10 > 900 ? 900 : W - 10;
    const int height = H - ControlPanel::InnerHeight - 15 - origin;
    // A window too small for the rule leaves the text area with no visible area.
    Memo1->setGeometry((W - width) / 2, 0, std::max(width, 0), std::max(height, 0));
}

// ---------------------------------------------------------------- commands

void TForm1::Button1Click()
{
    if (!TextsServeTheDegree()) return;
    // The run about to begin holds the texts it reads.
    EigeneTexte1->setEnabled(false);
    MitgelieferteTexte1->setEnabled(false);
    const Installation installation = engine_.StartGeneration();
    if (installation != Installation::Intact) FatalInstallError(InstallationMessage(installation));
    EnableTextChoice();
    if (closeConfirmed_ && !RunHeld()) close();  // the run has unwound: now Quillor ends
}

// From a Start until its run has unwound, the engine is never ready.
bool TForm1::RunHeld() const { return engine_.RunState() != rsReady; }

void TForm1::Button2Click() { engine_.StopContinue(); }

void TForm1::ComboBox1Change()
{
    BtnBottomDlg_.EnableSearchSwitches(ReadsTexts(Panel2->Degree()));
    engine_.PausedDegreeRule();
}

void TForm1::Kopieren1Click()
{
    if (Memo1->selectionLength() == 0) Memo1->selectAll();
    Memo1->copy();
}

void TForm1::Beenden1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* event)
{
    const bool runHeld = RunHeld();  // read before the close query marks the engine as closing
    if (!closeConfirmed_) {
        if (!engine_.CloseQuery()) {
            event->ignore();
            return;
        }
        closeConfirmed_ = true;
        // A user whose settings cannot be written must still be able to quit:
        // the error is shown and the close goes on.
        SaveSettings();
    }
    if (runHeld) {
        event->ignore();  // the window stays until the run has unwound
        return;
    }
    event->accept();
    emit Closed();
}

void TForm1::Optionen1Click()
{
    BtnBottomDlg_.exec();
    Panel2->SetGaugeMax(ReadMaxLength(ToCp1252(BtnBottomDlg_.MaxLengthText())));
}

void TForm1::Drucken1Click()
{
    if (!HasDefaultPrinter()) {
        ShowErrorBox(this, NoDefaultPrinterMessage());
        return;
    }
    QStringList lines;
    for (int i = 0; i < Memo1->lineCount(); ++i) lines << Memo1->line(i);
    // The page is measured in points; a font sized in pixels is taken at the screen's resolution.
    QFont font = Memo1->font();
    if (font.pointSize() <= 0) font.setPointSizeF(font.pixelSize() * 72.0 / logicalDpiY());
    PrintTextPages(this, PrintDialog1Printer, engine_.Order(), BtnBottomDlg_.PrintTitle(), font,
                  Memo1->textColor(), lines, PrintFooter(Panel2->TextSources()));
}

void TForm1::FatalInstallError(const std::string& message)
{
    const QString said = FromCp1252(text::BrokenInstallation(message));
    // On the error stream too, for whoever started Quillor from a terminal or a script.
    std::fprintf(stderr, "%s\n", said.toUtf8().constData());
    std::fflush(stderr);
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, ErrorTitle, said, QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(OkButtonText, QMessageBox::AcceptRole);
    QPushButton* help = box.addButton(HelpButtonText, QMessageBox::HelpRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);  // closed in any way, it ends Quillor like "OK"
    // The help button opens its topic and leaves the box open.
    QObject::disconnect(help, &QPushButton::clicked, nullptr, nullptr);
    connect(help, &QPushButton::clicked, &box, [this] { OpenHelpContext(BrokenInstallationHelpContext); });
    box.exec();
    std::_Exit(3);  // at once: no close handler runs, nothing is saved
}

void TForm1::Hilfe2Click() { WinHelp(this, HelpFile, HELP_CONTENTS, 5); }

void TForm1::OpenHelpContext(int context) { WinHelp(this, HelpFile, HELP_CONTEXT, context); }

void TForm1::Info1Click()
{
    AboutBox_.exec();
}

}  // namespace quillor
