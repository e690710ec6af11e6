// The main window: the text area, the control panel, the menus and the
// commands behind them. The engine runs in it through its WindowHost, built from
// the panel, the text area and the options dialog.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <vector>

#include "engine.h"
#include "OwnTextFiles.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;

namespace quillor {

class ControlPanel;
class OriginPanel;
class TextArea;
class TAboutBox;
class TBtnBottomDlg;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // The engine and the dialogs are kept, not used, while the window is built:
    // Program builds them right after it (the dialogs are its children).
    TForm1(quillor::Engine& engine, TAboutBox& aboutBox, TBtnBottomDlg& options);
    ~TForm1() override;

    quillor::Engine& Engine() { return engine_; }
    // The options dialog's font and colour are the text area's.
    void LendTextFont(TBtnBottomDlg& options);

    // Handlers, named by the component and the event.
    void Button1Click();     // Start / Neu, and Start1
    void Button2Click();     // Stop / Weiter, and Stop1
    void EigeneTexte1Click();         // the file dialog, then UseOwnTextFiles (Quillor1Texts.cpp)
    void MitgelieferteTexte1Click();
    void ComboBox1Change();  // a degree chosen or typed
    void Kopieren1Click();
    void Beenden1Click();
    void Optionen1Click();   // the dialog, then the gauge follows the length
    void Drucken1Click();
    void TextSpeichern1Click();       // the file dialog, then the text in one replace (Quillor1Save.cpp)
    void Hilfe2Click();
    void Info1Click();
    void HerkunftEinfaerben1Click();  // the views of the method (Quillor1Views.cpp)
    void AlleStufen1Click();
    void Informationsgehalt1Click();
    void Timer1Timer();
    void FormResize();       // the panel stays at the bottom, the text area takes the rest
    void LoadSettings();     // at the first showing only (Quillor1Settings.cpp)
    bool SaveSettings();     // at every close that goes through; false when the file could not be written

    // A broken installation: beep, the error box (its "&Hilfe" opens topic 7), then
    // the process ends at once with exit code 3; nothing is saved.
    [[noreturn]] void FatalInstallError(const std::string& message);
    // Zeitlupe (Quillor1SlowMotion.cpp): on or off, and characters a second while on.
    bool SlowMotionOn() const { return slowMotion_ != 0; }
    int SlowMotionPerSecond() const;
    void OpenHelpContext(int context);

    // The own texts at these paths, one to four, instead of the texts in use;
    // when they cannot serve, the German reason, and the texts stay as they were.
    QString UseOwnTextFiles(const QStringList& paths);
    // Own texts named on the command line (absolute, the file system's bytes):
    // at the first showing they take the stored ones' place, as a choice in the
    // file dialog would, with its refusals.
    void UseTextsAtStart(std::vector<std::string> paths) { startTexts_ = std::move(paths); }
    const std::vector<ChosenText>& OwnTexts() const { return ownTexts_; }

signals:
    // The window has closed for good: the program may end.
    void Closed();
    // Zeitlupe's pace in characters a second, 0 for off, whenever it changes.
    void SlowMotionChanged(int charactersPerSecond);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Program builds the engine's host from the panel and the text area.
    friend class Program;
    ControlPanel& Panel() { return *Panel2; }
    TextArea& Text() { return *Memo1; }

    void CreateMenus();
    void CreateSlowMotionMenu();
    void CreateViewsMenu();
    QString TextsInUseShown() const;  // which texts, for a view's caption
    QStringList OwnTextNames() const;
    // "Herkunft": the panel below the counters for the character pointed at, hidden
    // while a run goes on and when other texts are chosen; the colours by origin,
    // with their legend on the counter rows.
    void CreateOriginPanel(QWidget* client);
    void ShowOrigin(int position);
    void HideOrigin();
    void ShowOriginColours();
    int OriginPanelHeight() const;
    void SetSlowMotion(int stored);  // "Zeitlupe=" as stored, the menu's tick following
    void CreateControls(QWidget* client);
    void FormShow();
    bool RunHeld() const;  // a run is going or paused: the texts stay as they are
    // Own texts (Quillor1Texts.cpp): the texts in use shown, the choice only
    // while no run is held, the check at Start.
    void ShowTextSet();
    void EnableTextChoice();
    bool TextsServeTheDegree();
    void UseStartOrStoredTexts(const std::vector<std::string>& stored);
    void UseStoredOwnTexts(const std::vector<std::string>& paths);
    QString UseOwnTextPaths(const std::vector<std::string>& paths);  // the file system's bytes

