#include "ControlPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>

#include "CounterLayout.h"
#include "degrees.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/Texts.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/widgets/Accessible.h"
#include "ui/widgets/ContextDisplay.h"
#include "ui/widgets/Gauge.h"

namespace quillor {

namespace {

constexpr int DesignWidth = 631;
constexpr int DesignHeight = 182;
// The bottom row of Panel3: the context box, then the counters' box up to the buttons.
constexpr int GroupBox2Width = 119;
constexpr int Panel1Width = 85;
constexpr int Panel1MinInset = 6;  // a grown display keeps this much of its box around it
constexpr int GroupBoxGap = 7;
constexpr int GroupBox1Right = 143 + 372;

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

// True when the label's width changed, and with it the room its neighbours have.
template <class Number>
bool ShowNumber(QLabel* label, Number value)
{
    const QString text = QString::number(value);
    const bool resize = text.size() != label->text().size();
    label->setText(text);
    if (resize) FitValueLabel(label);
    return resize;
}

// A hit changes one of the four numbers: only that label is written.
bool ShowCounters(const std::array<QLabel*, 4>& labels, Counters& shown, const Counters& values)
{
    bool resized = false;
    shown.resize(values.size(), 0);
    for (std::size_t i = 0; i < std::min(labels.size(), values.size()); ++i)
        if (shown[i] != values[i]) {
            shown[i] = values[i];
            resized = ShowNumber(labels[i], values[i]) || resized;
        }
    return resized;
}

}  // namespace

// The number labels grow with their text, as designed; measuring is needed only
// when the number of digits changes.
void FitValueLabel(QLabel* label)
{
    label->resize(std::max(ValueLabelMinWidth, label->sizeHint().width()), label->height());
}

ControlPanel::ControlPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel2"));
    setGeometry(0, 0, DesignWidth, DesignHeight);
    CreateControls();
    ShowTexts({});
}

