#include "Options.h"

#include "FontColorDialog.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/Icon.h"
#include "ui/help/HelpViewer.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QValidator>

#include <algorithm>
#include <memory>

namespace quillor {

namespace {

// A typing limit that, unlike QLineEdit::setMaxLength, lets the program put in a
// longer text (a stored value is shown whole). Only user edits leave undo steps,
// so those are the ones refused when they would grow the text past the limit;
// shortening an over-long text stays possible.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int limit)
        : QValidator(edit), edit_(edit), limit_(limit), length_(edit->text().size())
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { length_ = text.size(); });
    }

    State validate(QString& input, int&) const override
    {
        if (edit_->isUndoAvailable() && input.size() > limit_ && input.size() > length_)
            return Invalid;
        return Acceptable;
    }

private:
    QLineEdit* edit_;
    int limit_;
    qsizetype length_;
};

// A letter over a colour bar: font and colour. QIcon derives the greyed image.
QIcon FontPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont letter(QStringLiteral("Liberation Serif"));
    letter.setBold(true);
    letter.setPixelSize(14);
    p.setFont(letter);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, -2, 16, 14), Qt::AlignCenter, QStringLiteral("A"));
    p.fillRect(QRect(1, 13, 5, 3), QColor(200, 0, 0));
    p.fillRect(QRect(6, 13, 5, 3), QColor(0, 160, 0));
    p.fillRect(QRect(11, 13, 4, 3), QColor(0, 0, 200));
    p.end();
    return QIcon(pixmap);
}

}  // namespace

TBtnBottomDlg::TBtnBottomDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("BtnBottomDlg"));
    setWindowTitle(QStringLiteral("Optionen"));
    setModal(true);
    setFixedSize(372, 287);

    // Bold at 14 pixels the usual UI font is much wider than the one the dialog was
    // laid out with: the labels would run into the edit fields. Arial's metrics fit.
    QFont dialogFont(QStringLiteral("Liberation Sans"));
    dialogFont.setBold(true);
    dialogFont.setPixelSize(14);
    setFont(dialogFont);

    QFont editFont(QStringLiteral("Arial"));
    editFont.setBold(true);
    editFont.setPixelSize(13);

    auto label = [this](const char* name, const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    auto edit = [this, &editFont](const char* name, int limit, const QRect& place) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFont(editFont);
        e->setGeometry(place);
        e->setValidator(new TypingLimit(e, limit));
        return e;
    };
    auto checkBox = [this](const char* name, const QString& text, const QRect& place) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(place);
        // The style's check mark may need a few pixels more than designed; there is
        // room to the right, and a cut-off caption would be worse.
        c->resize(std::max(place.width(), c->sizeHint().width()), place.height());
        return c;
    };

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(9, 9, 348, 227);

    // Access letters: T, D, G, P and S, none of them twice.
    Label1 = label("Label1", QStringLiteral("&Textlänge maximal"), 34, 34);
    Label2 = label("Label2", QStringLiteral("&Drucktitel:"), 34, 142);
    Label3 = label("Label3", QStringLiteral("Zeichen"), 214, 34);

    OKBtn = new QPushButton(OkCheckMarkImage(), QStringLiteral("OK"), this);
    OKBtn->setIconSize(QSize(16, 16));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(244, 248, 87, 29);
    OKBtn->setDefault(true);

    Edit1 = edit("Edit1", Edit1TypingLimit, QRect(113, 140, 218, 21));

    CaseSensFlag = checkBox("CaseSensFlag", QStringLiteral(" &Gross/Kleinschreibung übernehmen"),
                            QRect(34, 104, 261, 19));
    CaseSensFlag->setChecked(true);

    // Focused, it takes Enter itself (auto-default); otherwise Enter goes to OKBtn.
    BitBtn1 = new QPushButton(FontPicture(), QStringLiteral("&Schriftart und Farbe"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(34, 191, 297, 27);
    BitBtn1->setAutoDefault(true);

    EndWithPoint = checkBox("EndWithPoint", QStringLiteral(" Text mit &Punkt beenden"),
                            QRect(34, 70, 262, 18));

    Edit2 = edit("Edit2", Edit2TypingLimit, QRect(163, 33, 44, 21));
    Edit2->setText(QStringLiteral("300"));
    // With its buddy a label shows "&" as the underlined letter, and is measured so.
    Label1->setBuddy(Edit2);
    Label2->setBuddy(Edit1);
    Label1->adjustSize();
    Label2->adjustSize();

    setTabOrder(OKBtn, Edit1);
    setTabOrder(Edit1, CaseSensFlag);
    setTabOrder(CaseSensFlag, BitBtn1);
    setTabOrder(BitBtn1, EndWithPoint);
    setTabOrder(EndWithPoint, Edit2);
    OKBtn->setFocus();

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &TBtnBottomDlg::BitBtn1Click);

    // Until the main window registers its text area, the dialog keeps a font of its own.
    auto font = std::make_shared<QFont>(QStringLiteral("Arial"), 14);
    auto color = std::make_shared<QColor>(Qt::black);
    SetFontTarget([font] { return *font; }, [color] { return *color; },
                  [font, color](const QFont& f, const QColor& c) {
                      *font = f;
                      *color = c;
                  });
}

QString TBtnBottomDlg::MaxLengthText() const { return Edit2->text(); }
void TBtnBottomDlg::SetMaxLengthText(const QString& text) { Edit2->setText(text); }
bool TBtnBottomDlg::CaseSensitive() const { return CaseSensFlag->isChecked(); }
void TBtnBottomDlg::SetCaseSensitive(bool on) { CaseSensFlag->setChecked(on); }
bool TBtnBottomDlg::EndsWithPoint() const { return EndWithPoint->isChecked(); }
void TBtnBottomDlg::SetEndsWithPoint(bool on) { EndWithPoint->setChecked(on); }
QString TBtnBottomDlg::PrintTitle() const { return Edit1->text(); }
void TBtnBottomDlg::SetPrintTitle(const QString& title) { Edit1->setText(title); }

void TBtnBottomDlg::EnableSearchSwitches(bool enabled)
{
    EndWithPoint->setEnabled(enabled);
    CaseSensFlag->setEnabled(enabled);
}

void TBtnBottomDlg::SetFontTarget(std::function<QFont()> getFont, std::function<QColor()> getColor,
                                  std::function<void(const QFont&, const QColor&)> apply)
{
    getFont_ = std::move(getFont);
    getColor_ = std::move(getColor);
    apply_ = std::move(apply);
}

void TBtnBottomDlg::BitBtn1Click()
{
    // "Arial" is a fontconfig substitute, not a family the dialog lists; it would
    // open on some other font. Open it on the one the text is actually shown in.
    QFont current = getFont_();
    if (!QFontDatabase::families().contains(current.family()))
        current.setFamily(QFontInfo(current).family());

    FontColorDialog dialog(current, getColor_(), this);
    if (dialog.exec() != QDialog::Accepted) return;  // font and colour stay as they were
    apply_(dialog.selectedFont(), dialog.CurrentColor());
}

void TBtnBottomDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        WinHelp(this, HelpFile, HELP_CONTEXT, OptionsHelpContext);
        return;
    }
    // No button has the cancel role.
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBtnBottomDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

}  // namespace quillor
