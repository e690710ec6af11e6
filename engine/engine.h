// The generation engine: run control, the letter generator, and the book method
// over the four base texts. One object holds the whole state of the runs; the
// window is reached only through Host.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "basetext.h"
#include "book.h"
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
    // The search reads the texts line by line, as the book method was first
    // written, instead of through the index. Both give the same runs; the line
    // search stays as the reference. Takes effect at the next OpenBaseTexts.
    void SetLineSearch(bool on) { lineSearch_ = on; }
    bool LineSearch() const { return lineSearch_; }
    // Takes the texts of the open readers into memory and searches them through
    // the index from now on, every text at its first line (the readers are left
    // rewound). OpenBaseTexts does this itself unless the line search is chosen.
    void LoadBook();
    Book& TheBook() { return book_; }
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
    // Once every text was read to its end in one search: whether the search can
    // no longer end (anyContext: no text has a line left at all).
    bool SearchCannotEnd(const std::string& context, bool anyContext);
    void UseIncomingBook();
    char FindInBook(const std::string& context);
    void WrapInBook();
    void PrepareBook(std::uint32_t n);
    bool ContextOccursInBook(const std::string& context, bool caseSensitive);
    bool BookHasLine() const;

    Host& host_;
    std::string textFolder_;
    bool RoundCompleted() const { return wrappedThisCall_ == (1u << BaseFiles.size()) - 1; }

    bool memoEnabled_ = false;  // the text area's state as last set by the run control
    // Search buffers, kept between calls so a step allocates nothing.
    std::string buffer_;
    std::string lookAhead_;
    std::string folded_;
    std::string foldedContext_;

    bool lineSearch_ = false;
    bool bookActive_ = false;  // the run searches book_, not the readers
    Book book_;
    Book incoming_;  // the texts as the latest verification read them
    Book::Finder finder_;
    std::array<std::uint32_t, 4> bookLine_{};  // where each reader would stand: lines read since its rewind
    unsigned wrappedThisCall_ = 0;  // texts whose end the current search has reached
    bool deadEnd_ = false;
    WholePassWindows wholePasses_;
};

}  // namespace quillor