void ControlPanel::CreateControls()
{
    auto* panel3 = new QFrame(this);
    panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel3->setLineWidth(1);
    Panel3 = panel3;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(1, 8, InnerWidth, InnerHeight);

    GroupBox3 = new QGroupBox(Panel3);  // its title tells the texts in use (ShowTexts)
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
    connect(ComboBox1, &QComboBox::activated, this, &ControlPanel::DegreeChanged);
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Typing leaves no item selected, while the typed character stays in view.
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(typed);
        emit DegreeChanged();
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
    // Named as designed; their places come from PlaceCounterLabels, their captions from ShowTexts.
    const char* const names[4][3] = {
        {"Label3", "Label4", "Label11"}, {"Label5", "Label6", "Label12"},
        {"Label7", "Label8", "Label13"}, {"Label9", "Label10", "Label14"}};
    for (int i = 0; i < 4; ++i) {
        CaptionLabels[i] = MakeLabel(GroupBox1, names[i][0], QString(), 0, 0, 0);
        PassLabels[i] = MakeLabel(GroupBox1, names[i][1], QStringLiteral("0"), 0, 0, ValueLabelMinWidth);
        HitLabels[i] = MakeLabel(GroupBox1, names[i][2], QStringLiteral("0"), 0, 0, ValueLabelMinWidth);
        MakeValueLabel(PassLabels[i], QString());  // named with their row by ShowTexts
        MakeValueLabel(HitLabels[i], QString());
        FitValueLabel(PassLabels[i]);
        FitValueLabel(HitLabels[i]);
    }

    auto button = [this](const char* name, const QString& caption, const QRect& place) {
        auto* b = new QPushButton(caption, Panel3);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        b->setAutoDefault(true);
        b->setProperty(HelpContextProperty, MainWindowHelpContext);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Start"), QRect(531, 84, 76, 35));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &ControlPanel::StartPressed);
    Button2 = button("Button2", QStringLiteral("Stop"), QRect(531, 126, 76, 35));
    Button2->setEnabled(false);
    connect(Button2, &QPushButton::clicked, this, &ControlPanel::StopPressed);
}

void ControlPanel::FollowInTabOrder(QWidget* before)
{
    setTabOrder(before, ComboBox1);
    setTabOrder(ComboBox1, Button1);
    setTabOrder(Button1, Button2);
    Button1->setFocus();
}

int ControlPanel::Degree() const { return ComboBox1->currentIndex(); }

void ControlPanel::SetDegree(int degree)
{
    ComboBox1->setCurrentIndex(degree);
    if (degree < 0) ComboBox1->setEditText(QString());
}

void ControlPanel::ShowProgress(int charCount, const QString& context)
{
    if (ShowNumber(Label2, charCount)) PlaceGauge();
    Gauge1->setProgress(charCount);
    Panel1->setContext(context, words_);
    // The analysis unit's box grows to fit it, the counters' box giving way, and
    // keeps that size, so that it does not jump with every character, until a
    // new text begins.
    const int width = Panel1->fittingWidth();
    if (width > Panel1->width()) SizeContextBox(width);
}

void ControlPanel::ShowHits(const Counters& hits)
{
    if (ShowCounters(HitLabels, shownHits_, hits)) PlaceCounterLabels();
}

void ControlPanel::ShowPasses(const Counters& passes)
{
    if (ShowCounters(PassLabels, shownPasses_, passes)) PlaceCounterLabels();
}

bool ControlPanel::SetGaugeMax(int maximum)
{
    if (Gauge1->setMaxValue(maximum)) return true;
    ShowErrorBox(window(), Gauge::RangeMessage());
    return false;
}

void ControlPanel::FillGauge() { Gauge1->setProgress(Gauge1->maxValue()); }

void ControlPanel::TextBegins(int order)
{
    words_ = WordDegreeOf(order) != 0;
    if (Panel1->width() != Panel1Width) SizeContextBox(Panel1Width);
    textSources_.clear();
    if (!ReadsTexts(order)) return;
    for (const QString& name : ownNames_) textSources_ << name;
}

QObject* ControlPanel::ControlNamed(Control control) const
{
    return window()->findChild<QObject*>(QLatin1String(ControlName(control)));
}

void ControlPanel::FocusStop() { Button2->setFocus(); }

void ControlPanel::PressDefault()
{
    if (Button1->isEnabled()) Button1->click();
}

void ControlPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() > InnerWidth) Panel3->move((width() - InnerWidth) / 2, Panel3->y());
}

void ControlPanel::PlaceCounterLabels()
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
void ControlPanel::PlaceGauge()
{
    const int left = std::max(gauge1Left_, Label2->geometry().right() + 1 + NumberGap);
    Gauge1->setGeometry(left, Gauge1->y(), Gauge1Right - left, Gauge1->height());
}

void ControlPanel::SizeContextBox(int displayWidth)
{
    const int group = std::max(GroupBox2Width, displayWidth + 2 * Panel1MinInset);
    GroupBox2->resize(group, GroupBox2->height());
    Panel1->setGeometry((group - displayWidth) / 2, Panel1->y(), displayWidth, Panel1->height());
    const int left = GroupBox2->x() + group + GroupBoxGap;
    GroupBox1->setGeometry(left, GroupBox1->y(), GroupBox1Right - left, GroupBox1->height());
    PlaceCounterLabels();
}

void ControlPanel::ShowRowColours(const std::vector<QColor>& colours)
{
    for (std::size_t i = 0; i < CaptionLabels.size(); ++i) {
        QLabel* caption = CaptionLabels[i];
        const bool coloured = i < colours.size();
        caption->setAutoFillBackground(coloured);
        QPalette palette;
        if (coloured) palette.setColor(QPalette::Window, colours[i]);
        caption->setPalette(palette);
    }
}

int ControlPanel::InnerLeft() const { return Panel3->x(); }

