// The engine's host in the main window: the controls the run control switches
// and the displays it writes (the control panel), the text area, the run options
// it reads from the options dialog, its message boxes, and the event turns of a
// run, Zeitlupe's waits among them.
// The characters and numbers of a run come far faster than the screen can show
// them, and only a turn paints: they are held (HeldShow) and written into the
// text area and the displays once before the next turn. At every paint the
// window shows what it showed when each of them was written at once.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "SlowMotion.h"
#include "heldshow.h"
#include "host.h"

class QObject;
class QString;

namespace quillor {

class ControlPanel;
class OptionsRead;
class TextArea;

class WindowHost : public Host {
public:
    WindowHost(ControlPanel& panel, TextArea& text, const OptionsRead& options);
    ~WindowHost() override;

    // Zeitlupe's pace in characters a second, 0 for off; another pace chosen
    // during a wait holds from the next character on.
    void SetSlowMotionPace(int charactersPerSecond);

    void SetWindowCaption(const std::string& caption) override;
    void SetControlCaption(Control control, const std::string& caption) override;
    void SetControlEnabled(Control control, bool enabled) override;
    void FocusStopButton() override;
    void ClearText(int order) override;
    void InsertText(const std::string& text) override;
    void SetCaret(int position) override;
    int DegreeIndex() override;
    std::string MaxLengthText() override;
    bool CaseSensitive() override;
    bool EndWithPoint() override;
    bool SetGaugeMax(int maximum) override;
    void FillGauge() override;
    void ShowProgress(int charCount, const std::string& context) override;
    void ShowHits(const Counters& hits) override;
    void ShowPasses(const Counters& passes) override;
    void ShowHit(const Counters& hits, std::size_t changed) override;
    void ShowPass(const Counters& passes, std::size_t changed) override;
    void ShowEndMessage() override;
    void ShowCircleEndMessage(const std::string& circle) override;
    bool ConfirmClose() override;
    bool ProcessEvents() override;
    void WaitForEvents() override;

    // Writes what the run has shown since the last turn into the widgets now;
    // a turn of the event loop does it too.
    void ShowPending();

private:
    void ShowEnd(const QString& message);
    void Pend();  // something is held: the next turn of the event loop shows it, should no call before
    ControlPanel& panel_;
    TextArea& text_;
    const OptionsRead& options_;
    std::array<QObject*, AllControls.size()> controls_{};  // by Control
    std::vector<QMetaObject::Connection> commands_;       // the run commands, watched for the waits
    std::chrono::steady_clock::time_point lastTurn_{};
    unsigned turnCalls_ = 0;
    SlowMotion slowMotion_;      // Zeitlupe's pace too
    bool commanded_ = false;     // a run command was given during the current wait
    HeldShow held_;
    bool pended_ = false;  // a turn of the event loop is asked to show what is held
    QObject pending_;      // the context of that call, so that none outlives the host
};

}  // namespace quillor
