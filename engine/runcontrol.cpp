#include "engine.h"

#include <optional>
#include <span>

namespace quillor {

// One control's part of an appearance: a new caption, a new enabled state, or
// both (the caption first). What a row leaves out keeps what it has.
struct ControlLook {
    Control control;
    const char* caption;
    std::optional<bool> enabled;
};

namespace {

constexpr const char* Same = nullptr;  // the caption stays

// The run-control appearances, each applied in the order of its row.
// BeginRun: Start off, Stop on, printing off (the degree list follows once the
// focus is on Stop)...
constexpr ControlLook RunBegins[] = {
    {Control::Button1, Same, false},
    {Control::Start1, Same, false},
    {Control::Button2, "Stop", true},
    {Control::Stop1, "S&top", true},
    {Control::Drucken1, Same, false},
};
// ...and, once the gauge has taken the length and the text is cleared, the text
// area and copying off.
constexpr ControlLook TextCleared[] = {
    {Control::Memo1, Same, false},
    {Control::Kopieren1, Same, false},
};
// The gauge refused the length: no run. Printing stays as the old text allows.
constexpr ControlLook RunRefused[] = {
    {Control::Button1, Same, true},
    {Control::Start1, Same, true},
    {Control::Button2, Same, false},
    {Control::Stop1, Same, false},
    {Control::ComboBox1, Same, true},
};
constexpr ControlLook RunEnded[] = {
    {Control::Button1, Same, true},
    {Control::Start1, Same, true},
    {Control::Button2, Same, false},
    {Control::Stop1, Same, false},
    {Control::ComboBox1, Same, true},
    {Control::Memo1, Same, true},
    {Control::Kopieren1, Same, true},
    {Control::Drucken1, Same, true},
};
constexpr ControlLook PauseBegins[] = {
    {Control::Button1, "Neu", true},
    {Control::Start1, "&Neu", true},
    {Control::Button2, "Weiter", true},
    {Control::Stop1, "&Weiter", true},
    {Control::ComboBox1, Same, true},
    {Control::Memo1, Same, true},
    {Control::Kopieren1, Same, true},
    {Control::Drucken1, Same, true},
};
// Stop keeps the enabled state the degree rule gave it while paused.
constexpr ControlLook PauseEnds[] = {
    {Control::Button1, Same, false},
    {Control::Start1, Same, false},
    {Control::Button2, "Stop", std::nullopt},
    {Control::Stop1, "S&top", std::nullopt},
    {Control::ComboBox1, Same, false},
    {Control::Memo1, Same, false},
    {Control::Kopieren1, Same, false},
    {Control::Drucken1, Same, false},
};

}  // namespace

void Engine::ShowAppearance(std::span<const ControlLook> row)
{
    for (const ControlLook& look : row) {
        if (look.caption) host_.SetControlCaption(look.control, look.caption);
        if (!look.enabled) continue;
        host_.SetControlEnabled(look.control, *look.enabled);
        if (look.control == Control::Memo1) memoEnabled_ = *look.enabled;
    }
}

void Engine::FormShow(std::uint32_t seed)
{
    Rng.SetSeed(seed);
    RunState = rsReady;
}

void Engine::StartGeneration()
{
    if (RunState == rsPaused) RunState = rsRestart;
    if (RunState != rsReady) return;  // the held run, if any, takes the restart

    for (;;) {
        const int previousOrder = Order;
        if (!BeginRun()) {
            RestoreAfterRefusal(previousOrder);
            return;
        }
        if (Order == 0 || Order == 1)
            GenerateLetters();
        else
            GenerateFromContext();
        if (RunState == rsRunning || RunState == rsEndedAtPeriod) EndRun();
        if (RunState == rsRestart) RunState = rsReady;
        if (RunState == rsRunning || RunState == rsClosing || RunState == rsEndedAtPeriod) break;
    }
    RunState = rsReady;
}

bool Engine::BeginRun()
{
    RunState = rsRunning;
    host_.ProcessEvents();
    host_.SetWindowCaption(text::CaptionRunning);
    ShowAppearance(RunBegins);
    host_.FocusStopButton();
    // Only now: a focused degree list, disabled, would pass the focus on itself.
    host_.SetControlEnabled(Control::ComboBox1, false);
    Order = host_.DegreeIndex();
    if (!host_.SetGaugeMax(MaxLength())) return false;
    CharCount = 0;
    deadEnd_ = false;
    host_.ShowHits(Hits);
    host_.ShowPasses(Passes);
    host_.ClearText();
    ShowAppearance(TextCleared);
    CapitalizeNext = true;
    return true;
}

// The gauge refused a negative maximum half-way through BeginRun. No run takes
// place, so the window goes back to the ready state with the old text (and the
// degree it was made with) still there to copy or print.
void Engine::RestoreAfterRefusal(int previousOrder)
{
    Order = previousOrder;
    RunState = rsReady;
    host_.SetWindowCaption(text::CaptionReady);
    ShowAppearance(RunRefused);
    host_.SetControlEnabled(Control::Drucken1, memoEnabled_);
}

void Engine::EndRun()
{
    if (RunState != rsRunning && RunState != rsEndedAtPeriod) return;
    host_.SetWindowCaption(text::CaptionEnded);
    host_.ShowEndMessage();
    ShowAppearance(RunEnded);
}

void Engine::CheckPause()
{
    host_.ProcessEvents();
    if (RunState != rsPaused) return;
    ShowPausedAppearance();
    while (RunState == rsPaused) host_.WaitForEvents();
    if (RunState != rsRunning) return;
    ShowResumedAppearance();
}

void Engine::ShowPausedAppearance()
{
    host_.SetWindowCaption(text::CaptionPaused);
    ShowAppearance(PauseBegins);
}

void Engine::ShowResumedAppearance()
{
    host_.SetWindowCaption(text::CaptionResumed);
    ShowAppearance(PauseEnds);
    host_.SetCaret(CharCount + 1);
}

void Engine::StopContinue()
{
    if (RunState == rsRunning)
        RunState = rsPaused;
    else if (RunState == rsPaused)
        RunState = rsRunning;
}

bool Engine::CloseQuery()
{
    if (!host_.ConfirmClose()) return false;
    RunState = rsClosing;
    return true;
}

void Engine::PausedDegreeRule()
{
    if (RunState != rsPaused) return;
    const bool own = host_.DegreeIndex() == Order;
    host_.SetControlEnabled(Control::Button2, own);
    host_.SetControlEnabled(Control::Stop1, own);
}

}  // namespace quillor
