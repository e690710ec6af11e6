// The engine's host in the web page: what the window shows goes to the page's
// script, which draws it when the engine gives the browser a turn; the run
// options are read from the page when the engine asks. The engine runs on the
// page's one thread, and an event turn is an await (Asyncify) in which the
// browser handles clicks, keys and painting. As nothing is drawn before such a
// turn, the characters and numbers of a run are held (HeldShow) and handed to
// the script once before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "heldshow.h"
#include "host.h"

namespace quillor {

class Engine;

class WebHost final : public Host {
public:
    void SetEngine(const Engine& engine) { engine_ = &engine; }

    // The seed and the run options at the start of the run whose text is shown,
    // so that the page can give its link.
    std::uint32_t RunSeed() const { return runSeed_; }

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

    // Hands what is held to the page's script now.
    void ShowPending();

private:
    void ShowEnd(const std::string& message);
    bool SlowMotionOn();
    void SlowMotionWait();
    void ShowCounters(bool passes, const Counters& values);

    const Engine* engine_ = nullptr;
    std::uint32_t runSeed_ = 0;
    double lastTurn_ = 0;  // ms, the page's clock
    unsigned turnCalls_ = 0;
    // Zeitlupe: the first turn after a character waits for that character's time.
    bool owed_ = false;
    double lastShown_ = 0;
    bool slowMotion_ = false;  // Zeitlupe on, as last read: it changes only in a turn
    std::vector<double> shownCounters_;  // the counters as the page takes them
    HeldShow held_;
};

// Text between the page and the engine: UTF-8 there, Windows-1252 here; a
// character Windows-1252 lacks becomes "?", as in the window.
std::string Utf8ToCp1252(const std::string& utf8);

}  // namespace quillor
