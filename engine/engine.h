// The generation engine: run control, the letter generator, and the book method
// over the four base texts. One object holds the whole state of the runs; the
// window is reached only through Host.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "basetext.h"
#include "book.h"
#include "deadend.h"
#include "host.h"
#include "maxlength.h"
#include "owntexts.h"
#include "random.h"
#include "texts.h"
#include "words.h"

namespace quillor {

enum TRunState : std::int32_t {
    rsReady = 0,
    rsRunning = 1,
    rsPaused = 2,
    rsRestart = 3,
    rsClosing = 4,
    rsEndedAtPeriod = 5,
};

// How StartGeneration came back. A missing or changed base text ends the run at
// once, where it was found, and the engine is left as it was then; the program
// ends the process with exit code 3 (the window after its error box).
enum class Installation { Intact, TextsNotFound, TextsChanged };

// The message of a broken installation, Windows-1252; null when it is intact.
constexpr const char* InstallationMessage(Installation installation)
{
    switch (installation) {
    case Installation::TextsNotFound: return text::TextsNotFound;
    case Installation::TextsChanged: return text::TextsChanged;
    case Installation::Intact: break;
    }
    return nullptr;
}

struct ControlLook;  // one control's part of a run-control appearance

class Engine {
public:
    explicit Engine(Host& host);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Commands of the window -------------------------------------------
    [[nodiscard]] Installation StartGeneration();  // Button1Click, Start1Click
    void StopContinue();                           // Button2Click, Stop1Click
    bool CloseQuery();                             // FormCloseQuery: true when the window may close
    void PausedDegreeRule();                       // second half of ComboBox1Change
    void FormShow(std::uint32_t seed);             // the engine's part of showing the window

    // Where the base texts are looked for; empty means the current directory.
    void SetTextFolder(std::string folder) { textFolder_ = std::move(folder); }
    const std::string& TextFolder() const { return textFolder_; }

    // The book method over texts the user brought instead of the shipped ones:
    // any number of them, with no checksum, until UseShippedTexts. Takes effect
    // at the next run's start. False, with the reason, when they cannot be held.
    bool UseOwnTexts(const std::vector<OwnText>& texts, std::string& error);
    void UseShippedTexts();
    bool OwnTextsInUse() const { return !ownTexts_.empty(); }
    std::size_t TextCount() const { return texts_.size(); }
    const std::vector<TextNumber>& Texts() const { return texts_; }
    // The shipped text's file name, or the own text's name as the user gave it.
    const std::string& TextName(TextNumber text) const { return textNames_[text.Index()]; }

    // The search reads the texts line by line, as the book method was first
    // written, instead of through the index. Both give the same runs; the line
    // search stays as the reference. Takes effect at the next run's start.
    void SetLineSearch(bool on) { lineSearch_ = on; }
    bool LineSearch() const { return lineSearch_; }

    // --- The state, as the window and the command line read it --------------
    TRunState RunState() const { return runState_; }
    int Order() const { return order_; }
    int CharCount() const { return charCount_; }
    const std::string& Context() const { return context_; }
    bool CapitalizeNext() const { return capitalizeNext_; }
    TextNumber CurText() const { return curText_; }
    TextNumber PrevText() const { return prevText_; }
    const Counters& Passes() const { return passes_; }  // [Index()] for each text
    const Counters& Hits() const { return hits_; }
    const Random& Rng() const { return rng_; }
    const BaseTextReader& BaseFile(TextNumber text) const { return baseFiles_[text.Index()]; }
    // The last search found a character; without this it gave up ("@" is a
    // character like any other in an own text).
    bool SearchFound() const { return found_; }
    // The last run of the book method ended because its context occurs nowhere
    // with a character after it: no search for it could ever end.
    bool EndedAtDeadEnd() const { return deadEnd_; }

private:
    // The engine's tests set its state and run its steps one at a time through
    // this one class (tests/engine/engine_peer.h).
    friend class EngineTestPeer;

    // --- Run control -------------------------------------------------------
    bool BeginRun();  // false when the gauge refused the maximum
    void EndRun();
    void CheckPause();
    int MaxLength() { return ReadMaxLength(host_.MaxLengthText()); }
    void ShowAppearance(std::span<const ControlLook> row);
    void ShowPausedAppearance();
    void ShowResumedAppearance();
    void RestoreAfterRefusal(int previousOrder);

