// The engine's host in the main window: the controls the run control switches,
// the text area and the displays it writes, the run options it reads from the
// options dialog, its message boxes, and the event turns of a run.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "SlowMotion.h"
#include "host.h"

class QObject;
class QString;

namespace quillor {

class TBtnBottomDlg;
class TForm1;

class WindowHost : public Host {
public:
    WindowHost(TForm1& window, TBtnBottomDlg& options);

    void SetWindowCaption(const std::string& caption) override;
    void SetControlCaption(Control control, const std::string& caption) override;
    void SetControlEnabled(Control control, bool enabled) override;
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
    void ShowHits(const Counters& hits) override;
    void ShowPasses(const Counters& passes) override;
    void ShowEndMessage() override;
    void ShowCircleEndMessage(const std::string& circle) override;
    bool ConfirmClose() override;
    void ProcessEvents() override;
    void WaitForEvents() override;

private:
    void ShowEnd(const QString& message);
    TForm1& window_;
    TBtnBottomDlg& options_;
    std::array<QObject*, AllControls.size()> controls_{};  // by Control
    std::chrono::steady_clock::time_point lastTurn_{};
    unsigned turnCalls_ = 0;
    SlowMotion slowMotion_;
    Counters shownHits_{};    // what the hit labels say
    Counters shownPasses_{};  // what the pass labels say
};

}  // namespace quillor
