#include "engine.h"

namespace quillor {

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
    host_.SetControlEnabled(Control::Button1, false);
    host_.SetControlEnabled(Control::Start1, false);
    host_.SetControlCaption(Control::Button2, "Stop");
    host_.SetControlCaption(Control::Stop1, "S&top");
    host_.SetControlEnabled(Control::Button2, true);
    host_.SetControlEnabled(Control::Stop1, true);
    host_.SetControlEnabled(Control::Drucken1, false);
    host_.FocusStopButton();
    host_.SetWindowCaption(text::CaptionRunning);
    host_.SetControlEnabled(Control::ComboBox1, false);
    Order = host_.DegreeIndex();
    if (!host_.SetGaugeMax(MaxLength())) return false;
    CharCount = 0;
    deadEnd_ = false;
    host_.ShowHits(Hits);
    host_.ShowPasses(Passes);
    host_.ClearText();
    host_.SetControlEnabled(Control::Memo1, false);
    memoEnabled_ = false;
    CapitalizeNext = true;
    host_.SetControlEnabled(Control::Kopieren1, false);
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
    host_.SetControlEnabled(Control::Button1, true);
    host_.SetControlEnabled(Control::Start1, true);
    host_.SetControlEnabled(Control::Button2, false);
    host_.SetControlEnabled(Control::Stop1, false);
    host_.SetControlEnabled(Control::ComboBox1, true);
    host_.SetControlEnabled(Control::Drucken1, memoEnabled_);
}

void Engine::EndRun()
{
    if (RunState != rsRunning && RunState != rsEndedAtPeriod) return;
    host_.SetWindowCaption(text::CaptionEnded);
    host_.ShowEndMessage();
    host_.SetControlEnabled(Control::Button1, true);
    host_.SetControlEnabled(Control::Start1, true);
    host_.SetControlEnabled(Control::Button2, false);
    host_.SetControlEnabled(Control::Stop1, false);
    host_.SetControlEnabled(Control::ComboBox1, true);
    host_.SetControlEnabled(Control::Memo1, true);
    memoEnabled_ = true;
    host_.SetControlEnabled(Control::Kopieren1, true);
    host_.SetControlEnabled(Control::Drucken1, true);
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
    host_.SetControlCaption(Control::Button1, "Neu");
    host_.SetControlEnabled(Control::Button1, true);
    host_.SetControlCaption(Control::Start1, "&Neu");
    host_.SetControlEnabled(Control::Start1, true);
    host_.SetControlCaption(Control::Button2, "Weiter");
    host_.SetControlEnabled(Control::Button2, true);
    host_.SetControlCaption(Control::Stop1, "&Weiter");
    host_.SetControlEnabled(Control::Stop1, true);
    host_.SetControlEnabled(Control::ComboBox1, true);
    host_.SetControlEnabled(Control::Memo1, true);
    memoEnabled_ = true;
    host_.SetControlEnabled(Control::Kopieren1, true);
    host_.SetControlEnabled(Control::Drucken1, true);
}

void Engine::ShowResumedAppearance()
{
    host_.SetWindowCaption(text::CaptionResumed);
    host_.SetControlEnabled(Control::Button1, false);
    host_.SetControlEnabled(Control::Start1, false);
    host_.SetControlCaption(Control::Button2, "Stop");
    host_.SetControlCaption(Control::Stop1, "S&top");
    host_.SetControlEnabled(Control::ComboBox1, false);
    host_.SetControlEnabled(Control::Memo1, false);
    memoEnabled_ = false;
    host_.SetCaret(CharCount + 1);
    host_.SetControlEnabled(Control::Kopieren1, false);
    host_.SetControlEnabled(Control::Drucken1, false);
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
