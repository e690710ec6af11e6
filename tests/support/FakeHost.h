// A scripted window for the engine. It records every call in order, keeps the
// state a real window would show, and plays a script of user actions in the
// event turns the engine gives it.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine.h"

namespace quillor::testing {

// A script that cannot go on: a pause nobody ends, a run that never stops.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Call {
    enum Kind {
        Window, Caption, Enable, Focus, Clear, Insert, Caret, GaugeMax, GaugeRefused, FillGauge,
        Progress, Hits, Passes, EndMessage, ConfirmClose, Events, Wait,
    };
    Call(Kind k, Control c = Control::Button1, std::string t = {}, int v = 0)
        : kind(k), control(c), text(std::move(t)), value(v)
    {
    }

    Kind kind;
    Control control;
    std::string text;
    int value;

    std::string ToString() const
    {
        static const char* names[] = {"window", "caption", "enable",  "focus",   "clear",
                                      "insert", "caret",   "gaugemax", "refused", "fill",
                                      "progress", "hits",  "passes",  "endmsg",  "confirm",
                                      "events", "wait"};
        std::string s = names[kind];
        if (kind == Caption || kind == Enable) s += std::string(" ") + ControlName(control);
        if (!text.empty()) s += " '" + text + "'";
        if (kind == Enable || kind == Caret || kind == GaugeMax || kind == GaugeRefused ||
            kind == Progress)
            s += " " + std::to_string(value);
        return s;
    }
};

class FakeHost : public Host {
public:
    using Predicate = std::function<bool()>;
    using Action = std::function<void()>;

    // --- The window as the user would see it (the start-up appearance) -------
    std::string windowCaption = text::CaptionReady;
    std::map<Control, std::string> captions = {
        {Control::Button1, "Start"}, {Control::Start1, "&Start"},
        {Control::Button2, "Stop"},  {Control::Stop1, "S&top"},
    };
    std::map<Control, bool> enabled = {
        {Control::Button1, true},    {Control::Start1, true}, {Control::Button2, false},
        {Control::Stop1, false},     {Control::ComboBox1, true}, {Control::Memo1, false},
        {Control::Kopieren1, false}, {Control::Drucken1, false},
    };
    std::string memo;
    std::size_t caret = 0;

    // --- Degree box and run options, read by the engine ----------------------
    int degreeIndex = 0;
    std::string maxLengthText = "300";
    bool caseSensitive = true;
    bool endWithPoint = false;

    // --- Gauge and displays ---------------------------------------------------
    int gaugeMax = 100;
    int gaugeProgress = 0;
    int gaugeRefusals = 0;
    int shownCount = 0;
    std::string shownContext;
    std::vector<int> shownCounts;  // every ShowProgress value, in order
    Counters shownHits{};
    Counters shownPasses{};
    int endMessages = 0;
    std::vector<TRunState> stateAtEndMessage;
    int closeQuestions = 0;
    bool closeAnswer = true;
    std::optional<bool> lastCloseResult;

    // --- Event turns and the script --------------------------------------------
    Engine* engine = nullptr;
    long turns = 0;      // ProcessEvents and WaitForEvents together
    long waitTurns = 0;  // WaitForEvents only
    bool waiting = false;
    long maxTurns = 5'000'000;
    long maxIdleWaits = 1000;
    std::size_t maxLogEntries = 1'000'000;  // a loop that never turns still fills the log
    int maxPassDisplays = 5000;             // or goes round the texts without a turn
    Action onTurn;  // runs at every turn, before the script
    std::vector<Call> log;

    // Queues a user action for the first turn at which `when` holds. Actions
    // run one per turn, in the order queued.
    void At(Predicate when, Action act) { script_.push_back({std::move(when), std::move(act)}); }
    bool ScriptDone() const { return script_.empty(); }

    Predicate AtTurn(long n) const
    {
        return [this, n] { return turns >= n; };
    }
    Predicate WhilePaused() const
    {
        return [this] { return waiting; };
    }
    Predicate WhenCount(int count) const
    {
        return [this, count] { return engine->CharCount() >= count; };
    }

    // The user's commands, as the window's handlers call them.
    void PressStop() { engine->StopContinue(); }  // Button2 / Stop1, either caption
    // Button1 / Start1, either caption. Pressed during a run it only marks the
    // restart: what the run found of the installation is the outer call's to say.
    void PressStart() { (void)engine->StartGeneration(); }
    void AnswerClose(bool ok)
    {
        closeAnswer = ok;
        lastCloseResult = engine->CloseQuery();
    }
    void ChooseDegree(int index)
    {
        degreeIndex = index;
        engine->PausedDegreeRule();
    }

