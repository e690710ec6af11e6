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
    rng_.SetSeed(seed);
    runState_ = rsReady;
}

Installation Engine::StartGeneration()
{
    if (runState_ == rsPaused) runState_ = rsRestart;
    if (runState_ != rsReady) return Installation::Intact;  // the held run, if any, takes the restart

    for (;;) {
        const int previousOrder = order_;
        if (!BeginRun()) {
            RestoreAfterRefusal(previousOrder);
            return Installation::Intact;
        }
        if (!ReadsTexts(order_)) {
            GenerateLetters();
        } else if (const Installation found = WordDegreeOf(order_) ? GenerateFromWords() : GenerateFromContext();
                   found != Installation::Intact) {
            return found;  // the run stops here; the program ends
        }
        if (runState_ == rsRunning || runState_ == rsEndedAtPeriod) EndRun();
        if (runState_ == rsRestart) runState_ = rsReady;
        if (runState_ == rsRunning || runState_ == rsClosing || runState_ == rsEndedAtPeriod) break;
    }
    runState_ = rsReady;
    return Installation::Intact;
}

void Engine::ReadRunOptions()
{
    options_.maxLength = ReadMaxLength(host_.MaxLengthText());
    options_.caseSensitive = host_.CaseSensitive();
    options_.endWithPoint = host_.EndWithPoint();
}

void Engine::WaitTurn()
{
    host_.WaitForEvents();
    ReadRunOptions();
}

bool Engine::BeginRun()
{
    runState_ = rsRunning;
    host_.ProcessEvents();
    ReadRunOptions();  // whatever was changed since the last run
    host_.SetWindowCaption(text::CaptionRunning);
    ShowAppearance(RunBegins);
    host_.FocusStopButton();
    // Only now: a focused degree list, disabled, would pass the focus on itself.
    host_.SetControlEnabled(Control::ComboBox1, false);
    order_ = host_.DegreeIndex();
    if (!host_.SetGaugeMax(MaxLength())) return false;
    charCount_ = 0;
    deadEnd_ = false;
    circle_.reset();
    origins_.clear();
    host_.ShowHits(hits_);
    host_.ShowPasses(passes_);
    host_.ClearText(order_);
    ShowAppearance(TextCleared);
    capitalizeNext_ = true;
    return true;
}

// The gauge refused a negative maximum half-way through BeginRun. No run takes
// place, so the window goes back to the ready state with the old text (and the
// degree it was made with) still there to copy or print.
void Engine::RestoreAfterRefusal(int previousOrder)
{
    order_ = previousOrder;
    runState_ = rsReady;
    host_.SetWindowCaption(text::CaptionReady);
    ShowAppearance(RunRefused);
    host_.SetControlEnabled(Control::Drucken1, memoEnabled_);
}

void Engine::EndRun()
{
    if (runState_ != rsRunning && runState_ != rsEndedAtPeriod) return;
    host_.SetWindowCaption(text::CaptionEnded);
    if (circle_)
        host_.ShowCircleEndMessage(CircleMessage());
    else
        host_.ShowEndMessage();
    ShowAppearance(RunEnded);
}

void Engine::CheckPause()
{
    Turn();
    if (runState_ != rsPaused) return;
    ShowPausedAppearance();
    while (runState_ == rsPaused) WaitTurn();
    if (runState_ != rsRunning) return;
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
    host_.SetCaret(charCount_ + 1);
}

void Engine::StopContinue()
{
    if (runState_ == rsRunning)
        runState_ = rsPaused;
    else if (runState_ == rsPaused)
        runState_ = rsRunning;
}

bool Engine::CloseQuery()
{
    if (!host_.ConfirmClose()) return false;
    runState_ = rsClosing;
    return true;
}

void Engine::PausedDegreeRule()
{
    if (runState_ != rsPaused) return;
    const bool own = host_.DegreeIndex() == order_;
    host_.SetControlEnabled(Control::Button2, own);
    host_.SetControlEnabled(Control::Stop1, own);
}

}  // namespace quillor
