// The main window built: its controls and menus, their placing as the window's
// size changes, and the commands behind them, each passed on to the engine or
// the dialog it opens.
#include "Quillor1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QValidator>
#include <QWheelEvent>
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
#include "ui/widgets/ContextDisplay.h"
#include "ui/widgets/Gauge.h"
#include "ui/widgets/Accessible.h"
#include "ui/widgets/TextArea.h"
#include "CounterLayout.h"

namespace quillor {

namespace {

constexpr int DesignClientWidth = 631;
constexpr int DesignClientHeight = 431;
// Below this the resize rule would leave Panel3 where it was, cut off, or give
// the text area too few lines to be of use.
constexpr int MinClientWidth = DesignClientWidth;
constexpr int MinClientHeight = 300;
constexpr int Panel3Width = 625;
constexpr int Panel3Height = 170;
// The bottom row of Panel3: the context box, then the counters' box up to the buttons.
constexpr int GroupBox2Width = 119;
constexpr int Panel1Width = 85;
constexpr int Panel1MinInset = 6;  // a grown display keeps this much of its box around it
constexpr int GroupBoxGap = 7;
constexpr int GroupBox1Right = 143 + 372;
const char* const HelpContextProperty = "helpContext";

// The degree field takes one typed character; longer texts come only from the list.
class OneCharValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return input.size() <= 1 ? Acceptable : Invalid; }
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                  int height = 16)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, height);
    return label;
}

QFont SystemFont(int pixelSize)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

}  // namespace

// The number labels grow with their text, as designed; measuring is needed only
// when the number of digits changes.
void FitValueLabel(QLabel* label)
{
    label->resize(std::max(ValueLabelMinWidth, label->sizeHint().width()), label->height());
}

void TForm1::PlaceCounterLabels()
{
    CounterWidths widths;
    for (int i = 0; i < 4; ++i) {
        if (CaptionLabels[i]->isHidden()) continue;  // a row of no text in use takes no room
        widths.Caption[i] = CaptionLabels[i]->sizeHint().width();
        widths.Passes[i] = PassLabels[i]->width();
        widths.Hits[i] = HitLabels[i]->width();
    }
    const QRect inside = GroupBox1->contentsRect();
    const CounterPlaces places = PlaceCounters(widths, inside.top() + 1, inside.bottom() + 1, inside.right() - 2);
    for (int i = 0; i < 4; ++i) {
        CaptionLabels[i]->setGeometry({places.Caption[i], QSize(widths.Caption[i], places.RowHeight)});
        PassLabels[i]->setGeometry({places.Passes[i], QSize(widths.Passes[i], places.RowHeight)});
        HitLabels[i]->setGeometry({places.Hits[i], QSize(widths.Hits[i], places.RowHeight)});
    }
}

// The gauge gives way to a long text length, keeping its right edge.
void TForm1::PlaceGauge()
{
    const int left = std::max(gauge1Left_, Label2->geometry().right() + 1 + NumberGap);
    Gauge1->setGeometry(left, Gauge1->y(), Gauge1Right - left, Gauge1->height());
}

void TForm1::ShowContext(const QString& context)
{
    Panel1->setContext(context, WordDegreeOf(engine_.Order()) != 0);
    const int width = Panel1->fittingWidth();
    if (width > Panel1->width()) SizeContextBox(width);
}

void TForm1::ContextBoxAsDesigned()
{
    if (Panel1->width() != Panel1Width) SizeContextBox(Panel1Width);
}

