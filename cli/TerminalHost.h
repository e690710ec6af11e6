// The engine's window, as far as a terminal has one: the text area becomes the
// output, the displays are remembered for --stats, and nothing ever waits.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

#include "TextOutput.h"
#include "host.h"

namespace quillor {

// Thrown by FatalInstallError once its message is out, to unwind the run.
class InstallBroken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RunOptions {
    int Degree = 3;
    std::string MaxLengthText = "250";
    bool CaseSensitive = true;
    bool EndWithPoint = false;
};

class TerminalHost final : public Host {
public:
    // The text goes to out as it is made; messages go to err as UTF-8.
    TerminalHost(RunOptions options, TextOutput& out, std::ostream& err);

    const Counters& ShownHits() const { return shownHits_; }
    const Counters& ShownPasses() const { return shownPasses_; }
    bool GaugeRefused() const { return gaugeRefused_; }

    void SetWindowCaption(const std::string&) override {}
    void SetControlCaption(Control, const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void FocusStopButton() override {}

    // Nobody can pause here, so the caret never leaves the end of the text, and
    // the text is cleared only at the start of the run, before anything is out.
    void ClearText() override {}
    void InsertText(const std::string& text) override { out_.Write(text); }
    void SetCaret(int) override {}

    int DegreeIndex() override { return options_.Degree; }
    std::string MaxLengthText() override { return options_.MaxLengthText; }
    bool CaseSensitive() override { return options_.CaseSensitive; }
    bool EndWithPoint() override { return options_.EndWithPoint; }

    bool SetGaugeMax(int maximum) override;
    void FillGauge() override {}

    void ShowProgress(int, const std::string&) override {}
    void ShowHits(const Counters& hits) override { shownHits_ = hits; }
    void ShowPasses(const Counters& passes) override { shownPasses_ = passes; }

    void ShowEndMessage() override {}
    bool ConfirmClose() override { return true; }

    // Nobody can press Stop here, so there is never an event to handle.
    void ProcessEvents() override {}
    void WaitForEvents() override {}

    [[noreturn]] void FatalInstallError(const std::string& message) override;

private:
    RunOptions options_;
    TextOutput& out_;
    std::ostream& err_;
    Counters shownHits_{};
    Counters shownPasses_{};
    bool gaugeRefused_ = false;
};

// The gauge's range message, as its error box shows it (period included).
inline constexpr const char* GaugeRangeMessage = "Wert mu\xDF zwischen 1 und 2147483647 liegen.";

}  // namespace quillor
