// The main window: the text area, the control panel, the menus and the
// commands behind them. The engine runs in it through its WindowHost.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <array>

#include "engine.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace quillor {

class Gauge;
class TextArea;
class TAboutBox;
class TBtnBottomDlg;

// Number labels are as wide as their text, and at least this.
inline constexpr int ValueLabelMinWidth = 8;
void FitValueLabel(QLabel* label);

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

    // Components, named as designed.
    TextArea* Memo1;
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
    Gauge* Gauge1;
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

    // The gauge refuses a negative maximum with its range message in an error box.
    bool SetGaugeMax(int maximum);
    void OpenHelpContext(int context);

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

    quillor::Engine& engine_;
    TAboutBox& AboutBox_;
    TBtnBottomDlg& BtnBottomDlg_;
    QWidget* client_ = nullptr;
    int runDepth_ = 0;             // > 0 while a Start command's handler is on the stack
    bool closeConfirmed_ = false;  // the close went through; the run is unwinding
    struct LoadedFont {
        int colorRef = 0;   // SchriftFarbe as stored
        QColor shownColor;  // what the text area made of it
        int size = 14;      // SchriftGroesse as stored
        int shownSize = 0;  // what the text area made of it
    } loaded_;
};

}  // namespace quillor
