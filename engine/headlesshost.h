// The host of a run without a window (quillor-gen, the reference runs of its
// tests, the benchmarks): the run options are fixed for the run, the text area
// becomes a buffer, the counters last shown are remembered, nobody is asked
// anything and no event ever comes. Hosts of this kind derive from it and add
// what is their own, or use it as it is.
#pragma once

#include <string>

#include "host.h"

namespace quillor {

// What the window's degree list and options dialog would hold.
struct RunOptions {
    int Degree = 0;
    std::string MaxLengthText;  // read like the length field, by ReadMaxLength
    bool CaseSensitive = false;
    bool EndWithPoint = false;
};

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(RunOptions options = {}) : options_(std::move(options)) {}

    RunOptions& Options() { return options_; }
    const std::string& Text() const { return text_; }  // Windows-1252
    const Counters& ShownHits() const { return shownHits_; }
    const Counters& ShownPasses() const { return shownPasses_; }
    bool GaugeRefused() const { return gaugeRefused_; }

    void SetWindowCaption(const std::string&) override {}
    void SetControlCaption(Control, const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void FocusStopButton() override {}

    void ClearText(int order) override;
    void InsertText(const std::string& text) override;
    void InsertChar(char c) override;
    void SetCaret(int position) override;

    int DegreeIndex() override { return options_.Degree; }
    std::string MaxLengthText() override { return options_.MaxLengthText; }
    bool CaseSensitive() override { return options_.CaseSensitive; }
    bool EndWithPoint() override { return options_.EndWithPoint; }

    // A negative maximum is refused and remembered; there is nobody to tell.
    bool SetGaugeMax(int maximum) override;
    void FillGauge() override {}

    void ShowProgress(int, const std::string&) override {}
    void ShowHits(const Counters& hits) override { shownHits_ = hits; }
    void ShowPasses(const Counters& passes) override { shownPasses_ = passes; }
    void ShowHit(const Counters& hits, std::size_t changed) override { ShowOne(shownHits_, hits, changed); }
    void ShowPass(const Counters& passes, std::size_t changed) override { ShowOne(shownPasses_, passes, changed); }

    void ShowEndMessage() override {}
    bool ConfirmClose() override { return true; }

    // Nobody can press Stop here, so there is never an event to handle.
    bool ProcessEvents() override { return false; }
    void WaitForEvents() override {}

private:
    static void ShowOne(Counters& shown, const Counters& values, std::size_t changed)
    {
        if (shown.size() == values.size())
            shown[changed] = values[changed];
        else
            shown = values;
    }

    RunOptions options_;
    std::string text_;
    std::size_t caret_ = 0;
    Counters shownHits_{};
    Counters shownPasses_{};
    bool gaugeRefused_ = false;
};

}  // namespace quillor