    // --- Letters (degrees 0 and 1) ------------------------------------------
    void GenerateLetters();
    char PickLetter();

    // --- Base texts --------------------------------------------------------
    [[nodiscard]] Installation OpenBaseTexts();
    void CloseBaseTexts();
    void NextBaseText();
    void WrapAtEnd();
    BaseTextReader& Reader(TextNumber text) { return baseFiles_[text.Index()]; }
    std::string TextPath(TextNumber text) const;
    int OpeningSkipRange() const;  // the opening skips 0 to this many lines

    // --- Book method (degrees 2 to 12, and -1) -------------------------------
    char FindNextChar(const std::string& context);
    [[nodiscard]] Installation GenerateFromContext();
    std::string PickSeed();
    // The opening's line: the first long enough one at or after a random line of CurText.
    std::string PickSeedLine(int skipRange, const std::function<bool(const std::string&)>& longEnough);
    // Which texts the current search has read to their end.
    bool RoundCompleted() const { return wrappedCount_ == texts_.size(); }
    void MarkWrapped(TextNumber text);
    void StartRound();
    // Once every text was read to its end in one search: whether the search can
    // no longer end (anyContext: no text has a line left at all).
    bool SearchCannotEnd(const std::string& context, bool anyContext);
    void CountHit();
    char SearchResult(char result);

    // --- Word degrees (Order 13 to 16) ----------------------------------------------
    [[nodiscard]] Installation GenerateFromWords();
    Words PickWordSeed(int wordDegree);
    int WordSkipRange(int wordDegree);
    bool WordFits(const std::string& word, long long length);
    bool DrawWord(std::string& word);  // word degree 1
    // The book method over words: false when it gave up or found nothing.
    bool FindNextWord(const Words& context, std::string& word);
    bool FindWordInBook(const Words& context, std::string& word);
    WordBook& WordIndex();
    bool WordSearchCannotEnd(const Words& context, bool anyContext);
    bool WordContextOccurs(const Words& context, bool caseSensitive);
    bool WordContextOccursInBook(const Words& context, bool caseSensitive);
    bool AnyWordLine();

    // --- The indexed search ---------------------------------------------------
    // Takes the texts of the open readers into memory and searches them through
    // the index from now on, every text at its first line (the readers are left
    // rewound). A run's start does this itself unless the line search is chosen.
    void LoadBook();
    void UseIncomingBook();
    char FindInBook(const std::string& context);
    void WrapInBook();
    void PrepareBook(std::uint32_t n);
    bool ContextOccursInBook(const std::string& context, bool caseSensitive);
    bool BookHasLine() const;

    Host& host_;
    std::string textFolder_;

    // The state of the runs (plain, as the window has always seen it).
    TRunState runState_ = rsReady;
    int order_ = 0;
    int charCount_ = 0;
    std::string context_;
    bool capitalizeNext_ = true;
    TextNumber curText_{1};
    TextNumber prevText_;
    Counters passes_{};
    Counters hits_{};
    Random rng_;
    std::vector<BaseTextReader> baseFiles_;

    // The texts of the runs: the shipped ones unless own texts are given.
    struct OwnTextFile;
    std::vector<OwnTextFile> ownTexts_;
    std::vector<TextNumber> texts_;
    std::vector<std::string> textNames_;
    void SetTextCount(std::size_t count);
    void CloseOwnTexts();

    bool memoEnabled_ = false;  // the text area's state as last set by the run control
    // Search buffers, kept between calls so a step allocates nothing.
    std::string buffer_;
    std::string lookAhead_;
    std::string folded_;
    std::string foldedContext_;
    std::vector<char> wrapped_;  // texts whose end the current search has reached
    std::size_t wrappedCount_ = 0;
    bool found_ = false;
    bool deadEnd_ = false;
    WholePassWindows wholePasses_;

    bool lineSearch_ = false;
    bool bookActive_ = false;  // the run searches book_, not the readers
    Book book_;
    Book incoming_;  // the texts as the latest verification read them
    Book::Finder finder_;
    std::vector<std::uint32_t> bookLine_;  // where each reader would stand: lines read since its rewind
    WordRunState words_;
};

}  // namespace quillor