    std::size_t Mark() const { return log.size(); }
    std::vector<Call> Since(std::size_t mark) const { return {log.begin() + static_cast<long>(mark), log.end()}; }
    int Count(Call::Kind kind, std::size_t from = 0) const
    {
        int n = 0;
        for (std::size_t i = from; i < log.size(); ++i) n += log[i].kind == kind;
        return n;
    }
    std::string LogText(std::size_t from = 0) const
    {
        std::string s;
        for (std::size_t i = from; i < log.size(); ++i) s += log[i].ToString() + "\n";
        return s;
    }

    // --- Host --------------------------------------------------------------------
    void SetWindowCaption(const std::string& caption) override
    {
        windowCaption = caption;
        Record({Call::Window, {}, caption});
    }
    void SetControlCaption(Control control, const std::string& caption) override
    {
        captions[control] = caption;
        Record({Call::Caption, control, caption});
    }
    void SetControlEnabled(Control control, bool on) override
    {
        enabled[control] = on;
        Record({Call::Enable, control, {}, on});
    }
    void FocusStopButton() override { Record({Call::Focus}); }

    void ClearText(int) override
    {
        memo.clear();
        caret = 0;
        Record({Call::Clear});
    }
    void InsertText(const std::string& s) override
    {
        memo.insert(caret, s);
        caret += s.size();
        Record({Call::Insert, {}, s});
    }
    void SetCaret(int position) override
    {
        caret = position < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(position), memo.size());
        Record({Call::Caret, {}, {}, position});
    }

    int DegreeIndex() override { return degreeIndex; }
    std::string MaxLengthText() override { return maxLengthText; }
    bool CaseSensitive() override { return caseSensitive; }
    bool EndWithPoint() override { return endWithPoint; }

    bool SetGaugeMax(int maximum) override
    {
        if (maximum < 0) {  // the gauge's range message; the window shows it in an error box
            ++gaugeRefusals;
            Record({Call::GaugeRefused, {}, {}, maximum});
            return false;
        }
        gaugeMax = maximum;
        gaugeProgress = std::min(gaugeProgress, gaugeMax);
        Record({Call::GaugeMax, {}, {}, maximum});
        return true;
    }
    void FillGauge() override
    {
        gaugeProgress = gaugeMax;
        Record({Call::FillGauge});
    }

    void ShowProgress(int charCount, const std::string& context) override
    {
        shownCount = charCount;
        shownContext = context;
        shownCounts.push_back(charCount);
        gaugeProgress = std::clamp(charCount, 0, gaugeMax);
        Record({Call::Progress, {}, context, charCount});
    }
    void ShowHits(const Counters& hits) override
    {
        shownHits = hits;
        Record({Call::Hits});
    }
    void ShowPasses(const Counters& passes) override
    {
        if (++passDisplays_ > maxPassDisplays) throw ScriptError("the texts were read round too often");
        shownPasses = passes;
        Record({Call::Passes});
    }

    void ShowEndMessage() override
    {
        ++endMessages;
        if (engine) stateAtEndMessage.push_back(engine->RunState());
        Record({Call::EndMessage});
    }
    bool ConfirmClose() override
    {
        ++closeQuestions;
        Record({Call::ConfirmClose});
        return closeAnswer;
    }

    // Every turn may run a scripted action, which may change an option.
    bool ProcessEvents() override
    {
        Turn(false);
        return true;
    }
    void WaitForEvents() override { Turn(true); }

private:
    struct Step {
        Predicate when;
        Action act;
    };

    void Record(Call call)
    {
        // Idle turns come by the million in long runs; one entry stands for a row of them.
        if ((call.kind == Call::Events || call.kind == Call::Wait) && !log.empty() &&
            log.back().kind == call.kind)
            return;
        if (log.size() >= maxLogEntries) throw ScriptError("the run went on past the call limit");
        log.push_back(std::move(call));
    }

    void Turn(bool wait)
    {
        ++turns;
        if (wait) ++waitTurns;
        waiting = wait;
        Record({wait ? Call::Wait : Call::Events});
        if (turns > maxTurns) throw ScriptError("the run went on past the turn limit");
        if (onTurn) onTurn();
        if (!script_.empty() && script_.front().when()) {
            Step step = std::move(script_.front());
            script_.pop_front();
            idleWaits_ = 0;
            step.act();
        } else if (wait) {
            if (script_.empty()) throw ScriptError("paused, and no scripted action is left to end the pause");
            if (++idleWaits_ > maxIdleWaits) throw ScriptError("paused, and the next scripted action never came due");
        }
        waiting = false;
    }

    std::deque<Step> script_;
    long idleWaits_ = 0;
    int passDisplays_ = 0;
};

}  // namespace quillor::testing
