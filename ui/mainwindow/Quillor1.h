// The main window: the text area, the control panel, the menus and the
// commands behind them. The engine runs in it through its WindowHost.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <array>
#include <vector>

#include "engine.h"
#include "OwnTextFiles.h"

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace quillor {

class ContextDisplay;
class Gauge;
class TextArea;
class TAboutBox;
class TBtnBottomDlg;

// Number labels are as wide as their text, and at least this.
inline constexpr int ValueLabelMinWidth = 8;
void FitValueLabel(QLabel* label);
// The gauge's design place; it moves aside for a long text length.
inline constexpr int Gauge1Left = 396;
inline constexpr int Gauge1Right = 396 + 177;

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

    // Components, named as designed: their object names too. The engine's host
    // drives those of the run control, the tests reach them by these names.
    TextArea* Memo1;         // the generated text, read-only; enabled only when a run holds or has ended
    QWidget* Panel2;         // the strip along the bottom that holds the control panel
    QWidget* Panel3;         // the raised control panel, centred in Panel2
    QGroupBox* GroupBox1;    // "Durchläufe und Treffer": passes and hits of each base text
    QGroupBox* GroupBox2;    // "Analyseeinheit": the current context
    QGroupBox* GroupBox3;    // "Texteigenschaften": degree, text length, gauge
    QLabel* Label1;          // "Textlänge :"
    QLabel* Label2;          // the text length counter, CharCount
    QLabel* Label19;         // "Approximationsgrad :"
    std::array<QLabel*, 4> CaptionLabels;  // Label3, Label5, Label7, Label9: "Basistext 1 :" .. "Basistext 4 :"
    std::array<QLabel*, 4> PassLabels;     // Label4, Label6, Label8, Label10: Passes of texts 1 to 4
    std::array<QLabel*, 4> HitLabels;      // Label11 .. Label14: Hits of texts 1 to 4
    QComboBox* ComboBox1;    // the degree list 0 to 12, editable: one typed character, no item selected
    Gauge* Gauge1;           // the share of the maximum length generated
    ContextDisplay* Panel1;  // the context display, inside GroupBox2
    QPushButton* Button1;    // Start / Neu, the default button
    QPushButton* Button2;    // Stop / Weiter
    QMenu* Datei1;           // "&Datei"
    QMenu* Extras1;          // "&Extras"
    QMenu* Hilfe1;           // "&Hilfe"
    QAction* Start1;         // "&Start" / "&Neu": Button1's command
    QAction* Stop1;          // "S&top" / "&Weiter": Button2's command
    QAction* EigeneTexte1;   // "&Eigene Texte...": one to four files of the user's instead of the shipped texts
    QAction* MitgelieferteTexte1;  // "&Mitgelieferte Texte": back to the shipped texts
    QAction* Drucken1;       // "&Drucken...": the text on one page
    QAction* Beenden1;       // "&Beenden": closes the window, as its close button does
    QAction* Kopieren1;      // "Text &kopieren": the selection, or all the text, to the clipboard
    QAction* Optionen1;      // "&Optionen...": the options dialog
    QMenu* Zeitlupe1;        // "&Zeitlupe": off, or the text grows at one of a few paces one can follow
    QAction* AlleStufen1;    // "&Alle Stufen...": a sample of every degree from one seed
    QAction* Informationsgehalt1;  // "&Informationsgehalt...": the information per character, F0 to F12
    QAction* Hilfe2;         // "&Hilfe", F1: the help file's contents
    QAction* Info1;          // "&Info": the about box
    QTimer* Timer1;          // its first tick after showing brings the about box up once
    QPrinter PrintDialog1Printer{QPrinter::HighResolution};  // the chosen printer stays for the next print

    // Handlers, named by the component and the event.
    void Button1Click();     // Start / Neu, and Start1
    void Button2Click();     // Stop / Weiter, and Stop1
    void EigeneTexte1Click();         // the file dialog, then UseOwnTextFiles (Quillor1Texts.cpp)
    void MitgelieferteTexte1Click();
    void ComboBox1Change();  // a degree chosen or typed
    void Kopieren1Click();
    void Beenden1Click();
    void Optionen1Click();   // the dialog, then the gauge follows the length
    void AlleStufen1Click();          // the views of the method (Quillor1Views.cpp)
    void Informationsgehalt1Click();
    void Drucken1Click();
    void Hilfe2Click();
    void Info1Click();
    void Timer1Timer();
    void FormResize();       // the panel stays at the bottom, the text area takes the rest
    void LoadSettings();     // at the first showing only (Quillor1Settings.cpp)
    bool SaveSettings();     // at every close that goes through; false when the file could not be written
    bool SettingsLoaded = false;

    // A broken installation: beep, the error box (its "&Hilfe" opens topic 7), then
    // the process ends at once with exit code 3; nothing is saved.
    [[noreturn]] void FatalInstallError(const std::string& message);
    // The gauge refuses a negative maximum with its range message in an error box.
    bool SetGaugeMax(int maximum);
    // After a counter's or the text length's number of digits changed.
    void PlaceCounterLabels();
    void PlaceGauge();
    // The analysis unit. Its box grows to fit it, the counters' box giving way,
    // and keeps that size, so that it does not jump with every character, until
    // a new text begins (ContextBoxAsDesigned).
    void ShowContext(const QString& context);
    void ContextBoxAsDesigned();
    // Zeitlupe (Quillor1SlowMotion.cpp): on or off, and characters a second while on.
    bool SlowMotionOn() const { return slowMotion_ != 0; }
    int SlowMotionPerSecond() const;
    void OpenHelpContext(int context);

    // The own texts at these paths, one to four, instead of the texts in use;
    // when they cannot serve, the German reason, and the texts stay as they were.
    QString UseOwnTextFiles(const QStringList& paths);
    const std::vector<ChosenText>& OwnTexts() const { return ownTexts_; }
    // The text area begins a run's text: its print names the texts it comes from.
    void TextSourceBegins();

signals:
    // The window has closed for good: the program may end.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateMenus();
    void CreateSlowMotionMenu();
    void CreateViewsMenu();
    QString TextsInUseShown() const;  // which texts, for a view's caption
    QStringList OwnTextNames() const;
    void ShowSlowMotion();  // the menu's tick at slowMotion_
    void CreateControls(QWidget* client);
    void SizeContextBox(int displayWidth);
    bool StepFromTypedDegree(int step);  // false: no typed digit to go on from
    void FormShow();
    // Own texts (Quillor1Texts.cpp): the counter rows and the group title for
    // the texts in use, the choice only while no run is held, the check at Start.
    void ShowTextSet();
    void NameRow(std::size_t row, const QString& name);
    void EnableTextChoice();
    bool TextsServeTheDegree();
    void UseStoredOwnTexts(const std::vector<std::string>& paths);
    QString UseOwnTextPaths(const std::vector<std::string>& paths);  // the file system's bytes

    quillor::Engine& engine_;
    QActionGroup* slowMotionChoices_ = nullptr;  // the items of Zeitlupe1, each with its value of slowMotion_
    TAboutBox& AboutBox_;          // "Info"
    TBtnBottomDlg& BtnBottomDlg_;  // "Optionen": the run options and the print title
    QWidget* client_ = nullptr;    // the client area below the menu bar
    int gauge1Left_ = Gauge1Left;  // the degree list's width moves it on
    int runDepth_ = 0;             // > 0 while a Start command's handler is on the stack
    bool closeConfirmed_ = false;  // the close went through; the run is unwinding
    int slowMotion_ = 0;           // Zeitlupe= as stored: 0 off; a pace of the file's own stays until another is chosen
    std::vector<ChosenText> ownTexts_;  // empty: the shipped texts
    QStringList printedTexts_;     // the own texts the text area's text came from, if any
    QString startupNotice_;        // shown after the about box: why the stored own texts are not used
    struct LoadedFont {
        int colorRef = 0;   // SchriftFarbe as stored
        QColor shownColor;  // what the text area made of it
        int size = 14;      // SchriftGroesse as stored
        int shownSize = 0;  // what the text area made of it
    } loaded_;
};

}  // namespace quillor