    // Components, named as designed: their object names too; the tests reach
    // them by these names.
    TextArea* Memo1;         // the generated text, read-only; enabled only when a run holds or has ended
    ControlPanel* Panel2;    // the control panel along the bottom
    QMenu* Datei1;           // "&Datei"
    QMenu* Extras1;          // "&Extras"
    QMenu* Hilfe1;           // "&Hilfe"
    QAction* Start1;         // "&Start" / "&Neu": Button1's command
    QAction* Stop1;          // "S&top" / "&Weiter": Button2's command
    QAction* EigeneTexte1;   // "&Eigene Texte...": one to four files of the user's instead of the shipped texts
    QAction* MitgelieferteTexte1;  // "&Mitgelieferte Texte": back to the shipped texts
    QAction* TextSpeichern1;  // "Text &speichern...": the text into a file; enabled whenever printing is
    QAction* Drucken1;       // "&Drucken...": the text on one page
    QAction* Beenden1;       // "&Beenden": closes the window, as its close button does
    QAction* Kopieren1;      // "Text &kopieren": the selection, or all the text, to the clipboard
    QAction* Optionen1;      // "&Optionen...": the options dialog
    QMenu* Zeitlupe1;        // "&Zeitlupe": off, or the text grows at one of a few paces one can follow
    QAction* HerkunftEinfaerben1;  // "&Herkunft einfärben": each character on the colour of its text (a check item)
    QAction* AlleStufen1;    // "&Alle Stufen...": a sample of every degree from one seed
    QAction* Informationsgehalt1;  // "&Informationsgehalt...": the information per character, F0 to F12
    QAction* Hilfe2;         // "&Hilfe", F1: the help file's contents
    QAction* Info1;          // "&Info": the about box
    QTimer* Timer1;          // its first tick after showing brings the about box up once
    QPrinter PrintDialog1Printer{QPrinter::HighResolution};  // the chosen printer stays for the next print

    quillor::Engine& engine_;  // built after the window: not to be read before the window is shown
    QActionGroup* slowMotionChoices_ = nullptr;  // the items of Zeitlupe1, each with its value of slowMotion_
    TAboutBox& AboutBox_;          // "Info"
    TBtnBottomDlg& BtnBottomDlg_;  // "Optionen": the run options and the print title
    QWidget* client_ = nullptr;    // the client area below the menu bar
    bool settingsLoaded_ = false;
    bool closeConfirmed_ = false;  // the close went through; the run is unwinding
    int slowMotion_ = 0;           // Zeitlupe= as stored: 0 off; a pace of the file's own stays until another is chosen
    std::vector<ChosenText> ownTexts_;  // empty: the shipped texts
    QString savedFolder_;          // where the text was saved last, for the next save
    bool savedInCp1252_ = false;   // and in which form
    std::vector<std::string> startTexts_;  // from the command line, until the first showing
    // Shown after the about box: why the texts named or stored are not used.
    struct StartupNotice {
        QString text;
        bool refusal = false;  // of texts named on the command line: a warning, as the file dialog's
    } startupNotice_;
    OriginPanel* originPanel_ = nullptr;
    std::array<QColor, 4> originColours_;  // for the text colour they were made for
    QColor originColoursFor_;
    struct LoadedFont {
        int colorRef = 0;   // SchriftFarbe as stored
        QColor shownColor;  // what the text area made of it
        int size = 14;      // SchriftGroesse as stored
        int shownSize = 0;  // what the text area made of it
    } loaded_;
};

}  // namespace quillor