void TForm1::SizeContextBox(int displayWidth)
{
    const int group = std::max(GroupBox2Width, displayWidth + 2 * Panel1MinInset);
    GroupBox2->resize(group, GroupBox2->height());
    Panel1->setGeometry((group - displayWidth) / 2, Panel1->y(), displayWidth, Panel1->height());
    const int left = GroupBox2->x() + group + GroupBoxGap;
    GroupBox1->setGeometry(left, GroupBox1->y(), GroupBox1Right - left, GroupBox1->height());
    PlaceCounterLabels();
}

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
    ShowTextSet();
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
    Memo1->setGeometry(0, 0, DesignClientWidth, 249);
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(19);
    memoFont.setBold(false);  // not the window's bold: the text area has its own font
    memoFont.setItalic(false);
    Memo1->setFont(memoFont);
    Memo1->setTextColor(Qt::black);
    Memo1->setEnabled(false);
    Memo1->setAccessibleName(QStringLiteral("Erzeugter Text"));

    Panel2 = new QWidget(client);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 249, DesignClientWidth, 182);

    auto* panel3 = new QFrame(Panel2);
    panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel3->setLineWidth(1);
    Panel3 = panel3;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(1, 8, Panel3Width, Panel3Height);

    GroupBox3 = new QGroupBox(Panel3);  // its title tells the texts in use (ShowTextSet)
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(17, 8, 590, 60);
    Label19 = MakeLabel(GroupBox3, "Label19", QStringLiteral("Approximationsgrad :"), 8, 25, 150);

    ComboBox1 = new QComboBox(GroupBox3);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // On Linux a combo box is named by the label it stands with.
    ComboBox1->setAccessibleName(QStringLiteral("Approximationsgrad"));
    Label19->setBuddy(ComboBox1);
    ComboBox1->setGeometry(168, 22, 59, 24);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);
    for (int i = 0; i <= MaxWordOrder; ++i) ComboBox1->addItem(DegreeName(i));
    // Wide enough for the word degrees' names; what stands right of it moves on.
    const int wider = std::max(0, ComboBox1->sizeHint().width() - ComboBox1->width());
    ComboBox1->resize(ComboBox1->width() + wider, ComboBox1->height());
    gauge1Left_ += wider;
    ComboBox1->lineEdit()->setValidator(new OneCharValidator(ComboBox1));
    // Qt picks the item that matches the typed text when the field loses the focus
    // (Start moves it to Stop before the degree is read); a typed text selects nothing.
    QObject::disconnect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, ComboBox1, nullptr);
    ComboBox1->lineEdit()->installEventFilter(this);
    ComboBox1->installEventFilter(this);
    ComboBox1->setProperty(HelpContextProperty, MainWindowHelpContext);
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Typing leaves no item selected, while the typed character stays in view.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(typed);
        ComboBox1Change();
    });

    Label1 = MakeLabel(GroupBox3, "Label1", QStringLiteral("Textlänge :"), 261 + wider, 26, 80);
    Label2 = MakeLabel(GroupBox3, "Label2", QStringLiteral("0"), 345 + wider, 26, ValueLabelMinWidth);
    MakeValueLabel(Label2, QStringLiteral("Textlänge"));
    FitValueLabel(Label2);

    Gauge1 = new Gauge(GroupBox3);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setAccessibleName(QStringLiteral("Anteil der maximalen Textlänge"));
    Gauge1->setGeometry(gauge1Left_, 25, Gauge1Right - gauge1Left_, 18);

    GroupBox2 = new QGroupBox(QStringLiteral("Analyseeinheit"), Panel3);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(17, 76, GroupBox2Width, 85);
    Panel1 = new ContextDisplay(GroupBox2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    MakeValueLabel(Panel1, QStringLiteral("Analyseeinheit"));
    Panel1->setGeometry((GroupBox2Width - Panel1Width) / 2, 29, Panel1Width, 38);

    GroupBox1 = new QGroupBox(QStringLiteral("Durchläufe und Treffer"), Panel3);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(143, 76, GroupBox1Right - 143, 85);
    // Named as designed; their places come from PlaceCounterLabels, their captions from ShowTextSet.
    const char* const names[4][3] = {
        {"Label3", "Label4", "Label11"}, {"Label5", "Label6", "Label12"},
        {"Label7", "Label8", "Label13"}, {"Label9", "Label10", "Label14"}};
    for (int i = 0; i < 4; ++i) {
        CaptionLabels[i] = MakeLabel(GroupBox1, names[i][0], QString(), 0, 0, 0);
        PassLabels[i] = MakeLabel(GroupBox1, names[i][1], QStringLiteral("0"), 0, 0, ValueLabelMinWidth);
        HitLabels[i] = MakeLabel(GroupBox1, names[i][2], QStringLiteral("0"), 0, 0, ValueLabelMinWidth);
        MakeValueLabel(PassLabels[i], QString());  // named with their row by ShowTextSet
        MakeValueLabel(HitLabels[i], QString());
        FitValueLabel(PassLabels[i]);
        FitValueLabel(HitLabels[i]);
    }

    auto button = [this](const char* name, const QString& caption, const QRect& place, void (TForm1::*handler)()) {
        auto* b = new QPushButton(caption, Panel3);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        b->setAutoDefault(true);
        b->setProperty(HelpContextProperty, MainWindowHelpContext);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Start"), QRect(531, 84, 76, 35), &TForm1::Button1Click);
    Button1->setDefault(true);
    Button2 = button("Button2", QStringLiteral("Stop"), QRect(531, 126, 76, 35), &TForm1::Button2Click);
    Button2->setEnabled(false);

    setTabOrder(Memo1, ComboBox1);
    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, Button2);
    Button1->setFocus();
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
    separator(Datei1, "N6");
    Drucken1 = action(Datei1, "Drucken1", QStringLiteral("&Drucken..."), &TForm1::Drucken1Click);
    Drucken1->setEnabled(false);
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
    Timer1->start();
    LoadSettings();
}

