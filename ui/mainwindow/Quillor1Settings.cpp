// The main window's part of the settings file: the settings mapped to the
// controls at the first showing, and back from them at every close that goes
// through.
#include "ControlPanel.h"
#include <QFile>

#include "Quillor1.h"
#include "settings/Places.h"
#include "settings/Settings.h"
#include "ui/common/Cp1252.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/dialogs/Options.h"
#include "ui/widgets/TextArea.h"

namespace quillor {

namespace {

// A system colour is shown as the window text.
QColor ShownColor(int colorRef)
{
    const std::optional<Rgb> rgb = ColorFromRef(colorRef);
    return rgb ? QColor(rgb->Red, rgb->Green, rgb->Blue) : QColor(Qt::black);
}

int ColorRefOf(const QColor& c) { return ColorToRef({c.red(), c.green(), c.blue()}); }

// Points, or a negative height in pixels for a font sized in pixels.
int SizeOf(const QFont& font) { return font.pointSize() > 0 ? font.pointSize() : -font.pixelSize(); }

}  // namespace

void TForm1::LoadSettings()
{
    if (settingsLoaded_) return;
    settingsLoaded_ = true;
    const Settings s = quillor::LoadSettings(SettingsFilePath());

    Panel2->SetDegree(s.Degree);
    BtnBottomDlg_.SetMaxLengthText(FromCp1252(s.MaxLength));
    BtnBottomDlg_.SetPrintTitle(FromCp1252(s.PrintTitle));
    BtnBottomDlg_.SetEndsWithPoint(s.EndWithPoint);
    BtnBottomDlg_.SetCaseSensitive(s.CaseSensitive);
    SetSlowMotion(s.SlowMotion);
    HerkunftEinfaerben1->setChecked(s.ColourByOrigin);
    ShowOriginColours();

    QFont font = Memo1->font();
    if (!s.FontName.empty()) font.setFamily(FromCp1252(s.FontName));
    const ShownSize size = SizeToShow(s.FontSize);
    if (size.Points > 0)
        font.setPointSize(size.Points);
    else if (size.Pixels > 0)
        font.setPixelSize(size.Pixels);
    const QColor color = ShownColor(s.FontColor);
    Memo1->setFont(font);
    Memo1->setTextColor(color);
    loaded_ = {s.FontColor, color, s.FontSize, SizeOf(font)};
    UseStartOrStoredTexts(s.OwnTexts);
}

bool TForm1::SaveSettings()
{
    const QFont font = Memo1->font();
    Settings s;
    s.Degree = Panel2->Degree();
    s.MaxLength = ToCp1252(BtnBottomDlg_.MaxLengthText());
    s.EndWithPoint = BtnBottomDlg_.EndsWithPoint();
    s.CaseSensitive = BtnBottomDlg_.CaseSensitive();
    s.PrintTitle = ToCp1252(BtnBottomDlg_.PrintTitle());
    s.SlowMotion = slowMotion_;
    s.FontName = ToCp1252(font.family());
    // A stored value that the text area cannot show as it is (a system colour, the
    // size 0) goes back unchanged as long as the user has not chosen another.
    s.FontColor = Memo1->textColor() == loaded_.shownColor ? loaded_.colorRef : ColorRefOf(Memo1->textColor());
    s.FontSize = SizeOf(font) == loaded_.shownSize ? loaded_.size : SizeOf(font);
    s.OwnTexts = StoredPaths(ownTexts_);
    s.ColourByOrigin = HerkunftEinfaerben1->isChecked();
    const bool ok = quillor::SaveSettings(SettingsFilePath(), s);
    if (!ok) {
        // The whole path: the user has to find the file to set it right.
        const std::string path = SettingsFilePath();
        const QString shown = path.empty() ? QLatin1String(SettingsFileName) : QFile::decodeName(path.c_str());
        ShowErrorBox(this, QStringLiteral("nach %1 kann nicht geschrieben werden").arg(shown));
    }
    return ok;
}

}  // namespace quillor
