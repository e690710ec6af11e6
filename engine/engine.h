// The generation engine: run control, the letter generator, and the book method
// over the base texts or the user's own. One object holds the whole state of the runs; the
// window is reached only through Host.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "basetext.h"
#include "book.h"
#include "degrees.h"
#include "entropy.h"
#include "hitrow.h"
#include "host.h"
#include "maxlength.h"
#include "origin.h"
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
    // at the next run's start. Each is as ConvertOwnText made it, its Measure
    // included. False, with the reason, when they are OwnTextsMaxTotal bytes or
    // more in all.
    bool UseOwnTexts(std::vector<OwnText> texts, std::string& error);
    void UseShippedTexts();
    bool OwnTextsInUse() const { return !ownTexts_.empty(); }
    // The own texts in use as the engine holds them, for another engine to take
    // the very same (UseOwnTexts); empty with the shipped texts.
    std::vector<OwnText> HeldOwnTexts() const;
    // The first text in use that cannot serve a run of this degree (none has a
    // line longer than it); none when all can, as the shipped texts always do.
    std::optional<TextNumber> TooSmallFor(int order) const;
    const std::vector<TextNumber>& Texts() const { return texts_; }
    // The shipped text's file name, or the own text's name as the user gave it.
    const std::string& TextName(TextNumber text) const { return textNames_[text.Index()]; }

    // The search reads the texts line by line, as the book method was first
    // written, instead of through the index. Both give the same runs; the line
    // search stays as the reference. Takes effect at the next run's start.
    void SetLineSearch(bool on) { lineSearchChosen_ = on; }

    // Where each character of the run's text came from, in the order of the
    // text: kept for the whole run and after it, until the next run begins or
    // other texts are chosen. A host that writes the text away and keeps
    // nothing (quillor-gen) turns the keeping off.
    const std::vector<Origin>& Origins() const { return origins_; }
    void SetKeepOrigins(bool on) { keepOrigins_ = on; }
    // One line of a text in use (from 1, as the reader counts), read afresh; empty
    // when it has no such line.
    std::string ReadTextLine(TextNumber text, std::uint32_t line) const;

    // The information per character, F0 to F12, of the texts in use as a run
    // would search them in this case mode; the texts are read and verified as at
    // a run's start, and a run held in a pause is left as it is.
    [[nodiscard]] Installation MeasureInformation(bool caseSensitive, std::vector<EntropyRow>& rows);

    // --- The state, as the window and the command line read it --------------
    TRunState RunState() const { return runState_; }
    int Order() const { return order_; }
    int CharCount() const { return charCount_; }
    const std::string& Context() const { return context_; }
    // The generator's seed as it stands: read when a run begins, it is that run's
    // seed, from which quillor-gen --seed makes the same text (the page's link).
    std::uint32_t Seed() const { return rng_.Seed(); }
    // The last run of the book method ended because its context occurs nowhere
    // with a character after it: no search for it could ever end.
    bool EndedAtDeadEnd() const { return deadEnd_; }
    // The last run ended because it could only repeat itself from there on: its
    // context stands in one line of one text, and so did every one since it was
    // last the context. The place, and the message that names it (Windows-1252).
    struct CirclePlace {
        std::string Context;
        TextNumber Text;
        std::uint32_t Line = 0;  // from 1, among all lines of the text
    };
    const std::optional<CirclePlace>& EndedInCircle() const { return circle_; }
    std::string CircleMessage() const;

