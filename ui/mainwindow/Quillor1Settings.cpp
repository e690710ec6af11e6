// The main window's part of the settings file: loaded at the first showing,
// saved at every close that goes through.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "ui/common/Cp1252.h"
#include "ui/dialogs/ErrorBox.h"
#include "settings/IniFile.h"
#include "ui/dialogs/Options.h"
#include "Quillor1.h"
#include "ui/widgets/TextArea.h"

using namespace quillor;

namespace {

const char* const Section = "Data";

// Colours are stored the Windows way: red in the low byte, blue in the third.
QColor ColorFromRef(int value)
{
    if (value < 0 || value > 0xFFFFFF) return Qt::black;  // a system colour: the window text
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorToRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Points, or a negative height in pixels for a font sized in pixels.
int SizeOf(const QFont& font) { return font.pointSize() > 0 ? font.pointSize() : -font.pixelSize(); }

}  // namespace

void TForm1::LoadSettings()
{
    if (SettingsLoaded) return;
    SettingsLoaded = true;
    IniFile ini(SettingsFilePath());
    const std::string section = Section;

    const int degree = ini.ReadInteger(section, "Approximationsgrad", 3);
    if (degree >= 0 && degree <= 12) {
        ComboBox1->setCurrentIndex(degree);
    } else {
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(QString());
    }
    BtnBottomDlg_->Edit2->setText(FromCp1252(ini.ReadString(section, "Textlaenge", "250")));
    BtnBottomDlg_->Edit1->setText(FromCp1252(ini.ReadString(section, "Drucktitel", "")));
    BtnBottomDlg_->EndWithPoint->setChecked(ini.ReadBool(section, "MitPunkt", false));
    BtnBottomDlg_->CaseSensFlag->setChecked(ini.ReadBool(section, "Grossbuchstaben", true));

    QFont font = Memo1->font();
    const QString name = FromCp1252(ini.ReadString(section, "SchriftArt", "Arial"));
    if (!name.isEmpty()) font.setFamily(name.left(31));
    const int colorRef = ini.ReadInteger(section, "SchriftFarbe", 0);
    const QColor color = ColorFromRef(colorRef);
    const int size = ini.ReadInteger(section, "SchriftGroesse", 14);
    // A negative size is a height in pixels, as the size field has always allowed.
    if (size > 0)
        font.setPointSize(size);
    else if (size < 0)
        font.setPixelSize(-size);
    Memo1->setFont(font);
    Memo1->setTextColor(color);
    loaded_ = {colorRef, color, size, SizeOf(font)};
}

bool TForm1::SaveSettings()
{
    IniFile ini(SettingsFilePath());
    const std::string section = Section;
    const QFont font = Memo1->font();
    // A stored value that the text area cannot show as it is (a system colour, the
    // size 0) goes back unchanged as long as the user has not chosen another.
    const int size = SizeOf(font) == loaded_.shownSize ? loaded_.size : SizeOf(font);
    const int colorRef = Memo1->textColor() == loaded_.shownColor ? loaded_.colorRef : ColorToRef(Memo1->textColor());
    const bool ok = ini.WriteInteger(section, "Approximationsgrad", ComboBox1->currentIndex()) &&
                    ini.WriteString(section, "Textlaenge", ToCp1252(BtnBottomDlg_->Edit2->text())) &&
                    ini.WriteBool(section, "MitPunkt", BtnBottomDlg_->EndWithPoint->isChecked()) &&
                    ini.WriteBool(section, "Grossbuchstaben", BtnBottomDlg_->CaseSensFlag->isChecked()) &&
                    ini.WriteString(section, "Drucktitel", ToCp1252(BtnBottomDlg_->Edit1->text())) &&
                    ini.WriteString(section, "SchriftArt", ToCp1252(font.family())) &&
                    ini.WriteInteger(section, "SchriftFarbe", colorRef) &&
                    ini.WriteInteger(section, "SchriftGroesse", size);
    if (!ok) ShowErrorBox(this, QStringLiteral("nach Quillor.ini kann nicht geschrieben werden"));
    return ok;
}