void TForm1::Timer1Timer()
{
    Timer1->stop();
    AboutBox_.exec();
    if (!startupNotice_.isEmpty())
        ShowOkBox(this, QMessageBox::Information, InformationTitle, std::exchange(startupNotice_, QString()));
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
        if (Button1->isEnabled()) Button1->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        FormResize();
    } else if (watched == ComboBox1 && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0 && StepFromTypedDegree(delta < 0 ? 1 : -1)) return true;
    } else if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The box takes Up and Down itself: its field hands the focus to it.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && plain &&
            StepFromTypedDegree(key->key() == Qt::Key_Down ? 1 : -1))
            return true;
        if (watched == ComboBox1) return QMainWindow::eventFilter(watched, event);
        // Enter in the degree field is the window's default button, not a list choice.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (Button1->isEnabled()) Button1->click();
            return true;
        }
        // One typed character at most, also while a list item of two digits is
        // shown (the validator cannot tell typing from the list's own text).
        // Keys with Ctrl or Alt are commands (Ctrl+A), not typing.
        const QLineEdit* edit = ComboBox1->lineEdit();
        const bool typing = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typing && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            edit->text().size() - edit->selectedText().size() + key->text().size() > 1)
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// After a typed digit the arrows and the wheel go on from the item it names,
// where the list, having no item selected, would start again at "0".
bool TForm1::StepFromTypedDegree(int step)
{
    if (ComboBox1->currentIndex() >= 0) return false;
    const int typed = ComboBox1->findText(ComboBox1->currentText());
    if (typed < 0) return false;
    ComboBox1->setCurrentIndex(std::clamp(typed + step, 0, ComboBox1->count() - 1));
    ComboBox1Change();
    return true;
}

void TForm1::FormResize()
{
    const int W = client_->width();
    const int H = client_->height();
    Panel2->setGeometry(0, H - Panel2->height(), W, Panel2->height());
    if (W > Panel3Width) Panel3->move((W - Panel3Width) / 2, Panel3->y());
    const int width = W - 10 > 900 ? 900 : W - 10;
    const int height = H - Panel3Height - 15;
    // A window too small for the rule leaves the text area with no visible area.
    Memo1->setGeometry((W - width) / 2, 0, std::max(width, 0), std::max(height, 0));
}

// ---------------------------------------------------------------- commands

void TForm1::Button1Click()
{
    if (!TextsServeTheDegree()) return;
    ++runDepth_;
    EnableTextChoice();
    const Installation installation = engine_.StartGeneration();
    if (installation != Installation::Intact) FatalInstallError(InstallationMessage(installation));
    --runDepth_;
    EnableTextChoice();
    if (runDepth_ == 0 && closeConfirmed_) close();  // the run has unwound: now Quillor ends
}

void TForm1::Button2Click() { engine_.StopContinue(); }

void TForm1::ComboBox1Change()
{
    const int index = ComboBox1->currentIndex();
    const bool degreeOptions = index != 0 && index != 1;
    BtnBottomDlg_.EnableSearchSwitches(degreeOptions);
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
    if (runDepth_ > 0) {
        event->ignore();  // the window stays until the run has unwound
        return;
    }
    event->accept();
    emit Closed();
}

void TForm1::Optionen1Click()
{
    BtnBottomDlg_.exec();
    SetGaugeMax(ReadMaxLength(ToCp1252(BtnBottomDlg_.MaxLengthText())));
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
                  Memo1->textColor(), lines, PrintFooter(printedTexts_));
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

bool TForm1::SetGaugeMax(int maximum)
{
    if (Gauge1->setMaxValue(maximum)) return true;
    ShowErrorBox(this, Gauge::RangeMessage());
    return false;
}

void TForm1::Hilfe2Click() { WinHelp(this, HelpFile, HELP_CONTENTS, 5); }

void TForm1::OpenHelpContext(int context) { WinHelp(this, HelpFile, HELP_CONTEXT, context); }

void TForm1::Info1Click()
{
    AboutBox_.exec();
}

}  // namespace quillor
