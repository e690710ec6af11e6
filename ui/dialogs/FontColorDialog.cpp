/*
 * Extends Qt's own font dialog with a colour list, German captions and a sample line in the chosen
 * colour. It finds Qt's widgets by type, grid cell or object name, and where one is not found that
 * step is skipped. The list holds the standard colours, then at most one colour of the user's own,
 * and last the entry that opens the colour dialog. shown_ is the index of the colour in effect;
 * the box itself may stand for a moment on the last entry, which has no colour.
 */
#include "FontColorDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <map>

#include "ui/common/Texts.h"

namespace quillor {

namespace {

// The sixteen colours the Windows font dialog offers.
struct NamedColor {
    const char* name;
    // Written as 0xRRGGBB with no alpha; QColor's constructor ignores alpha in a QRgb and makes
    // the colour opaque.
    QRgb rgb;
};
constexpr NamedColor StandardColors[] = {
    {"Schwarz", 0x000000}, {"Dunkelrot", 0x800000}, {"Grün", 0x008000},     {"Oliv", 0x808000},
    {"Marineblau", 0x000080}, {"Violett", 0x800080}, {"Blaugrün", 0x008080}, {"Grau", 0x808080},
    {"Silber", 0xC0C0C0}, {"Rot", 0xFF0000},       {"Hellgrün", 0x00FF00},   {"Gelb", 0xFFFF00},
    {"Blau", 0x0000FF},   {"Magenta", 0xFF00FF},   {"Türkis", 0x00FFFF},     {"Weiß", 0xFFFFFF},
};
// These two captions also identify their entries: the code finds them by comparing the text.
const QString OwnColor = QStringLiteral("Eigene Farbe");
const QString MoreColors = QStringLiteral("Weitere Farben...");

QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(20, 12);
    pixmap.fill(color);
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    // A one pixel pen draws a rectangle's right and bottom edges just outside it, so 20 by 12 is
    // cut to 19 by 11 to keep them in the picture.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

}  // namespace

FontColorDialog::FontColorDialog(const QFont& font, const QColor& color, QWidget* parent)
    : QFontDialog(font, parent)
{
    // A platform's native dialog would show none of the widgets added or renamed below.
    setOption(QFontDialog::DontUseNativeDialog);
    setWindowTitle(QStringLiteral("Schriftart und Farbe"));

    colors_ = new QComboBox(this);
    colors_->setObjectName(QStringLiteral("FontColor"));
    for (const NamedColor& c : StandardColors)
        colors_->addItem(Swatch(QColor(c.rgb)), QString::fromUtf8(c.name), QColor(c.rgb));
    // Carries no colour and must stay last, because SetCurrentColor inserts right before the end.
    colors_->addItem(MoreColors);

    // The colour row stands with the other effects, as in the Windows dialog.
    auto* label = new QLabel(QStringLiteral("&Farbe:"), this);
    // Makes Alt+F on the label move the focus to the colour list.
    label->setBuddy(colors_);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(colors_, 1);
    // The box of effects is found through its check boxes: the parent of the first one is taken
    // for it.
    const QList<QCheckBox*> effects = findChildren<QCheckBox*>();
    auto* effectsBox = effects.isEmpty() ? nullptr : qobject_cast<QGroupBox*>(effects[0]->parentWidget());
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (effectsBox && qobject_cast<QBoxLayout*>(effectsBox->layout()))
        qobject_cast<QBoxLayout*>(effectsBox->layout())->addLayout(row);
    else if (grid)
        grid->addLayout(row, grid->rowCount(), 0, 1, -1);  // a Qt whose dialog is built otherwise
    SpeakGerman();
    SetCurrentColor(color);
    // activated comes only from the user's choice, so the setCurrentIndex calls in this class do
    // not lead back into ColorChosen.
    connect(colors_, &QComboBox::activated, this, &FontColorDialog::ColorChosen);
    connect(this, &QFontDialog::currentFontChanged, this, [this] { ShowSampleIn(CurrentColor()); });
}

// German whether Qt's own German texts are installed or not, and with access
// letters that do not clash (Qt's German has "&Schriftart" and "&Schriftsystem",
// "&Größe" and "Durch&gestrichen").
void FontColorDialog::SpeakGerman()
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid) return;
    // Gives a widget's row and column, or (-1, -1) for one that is not directly in the grid. No
    // caption has that key, so the colour row's own label keeps its text.
    const auto cell = [grid](QWidget* w) {
        int row = -1, column = -1, rows = 0, columns = 0;
        const int index = grid->indexOf(w);
        if (index >= 0) grid->getItemPosition(index, &row, &column, &rows, &columns);
        return std::pair(row, column);
    };
    // Keyed by row and column in Qt's grid, as the labels are told apart by place and not by their
    // present text, which depends on the language.
    const std::map<std::pair<int, int>, QString> captions = {
        {{0, 0}, QStringLiteral("&Schriftart")}, {{0, 2}, QStringLiteral("Schrifts&til")},
        {{0, 4}, QStringLiteral("&Größe")},      {{5, 0}, QStringLiteral("Schriftsyst&em")},
    };
    for (QLabel* l : findChildren<QLabel*>())
        if (const auto c = captions.find(cell(l)); c != captions.end()) l->setText(c->second);
    for (QGroupBox* g : findChildren<QGroupBox*>()) {
        if (cell(g) == std::pair(4, 0)) g->setTitle(QStringLiteral("Effekte"));
        if (cell(g) == std::pair(4, 2)) g->setTitle(QStringLiteral("Beispiel"));
    }
    // The two boxes are told apart by order alone, so with any other number of them the texts are
    // left as they are.
    const QList<QCheckBox*> effects = findChildren<QCheckBox*>();
    if (effects.size() == 2) {
        effects[0]->setText(QStringLiteral("&Durchgestrichen"));
        effects[1]->setText(QStringLiteral("&Unterstrichen"));
    }
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(OkButtonText);
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel)) cancel->setText(CancelButtonText);
    }
}