private:
    // The engine's tests set its state and run its steps one at a time through
    // this one class (tests/support/EngineTestPeer.h).
    friend class EngineTestPeer;

    // --- Run control -------------------------------------------------------
    bool BeginRun();  // false when the gauge refused the maximum
    void EndRun();
    void CheckPause();
    // An event turn, and the run options read again when it handled events (the
    // only time they can change); the pause wait the same. Every turn of a run
    // goes through these, so the options seen are always the window's.
    void Turn()
    {
        if (host_.TurnMayHaveWork() && host_.ProcessEvents()) ReadRunOptions();
    }
    void WaitTurn();
    void ReadRunOptions();
    int MaxLength() const { return options_.maxLength; }
    bool CaseSensitive() const { return options_.caseSensitive; }
    bool EndWithPoint() const { return options_.endWithPoint; }
    void ShowAppearance(std::span<const ControlLook> row);
    void ShowPausedAppearance();
    void ShowResumedAppearance();
    void RestoreAfterRefusal(int previousOrder);

    // --- Letters (degrees 0 and 1) ------------------------------------------
    void GenerateLetters();
    char PickLetter();

    // --- Base texts --------------------------------------------------------
    [[nodiscard]] Installation OpenBaseTexts();
    // Opens and verifies one text in reader, taking its lines into `into` when given.
    Installation VerifyText(BaseTextReader& reader, TextNumber text, Book* into) const;
    void CloseBaseTexts();
    void NextBaseText();
    // Fewer than four texts leave the rotation little or no choice, so each
    // search opens its text at a line drawn at random instead of reading on
    // where the last visit stopped, and a text it rotates to at an end is read
    // from its first line, so every join of two texts is one a later search can
    // meet again. Four or more keep the shipped texts' way.
    bool SearchOpensAtRandomLine() const { return texts_.size() < 4; }
    void WrapAtEnd();
    bool WrapInMemory(std::vector<std::uint32_t>& line);  // the same for a search of the texts in memory; true when it wrapped
    void WrapEnded(std::vector<std::uint32_t>& line);     // WrapInMemory once the current text's reader is at its end
    BaseTextReader& Reader(TextNumber text) { return baseFiles_[text.Index()]; }
    bool OpenText(BaseTextReader& reader, TextNumber text) const;
    bool RunGoesOn() const { return runState_ == rsRunning || runState_ == rsPaused; }
    int OpeningSkipRange() const;  // the opening skips 0 to this many lines

    // --- Book method (degrees 2 to 12, and -1) -------------------------------
    // The character after the context's next occurrence; none when the run was
    // stopped meanwhile or the search can no longer end.
    std::optional<char> FindNextChar(const std::string& context);
    [[nodiscard]] Installation GenerateFromContext();
    std::string PickSeed(Origin* where = nullptr);  // where: the opening's place
    // The opening's line: the first long enough one at or after a random line of CurText.
    std::string PickSeedLine(int skipRange, const std::function<bool(const std::string&)>& longEnough,
                             Origin* where = nullptr);
    // Which texts the current search has read to their end.
    bool RoundCompleted() const { return wrappedCount_ == texts_.size(); }
    void MarkWrapped(TextNumber text)
    {
        if (wrapped_[text.Index()] == round_) return;
        wrapped_[text.Index()] = round_;
        ++wrappedCount_;
    }
    void StartRound();
    // Once every text was read to its end in one search, the search asks whether
    // it can still end: whether no text has a line left at all, whatever the
    // context, and whether the context occurs nowhere with a character after it.
    bool NoLineLeft();
    bool ContextOccursNowhere(const std::string& context);
    void CountHit(const Origin& origin);
    WindowLine ReadCounted(TextNumber text, std::string& line);  // a reader's next line, counted
    std::optional<char> SearchResult(char result);

    // --- Word degrees (Order 13 to 16; the searches in wordsearch.h) ---------------
    class WordSearch;
    class WordLineSearch;
    class WordIndexSearch;
    [[nodiscard]] Installation GenerateFromWords();
    Words PickWordSeed(int wordDegree);
    int WordSkipRange(int wordDegree);
    bool WordFits(const std::string& word, long long length);
    std::optional<std::string> DrawWord();  // word degree 1
    // The word after the context's next occurrence; none as for FindNextChar.
    std::optional<std::string> FindNextWord(const Words& context);
    // Once every text was read to its end in one search: whether no text has a
    // line with words left (context null), or the context occurs nowhere with a
    // word after it.
    bool WordSearchCannotEnd(const Words* context);
    WordBook& WordIndex();  // the texts in memory, in words

    // --- The search of a run (search.h) ---------------------------------------
    class Search;
    class LineSearch;
    class IndexSearch;
    // Takes the texts of the open readers into memory and searches them through
    // the index from now on, every text at its first line (the readers are left
    // rewound). A run's start does this itself unless the line search is chosen.
    void LoadBook();
    void UseIncomingBook();
    void TakeIncomingBook();  // book_ holds the verified texts, its tables kept while they are the same
    void TakeTexts(Book&& texts);

    Host& host_;
    std::string textFolder_;
    struct OptionsRead {
        int maxLength = 0;
        bool caseSensitive = true;
        bool endWithPoint = false;
    } options_;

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
    // Per text, the round in which the search last read it to its end: a new
    // round begins without clearing them.
    std::vector<std::uint64_t> wrapped_;
    std::uint64_t round_ = 1;
    std::size_t wrappedCount_ = 0;
    // The circle check: the contexts of the hits since the last one known to
    // leave a choice, in the case mode they were found in.
    bool HitIsForced(const std::string& context, bool caseSensitive, CirclePlace& place);
    bool KnownForced(std::string_view context, bool caseSensitive);  // HitIsForced, its answers kept
    bool HitClosesCircle(const std::string& context);
    void ForgetForcedHits();
    void ForgetLineStarts();  // the texts changed
    void PrepareLineStarts(bool caseSensitive);
    bool JoinCanMake(const std::string& key, bool caseSensitive);
    HitRow hitRow_;
    ForcedAnswers forcedAnswers_[2];  // by case mode
    bool forcedCaseSensitive_ = true;
    std::optional<CirclePlace> circle_;
    struct LineStart {
        std::uint32_t at;      // in the stream of its case mode
        std::uint32_t length;  // its first characters, at most MaxDegree
    };
    std::vector<LineStart> lineStarts_[2];  // by case mode: each line's first characters, sorted
    Book::Finder circleFinder_;
    bool deadEnd_ = false;
    std::uint32_t linesRead_ = 0;  // by the current search
    Origin hitOrigin_;              // of the current search's hit
    bool keepOrigins_ = true;
    std::vector<Origin> origins_;   // one for each character of the run's text

    bool lineSearchChosen_ = false;
    Book book_;
    Book incoming_;  // the texts as the latest verification read them
    // Both searches keep their buffers between calls, so a step allocates nothing.
    std::unique_ptr<LineSearch> lineSearch_;
    std::unique_ptr<IndexSearch> indexSearch_;
    Search* search_;  // the run's, chosen at its start
    // A run of a word degree searches the same way as search_ does, by words.
    WordRunState words_;
    std::unique_ptr<WordLineSearch> wordLineSearch_;
    std::unique_ptr<WordIndexSearch> wordIndexSearch_;
};

}  // namespace quillor
