// The main window: the text area, the control panel, the menus, and the Host
// through which the engine runs inside this window.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <array>
#include <chrono>

#include "engine.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TAboutBox;
class TBtnBottomDlg;

namespace quillor {
class Gauge;
class TextArea;
}

// Number labels are as wide as their text, and at least this.
inline constexpr int ValueLabelMinWidth = 8;
void FitValueLabel(QLabel* label);

class TForm1 : public QMainWindow, public quillor::Host {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // The dialogs are created after the main window, as at start-up.
    void SetDialogs(TAboutBox* aboutBox, TBtnBottomDlg* options);
    quillor::Engine& Engine() { return engine_; }

    // Components, named as designed.
    quillor::TextArea* Memo1;
    QWidget* Panel2;
    QWidget* Panel3;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label19;
    std::array<QLabel*, 4> CaptionLabels;  // Label3, Label5, Label7, Label9
    std::array<QLabel*, 4> PassLabels;     // Label4, Label6, Label8, Label10
    std::array<QLabel*, 4> HitLabels;      // Label11 .. Label14
    QComboBox* ComboBox1;
    quillor::Gauge* Gauge1;
    QLabel* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QMenu* Datei1;
    QMenu* Extras1;
    QMenu* Hilfe1;
    QAction* Start1;
    QAction* Stop1;
    QAction* Drucken1;
    QAction* Beenden1;
    QAction* Kopieren1;
    QAction* Optionen1;
    QAction* Hilfe2;
    QAction* Info1;
    QTimer* Timer1;
    QPrinter PrintDialog1Printer{QPrinter::HighResolution};  // the chosen printer stays for the next print

    // Handlers.
    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void Kopieren1Click();
    void Beenden1Click();
    void Optionen1Click();
    void Drucken1Click();
    void Hilfe2Click();
    void Info1Click();
    void Timer1Timer();
    void FormResize();
    void LoadSettings();
    bool SaveSettings();
    bool SettingsLoaded = false;

    // Host
    void SetWindowCaption(const std::string& caption) override;
    void SetControlCaption(quillor::Control control, const std::string& caption) override;
    void SetControlEnabled(quillor::Control control, bool enabled) override;
    void FocusStopButton() override;
    void ClearText() override;
    void InsertText(const std::string& text) override;
    void SetCaret(int position) override;
    int DegreeIndex() override;
    std::string MaxLengthText() override;
    bool CaseSensitive() override;
    bool EndWithPoint() override;
    bool SetGaugeMax(int maximum) override;
    void FillGauge() override;
    void ShowProgress(int charCount, const std::string& context) override;
    void ShowHits(const quillor::Counters& hits) override;
    void ShowPasses(const quillor::Counters& passes) override;
    void ShowEndMessage() override;
    bool ConfirmClose() override;
    void ProcessEvents() override;
    void WaitForEvents() override;
    void FatalInstallError(const std::string& message) override;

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
    void CreateControls(QWidget* client);
    void FormShow();
    void OpenHelpContext(int context);

    quillor::Engine engine_{*this};
    TAboutBox* AboutBox_ = nullptr;
    TBtnBottomDlg* BtnBottomDlg_ = nullptr;
    QWidget* client_ = nullptr;
    int runDepth_ = 0;             // > 0 while a Start command's handler is on the stack
    bool closeConfirmed_ = false;  // the close went through; the run is unwinding
    std::chrono::steady_clock::time_point lastTurn_{};
    unsigned turnCalls_ = 0;
    struct LoadedFont {
        int colorRef = 0;   // SchriftFarbe as stored
        QColor shownColor;  // what the text area made of it
        int size = 14;      // SchriftGroesse as stored
        int shownSize = 0;  // what the text area made of it
    } loaded_;
    quillor::Counters shownHits_{};    // what the hit labels say
    quillor::Counters shownPasses_{};  // what the pass labels say
};