// Reads the entry at shown_ and not the box's current one, which is "Weitere Farben..." while the
// colour dialog is open.
QColor FontColorDialog::CurrentColor() const { return colors_->itemData(shown_).value<QColor>(); }

// Selects the entry that holds this colour, or makes one for it. An earlier own colour stays in
// the list when a standard one is set, until another own colour replaces it.
void FontColorDialog::SetCurrentColor(const QColor& color)
{
    int index = colors_->findData(color);
    if (index < 0) {
        // A colour of the user's own stands before "Weitere Farben...", once.
        const int own = colors_->findText(OwnColor);
        if (own >= 0) colors_->removeItem(own);
        // Taken after the removal, which shifts the entries. With 16 standard colours and the last
        // entry, count() is 17 and the new colour goes to index 16, pushing "Weitere Farben..." to
        // 17.
        index = colors_->count() - 1;
        colors_->insertItem(index, Swatch(color), OwnColor, color);
    }
    colors_->setCurrentIndex(index);
    shown_ = index;
    ShowSampleIn(color);
}

// An entry with a colour takes effect at once. The last entry opens the colour dialog instead, and
// if that is cancelled the box goes back to shown_, which has not changed.
void FontColorDialog::ColorChosen(int index)
{
    if (colors_->itemText(index) != MoreColors) {
        shown_ = index;
        ShowSampleIn(CurrentColor());
        return;
    }
    QColorDialog more(CurrentColor(), this);
    // Cuts the three dots, leaving "Weitere Farben" as the title.
    more.setWindowTitle(MoreColors.chopped(3));
    more.setOption(QColorDialog::DontUseNativeDialog);
    if (more.exec() == QDialog::Accepted)
        SetCurrentColor(more.selectedColor());
    else
        colors_->setCurrentIndex(shown_);
}

// The sample line shows the text in the colour chosen.
void FontColorDialog::ShowSampleIn(const QColor& color)
{
    // The name is one Qt gives its sample line internally; if it is not found, the colour is still
    // chosen but not shown there.
    if (auto* sample = findChild<QLineEdit*>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
        // Starts from the line's present palette, so that only the text colour changes.
        QPalette palette = sample->palette();
        palette.setColor(QPalette::Text, color);
        sample->setPalette(palette);
    }
}

}  // namespace quillor