void ControlPanel::ShowTexts(const std::vector<ChosenText>& own)
{
    ownNames_.clear();
    for (const ChosenText& t : own) ownNames_.push_back(t.FileName());
    const QString separator = QStringLiteral(" :");
    for (std::size_t i = 0; i < CaptionLabels.size(); ++i) {
        QLabel* caption = CaptionLabels[i];
        const bool shown = own.empty() || i < own.size();
        if (own.empty()) {
            const QString row = QStringLiteral("Basistext %1").arg(i + 1);
            caption->setText(row + separator);
            caption->setToolTip(QString());
            NameRow(i, row);
        } else if (shown) {
            // A name that fits is shown whole, the numbers making room; a longer one
            // keeps its end, which tells "Aufsatz 1.txt" from "Aufsatz 2.txt".
            const QFontMetrics metrics(caption->font());
            const int widestNumber = PassLabels[i]->fontMetrics().horizontalAdvance(QStringLiteral("2147483647"));
            const int room = CounterCaptionRoom(GroupBox1->contentsRect().right() - 2, widestNumber) -
                             metrics.horizontalAdvance(separator);
            caption->setText(metrics.elidedText(own[i].FileName(), Qt::ElideMiddle, room) + separator);
            caption->setToolTip(own[i].Path);
            NameRow(i, own[i].FileName());
        }
        // Numbers of the texts used before say nothing of these.
        for (QLabel* label : {caption, PassLabels[i], HitLabels[i]}) label->setHidden(!shown);
        for (QLabel* number : {PassLabels[i], HitLabels[i]}) {
            number->setText(QStringLiteral("0"));
            FitValueLabel(number);
        }
    }
    PlaceCounterLabels();

    const QString title = QStringLiteral("Texteigenschaften");
    if (!own.empty()) {
        QStringList names, paths;
        for (const ChosenText& t : own) {
            names << t.FileName();
            paths << t.Path;
        }
        const QString full = title + QStringLiteral(" – eigene Texte: ") + names.join(QStringLiteral(", "));
        GroupBox3->setTitle(QFontMetrics(GroupBox3->font()).elidedText(full, Qt::ElideRight, GroupBox3->width() - 24));
        GroupBox3->setToolTip(QStringLiteral("Eigene Texte:\n") + paths.join(u'\n'));
    } else {
        GroupBox3->setTitle(title);
        GroupBox3->setToolTip(QString());
    }
}

// What a screen reader says of the row's numbers.
void ControlPanel::NameRow(std::size_t row, const QString& name)
{
    PassLabels[row]->setAccessibleName(name + QStringLiteral(", Durchläufe"));
    HitLabels[row]->setAccessibleName(name + QStringLiteral(", Treffer"));
}

bool ControlPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComboBox1 && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
        if (delta != 0 && StepFromTypedDegree(delta < 0 ? 1 : -1)) return true;
    } else if ((watched == ComboBox1 || watched == ComboBox1->lineEdit()) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The box takes Up and Down itself: its field hands the focus to it.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && plain &&
            StepFromTypedDegree(key->key() == Qt::Key_Down ? 1 : -1))
            return true;
        if (watched == ComboBox1) return QWidget::eventFilter(watched, event);
        // Enter in the degree field is the window's default button, not a list choice.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            PressDefault();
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
    return QWidget::eventFilter(watched, event);
}

// After a typed digit the arrows and the wheel go on from the item it names,
// where the list, having no item selected, would start again at "0".
bool ControlPanel::StepFromTypedDegree(int step)
{
    if (ComboBox1->currentIndex() >= 0) return false;
    const int typed = ComboBox1->findText(ComboBox1->currentText());
    if (typed < 0) return false;
    ComboBox1->setCurrentIndex(std::clamp(typed + step, 0, ComboBox1->count() - 1));
    emit DegreeChanged();
    return true;
}

}  // namespace quillor
