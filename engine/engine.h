// The generation engine: run control, the letter generator, and the book method
// over the four base texts. One object holds the whole state of the runs; the
// window is reached only through Host.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "basetext.h"
#include "deadend.h"
#include "host.h"
#include "maxlength.h"
#include "random.h"
#include "texts.h"

namespace quillor {

enum TRunState : std::int32_t {
    rsReady = 0,
    rsRunning = 1,
    rsPaused = 2,
    rsRestart = 3,
    rsClosing = 4,
    rsEndedAtPeriod = 5,
};

struct ControlLook;  // one control's part of a run-control appearance

class Engine {
public:
    explicit Engine(Host& host) : host_(host) {}

    // --- Commands of the window -------------------------------------------
    void StartGeneration();   // Button1Click, Start1Click
    void StopContinue();      // Button2Click, Stop1Click
    bool CloseQuery();        // FormCloseQuery: true when the window may close
    void PausedDegreeRule();  // second half of ComboBox1Change
    void FormShow(std::uint32_t seed);  // the engine's part of showing the window

    // Where the base texts are looked for; empty means the current directory.
    void SetTextFolder(std::string folder) { textFolder_ = std::move(folder); }
    const std::string& TextFolder() const { return textFolder_; }

    // --- Run control -------------------------------------------------------
    bool BeginRun();  // false when the gauge refused the maximum
    void EndRun();
    void CheckPause();
    int MaxLength() { return ReadMaxLength(host_.MaxLengthText()); }

    // --- Letters (degrees 0 and 1) ------------------------------------------
    void GenerateLetters();
    char PickLetter();

    // --- Base texts --------------------------------------------------------
    void OpenBaseTexts();
    void CloseBaseTexts();
    void NextBaseText();
    void WrapAtEnd();
    BaseTextReader& BaseFile(int i) { return BaseFiles[i - 1]; }

    // --- Book method (degrees 2 to 12, and -1) -------------------------------
    char FindNextChar(const std::string& context);
    void GenerateFromContext();
    std::string PickSeed();
    // The last run of the book method ended because its context occurs nowhere
    // with a character after it: no search for it could ever end.
    bool EndedAtDeadEnd() const { return deadEnd_; }

    // --- State (plain, as the window has always seen it) -------------------
    TRunState RunState = rsReady;
    int Order = 0;
    int CharCount = 0;
    std::string Context;
    bool CapitalizeNext = true;
    int CurText = 1;
    int PrevText = 0;
    Counters Passes{};  // [i - 1] for base text i
    Counters Hits{};
    Random Rng;
    std::array<BaseTextReader, 4> BaseFiles;

private:
    std::string TextPath(int i) const;
    void ShowAppearance(std::span<const ControlLook> row);
    void ShowPausedAppearance();
    void ShowResumedAppearance();
    void RestoreAfterRefusal(int previousOrder);

    Host& host_;
    std::string textFolder_;
    bool RoundCompleted() const { return wrappedThisCall_ == (1u << BaseFiles.size()) - 1; }

    bool memoEnabled_ = false;  // the text area's state as last set by the run control
    // Search buffers, kept between calls so a step allocates nothing.
    std::string buffer_;
    std::string lookAhead_;
    std::string folded_;
    std::string foldedContext_;
    unsigned wrappedThisCall_ = 0;  // texts whose end the current search has reached
    bool deadEnd_ = false;
    WholePassWindows wholePasses_;
};

}  // namespace quillor
