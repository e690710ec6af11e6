// The window operations the engine needs. The Qt main window implements them
// (WindowHost), the hosts without a window share HeadlessHost, and the engine
// tests drive the engine through a scripted fake.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quillor {

// Text handed across this interface is Windows-1252 bytes.

// The controls whose caption or enabled state the run control changes.
enum class Control { Button1, Start1, Button2, Stop1, ComboBox1, Memo1, Kopieren1, Drucken1 };

inline constexpr std::array<Control, 8> AllControls = {
    Control::Button1,   Control::Start1, Control::Button2,   Control::Stop1,
    Control::ComboBox1, Control::Memo1,  Control::Kopieren1, Control::Drucken1,
};

// The control's design name: its object name in the window, and its name in logs and tests.
constexpr const char* ControlName(Control c)
{
    switch (c) {
    case Control::Button1: return "Button1";
    case Control::Start1: return "Start1";
    case Control::Button2: return "Button2";
    case Control::Stop1: return "Stop1";
    case Control::ComboBox1: return "ComboBox1";
    case Control::Memo1: return "Memo1";
    case Control::Kopieren1: return "Kopieren1";
    case Control::Drucken1: return "Drucken1";
    }
    return "?";
}

// One for each text of the run; index 0 is text 1. 64 bits: a run that goes
// on for ever (no degree, or a dead end it cannot tell) counts a pass every few
// microseconds, and 32 bits would be used up within the hour.
using Counters = std::vector<std::uint64_t>;

class Host {
public:
    virtual ~Host() = default;

    virtual void SetWindowCaption(const std::string& caption) = 0;
    virtual void SetControlCaption(Control control, const std::string& caption) = 0;
    virtual void SetControlEnabled(Control control, bool enabled) = 0;
    virtual void FocusStopButton() = 0;

    // Memo1. A new text begins, made with this degree.
    virtual void ClearText(int order) = 0;
    virtual void InsertText(const std::string& text) = 0;  // at the caret
    // The same for one character, the generators' common case.
    virtual void InsertChar(char c) { InsertText(std::string(1, c)); }
    virtual void SetCaret(int position) = 0;               // past the end means the end

    // Degree box and run options. The options can change only in an event turn:
    // the engine reads them at a run's start and after each turn that handled
    // events, so a change takes effect at its next test as if read there.
    virtual int DegreeIndex() = 0;  // -1 when no item is selected
    virtual std::string MaxLengthText() = 0;  // Edit2
    virtual bool CaseSensitive() = 0;         // CaseSensFlag
    virtual bool EndWithPoint() = 0;          // EndWithPoint

    // Gauge1. A negative maximum is refused with the range message shown in the
    // error box; the result says whether the maximum was taken.
    virtual bool SetGaugeMax(int maximum) = 0;
    virtual void FillGauge() = 0;  // progress := maximum

    // The display routines.
    virtual void ShowProgress(int charCount, const std::string& context) = 0;
    virtual void ShowHits(const Counters& hits) = 0;
    virtual void ShowPasses(const Counters& passes) = 0;
    // The same after one text's counter changed (index 0 is text 1), the others
    // being as last shown: a host that keeps what it shows changes only that one.
    virtual void ShowHit(const Counters& hits, std::size_t changed)
    {
        (void)changed;
        ShowHits(hits);
    }
    virtual void ShowPass(const Counters& passes, std::size_t changed)
    {
        (void)changed;
        ShowPasses(passes);
    }

    virtual void ShowEndMessage() = 0;      // "Die Textgenerierung ist beendet."
    // The end of a run that could only repeat itself from there on; `circle`
    // names the place. A host that says nothing more shows the end message.
    virtual void ShowCircleEndMessage(const std::string& circle)
    {
        (void)circle;
        ShowEndMessage();
    }
    virtual bool ConfirmClose() = 0;        // true for "OK"

    // Handle all pending events once and return when none is left. False when
    // the host let the turn pass without handling any (nothing can have changed).
    virtual bool ProcessEvents() = 0;
    // Handle events, blocking until at least one has arrived (the pause wait).
    virtual void WaitForEvents() = 0;
    // False when ProcessEvents would now certainly let the turn pass: the engine
    // then asks nothing. A host that knows when its turns have work raises a
    // flag of its own for it; any other is asked every turn.
    bool TurnMayHaveWork() const { return turnFlag_->load(std::memory_order_relaxed); }

    // A broken installation is no host call: StartGeneration returns it, and
    // the program that pressed Start ends the process.

protected:
    void SetTurnFlag(const std::atomic<bool>& flag) { turnFlag_ = &flag; }

private:
    static inline const std::atomic<bool> AlwaysWork{true};
    const std::atomic<bool>* turnFlag_ = &AlwaysWork;
};

}  // namespace quillor
