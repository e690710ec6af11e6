// The two ways a run searches the texts for its context, one chosen at the run's
// start: line by line through the readers, as the book method was first written
// and kept as the reference, or through the index over the texts in memory. Both
// take the same steps, with the same rotations, passes and hits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "deadend.h"
#include "engine.h"
#include "jump.h"

namespace quillor {

class Engine::Search {
public:
    virtual ~Search() = default;
    // The search of one character; the engine has started the round.
    virtual std::optional<char> Find(const std::string& context) = 0;
    // The dead-end check's questions, over whole passes through the texts.
    virtual bool AnyLine() = 0;
    virtual bool ContextOccurs(const std::string& context, bool caseSensitive, const RotationReach& reach) = 0;
};

class Engine::LineSearch final : public Search {
public:
    explicit LineSearch(Engine& engine) : e_(engine) {}
    std::optional<char> Find(const std::string& context) override;
    bool AnyLine() override { return wholePasses_.AnyLine(e_.baseFiles_); }
    bool ContextOccurs(const std::string& context, bool caseSensitive, const RotationReach& reach) override
    {
        return wholePasses_.ContextOccurs(e_.baseFiles_, context, caseSensitive, reach);
    }

private:
    void OpenAtRandomLine();

    Engine& e_;
    std::string buffer_;
    std::string lookAhead_;
    std::string folded_;
    std::string foldedContext_;  // the search's context, for a comparison that ignores case
    // The texts as the dead-end check last read them, again only when they change.
    WholePassWindows wholePasses_;
};

// It asks the texts it searches as they were when the run began.
class Engine::IndexSearch final : public Search {
public:
    explicit IndexSearch(Engine& engine) : e_(engine) {}
    std::optional<char> Find(const std::string& context) override;
    bool AnyLine() override;
    bool ContextOccurs(const std::string& context, bool caseSensitive, const RotationReach& reach) override;
    // Every text at its first line, and nothing known of the run's contexts.
    void Rewind()
    {
        line_.assign(e_.texts_.size(), 0);
        ends_.clear();
        for (int i = 1; i <= e_.book_.TextCount(); ++i) {
            const BookText& t = e_.book_.Text(i);
            Ends x;
            x.start = t.Start.data();
            x.length = t.Length.data();
            x.before = t.Before.size() == t.RawCount ? t.Before.data() : nullptr;
            x.lines = t.Lines();
            x.rawCount = t.RawCount;
            x.end = t.End;
            x.lastRegular = LastRegularLine(t);
            if (x.lines > 0 && t.Raw[x.lines - 1] + 1 == t.RawCount) x.afterLast = {i, x.lines - 1};
            ends_.push_back(x);
        }
    }

private:
    // A step's first occurrence, its character, and where the next context may stand.
    struct StepMatch {
        bool found = false;
        std::uint32_t p = 0;  // in the step's window
        char c = 0;
        std::uint32_t next = Book::Finder::None;
    };
    // No occurrence stands from `from` to the end of text `text` (0: nothing known).
    struct Clear {
        int text = 0;
        std::uint32_t from = 0;
        bool Covers(const Book& book, const Buffer& b) const
        {
            return b.text == text && text != 0 && book.Text(text).Start[b.line] >= from;
        }
    };
    [[gnu::always_inline]] StepMatch MatchStep(const Buffer& b, const Buffer& l, std::uint32_t n, bool clearB);
    [[gnu::always_inline]] bool WrapAtEnd();
    [[gnu::always_inline]] std::uint32_t AcrossBlank(std::uint32_t bs, std::uint32_t bl, std::uint32_t ls,
                                                     std::uint32_t ll, std::uint32_t n);
    std::uint32_t AcrossBlank(const Buffer& b, const Buffer& l, std::uint32_t n);  // l not empty
    bool NothingIn(int i);
    std::uint32_t FindsNothingFrom(int i, std::uint32_t r, const Buffer& b, std::uint32_t n);
    [[gnu::noinline]] void KnowBlanks(std::uint32_t n);
    bool Inside(std::uint32_t q, std::uint32_t n) const;
    bool InsideWhereLeft(const std::string& context) const;
    Buffer AfterLastStep(int i) const;
    // The case mode a step searches in, its table built.
    bool Prepare(std::uint32_t n);
    std::optional<char> Seek(const std::string& context);  // Find's work

    Engine& e_;
    std::string window_;
    std::string folded_;
    Book::Finder finder_;
    const std::string* searched_ = nullptr;  // the context of the search under way
    std::vector<std::uint32_t> blanks_;  // where its blanks stand, the last first, once blanksKnown_
    bool blanksKnown_ = false;
    std::array<std::uint64_t, 4> follow_{};  // by byte: it follows one of them in the context
    int mode_ = -1;  // the case mode finder_ is set for in the current search; -1 none
    std::uint64_t finderSerial_ = 1;  // counts its set-ups
    // The stream position just behind the last hit's occurrence: the next context
    // stands there unless the period rule changed its character.
    std::uint32_t next_ = Book::Finder::None;
    // A next context of this length, should it stand at next_, has its
    // character behind it in the hit's window; 0 when none has.
    std::uint32_t nextInside_ = 0;
    std::uint32_t searchAt_ = Book::Finder::None;  // next_ and nextInside_ as the search under way found them
    bool atInside_ = false;
    std::vector<std::uint32_t> line_;  // where each reader would stand: lines read since its rewind
    // By text, what the steps at its ends read of it, the book's own tables
    // among them (the book holds them while its texts are those of Rewind).
    struct Ends {
        const std::uint32_t* start = nullptr;   // its lines' Start and Length
        const std::uint32_t* length = nullptr;
        const std::uint32_t* before = nullptr;  // Before, when it has that table
        std::uint32_t lines = 0, rawCount = 0, end = 0;
        long long lastRegular = -1;  // LastRegularLine
        Buffer afterLast;            // AfterLastStep
        std::uint64_t nothingIn = 0; // NothingIn for set-up (value >> 1), as its last bit
        std::uint32_t FirstAtOrAfter(const BookText& t, std::uint32_t r) const
        {
            return before ? (r < rawCount ? before[r] : lines) : t.FirstAtOrAfter(r);
        }
    };
    std::vector<Ends> ends_;
    // The answers of this run's dead-end checks at the texts' ends, by context,
    // case mode and rotation reach.
    std::unordered_map<std::string, bool> endsOccur_;
};

// The hit is counted where the search found it, with where the occurrence stood.
inline void Engine::CountHit(const Origin& origin)
{
    hitOrigin_ = origin;
    hitOrigin_.linesRead = linesRead_;
    ++hits_[curText_.Index()];
    host_.ShowHit(hits_, curText_.Index());
}

}  // namespace quillor
