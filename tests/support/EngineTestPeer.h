// The engine's insides, for its tests and the benchmarks that time one step:
// its state, to set a case up or to look at it, and its steps, to run one at a
// time. The engine befriends this one class; the hosts read it through its
// accessors.
#pragma once

#include <optional>
#include <string>

#include "engine.h"

namespace quillor {

class EngineTestPeer {
public:
    explicit EngineTestPeer(Engine& engine) : e_(engine) {}

    TRunState& RunState() { return e_.runState_; }
    int& Order() { return e_.order_; }
    int& CharCount() { return e_.charCount_; }
    std::string& Context() { return e_.context_; }
    bool& CapitalizeNext() { return e_.capitalizeNext_; }
    TextNumber& CurText() { return e_.curText_; }
    TextNumber& PrevText() { return e_.prevText_; }
    Counters& Passes() { return e_.passes_; }
    Counters& Hits() { return e_.hits_; }
    Random& Rng() { return e_.rng_; }
    BaseTextReader& BaseFile(TextNumber text) { return e_.Reader(text); }
    BaseTextReader& BaseFile(int number) { return e_.Reader(TextNumber(number)); }
    std::size_t TextCount() const { return e_.texts_.size(); }

    // A step run on its own begins, as a run does, with the options as the host holds them.
    bool BeginRun() { return e_.BeginRun(); }
    void EndRun() { e_.EndRun(); }
    void CheckPause() { e_.CheckPause(); }
    int MaxLength() { return Read().MaxLength(); }
    void GenerateLetters() { Read().GenerateLetters(); }
    char PickLetter() { return e_.PickLetter(); }
    Installation OpenBaseTexts() { return e_.OpenBaseTexts(); }
    void CloseBaseTexts() { e_.CloseBaseTexts(); }
    void NextBaseText() { e_.NextBaseText(); }
    void WrapAtEnd() { e_.WrapAtEnd(); }
    std::optional<char> FindNextChar(const std::string& context) { return Read().FindNextChar(context); }
    Installation GenerateFromContext() { return Read().GenerateFromContext(); }
    std::string PickSeed() { return e_.PickSeed(); }
    std::optional<std::string> FindNextWord(const Words& context) { return Read().FindNextWord(context); }
    void LoadBook() { e_.LoadBook(); }
    Book& TheBook() { return e_.book_; }
    bool HitIsForced(const std::string& context, bool caseSensitive)
    {
        Engine::CirclePlace place;
        return e_.HitIsForced(context, caseSensitive, place);
    }
    bool KnownForced(const std::string& context, bool caseSensitive) { return e_.KnownForced(context, caseSensitive); }
    WordBook& Words() { return e_.WordIndex(); }

private:
    Engine& Read()
    {
        e_.ReadRunOptions();
        return e_;
    }

    Engine& e_;
};

inline EngineTestPeer Peer(Engine& engine) { return EngineTestPeer(engine); }

}  // namespace quillor
