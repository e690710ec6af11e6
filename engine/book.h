// The base texts held in memory for the indexed search, and the index itself:
// for a context, the positions of all its occurrences in ascending order, so
// the next one behind a reader position is one binary search away.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "basetext.h"

namespace quillor {

// Calls body for each position, with a turn between pieces of them: a table is
// built in pieces of some 0.1 ms each, as the window reads its clock only at
// every 32nd turn asked for.
template <class Body>
void ForEachInPieces(const std::vector<std::uint32_t>& positions, const std::function<void()>& turn, Body body)
{
    constexpr std::size_t Piece = 1u << 14;
    for (std::size_t from = 0; from < positions.size(); from += Piece) {
        const std::size_t to = std::min(positions.size(), from + Piece);
        for (std::size_t i = from; i < to; ++i) body(positions[i]);
        if (turn) turn();
    }
}

// One text as its reader returns it. Its non-empty lines stand in the book's
// stream joined by single spaces, exactly as the search window joins a line to
// the start of the next one.
struct BookText {
    std::uint32_t Begin = 0;  // its part of the stream: [Begin, End)
    std::uint32_t End = 0;
    std::vector<std::uint32_t> Start;   // per non-empty line: where it begins in the stream
    std::vector<std::uint32_t> Length;  // per non-empty line
    std::vector<std::uint32_t> Raw;     // per non-empty line: its number among all lines
    std::uint32_t RawCount = 0;         // lines the reader returns before its end
    // Lookups without a search, filled as lines are added (empty in a text
    // made otherwise, which searches instead): per raw line, the non-empty
    // lines before it; per block of BlockBytes positions from Begin, the line
    // holding its first position.
    std::vector<std::uint32_t> Before;
    std::vector<std::uint32_t> BlockLine;
    static constexpr std::uint32_t BlockBits = 6;

    std::uint32_t Lines() const { return static_cast<std::uint32_t>(Start.size()); }
    // How many lines an own text's opening may skip at most, drawn from 0 to
    // this: the number among all lines of the last one longer than `length`
    // characters (an empty line is longer than -1), so that one always
    // follows; 0 when there is none.
    std::uint32_t LastLineLongerThan(long long length) const;
    // The first non-empty line at or behind raw line r; Lines() when there is none.
    std::uint32_t FirstAtOrAfter(std::uint32_t r) const
    {
        if (Before.size() != RawCount) return SearchFirstAtOrAfter(r);
        return r < RawCount ? Before[r] : Lines();
    }
    // The line whose characters or following blank hold position q (Start[0] <= q < End).
    std::uint32_t LineAt(std::uint32_t q) const
    {
        if (BlockLine.empty()) return SearchLineAt(q);
        std::uint32_t k = BlockLine[(q - Begin) >> BlockBits];
        while (k + 1 < Lines() && Start[k + 1] <= q) ++k;
        return k;
    }
    // Lines in order as the reader returns them: a non-empty one at `start` in the stream, or an empty one.
    void AddLine(std::uint32_t start, std::uint32_t length);
    void AddEmptyLine();
    bool operator==(const BookText&) const = default;

private:
    std::uint32_t SearchFirstAtOrAfter(std::uint32_t r) const;
    std::uint32_t SearchLineAt(std::uint32_t q) const;
};

// Sorted positions of every context of one length in one case mode. The
// positions of contexts that share their first two bytes (in a large group,
// three) form a unit; in a large table the units are ordered by helper threads
// while the run goes on, and a lookup orders the unit it needs itself unless a
// helper is at it: the table costs its four bytes per position and no sort
// buffer, and a run's first character waits for no more than it needs.
class ContextTable {
public:
    // Tables up to this many positions are ordered whole when they are built
    // (the shipped texts' in some 20 ms, 16 times those in some 0.1 s); larger
    // ones group by group.
    static constexpr std::size_t OrderedAtOnce = std::size_t{1} << 24;
    static unsigned DefaultHelpers();
    // Threads that count and write the positions of a table larger than
    // this, or than orderedAtOnce, and order a table ordered whole.
    static constexpr unsigned MaxBuildParts = 6;
    static constexpr std::size_t InPartsAbove = std::size_t{1} << 20;
    // Contexts compare with a to z folded unless caseSensitive; turn, when
    // given, is called every few milliseconds of the build.
    ContextTable(const std::string& stream, const std::vector<BookText>& texts, std::uint32_t n, bool caseSensitive,
                 const std::function<void()>& turn = {}, std::size_t orderedAtOnce = OrderedAtOnce,
                 unsigned helpers = DefaultHelpers());
    ~ContextTable();
    ContextTable(const ContextTable&) = delete;
    ContextTable& operator=(const ContextTable&) = delete;
    // The occurrences of key (n bytes, folded when case is ignored), ascending.
    std::pair<const std::uint32_t*, const std::uint32_t*> Find(const char* key) const;
    // Every position, ordered by the context there and then by position.
    std::span<const std::uint32_t> Positions() const;
    // The occurrences of the context at stream position `at`, found from where
    // `at` stands among them (its rank, made at the first call) instead of by
    // a search; none when the table keeps no rank or `at` has no context here.
    std::pair<const std::uint32_t*, const std::uint32_t*> GroupAt(std::uint32_t at) const;
    // The rank costs four bytes a position: kept only for texts this small,
    // and given up first when tables are over their budget.
    static constexpr std::size_t RankUpTo = std::size_t{1} << 21;
    void PrefetchRank(std::uint32_t at) const
    {
        if (at < rank_.size()) __builtin_prefetch(rank_.data() + at);
    }
    void DropRank() const
    {
        std::vector<std::uint32_t>().swap(rank_);
        std::vector<std::uint64_t>().swap(starts_);
    }
    std::size_t Bytes() const;

private:
    enum : std::uint8_t { Waiting, Ordering, Ordered };
    static constexpr std::uint32_t None = 0xFFFFFFFFu;
    // A group larger than this is also split by its third byte.
    static constexpr std::uint32_t SplitAbove = 1u << 15;
    // A large unit keeps the first eight bytes of the context at every
    // SampleEvery-th position, beyond those its positions share.
    static constexpr std::size_t SampleEvery = 64;
    struct Unit {
        std::uint32_t first, last;  // offsets into pos_
        std::uint32_t k;            // the bytes its positions share
    };
    Unit UnitRange(std::uint32_t u) const;
    std::pair<const std::uint32_t*, const std::uint32_t*> Search(const char* key) const;
    // The range found for a key (of up to 16 bytes), in a slot by its hash.
    struct Remembered {
        std::uint64_t key[2];
        std::uint32_t first, last;  // offsets into pos_; first None when empty
    };
    static constexpr int RememberBits = 16;
    void StartHelpers(unsigned helpers, std::size_t units);
    // Returns once unit u is ordered.
    void OrderUnit(std::uint32_t u) const;
    std::size_t OrderWork(std::size_t w) const;

    const std::string& stream_;  // as read
    std::uint32_t n_;
    bool fold_;
    std::unique_ptr<std::uint32_t[]> pos_;  // a unit's part is changed only while it is Ordering
    std::size_t size_ = 0;
    std::vector<std::uint32_t> bucket_;  // offsets into pos_ by the first two bytes
    // When n > 2: per group, its number among the split ones or None, and per
    // split group 257 offsets by the third byte, written when it is split.
    std::vector<std::uint32_t> third_;
    mutable std::vector<std::uint32_t> thirdStart_;
    // Per unit, when n > 2: Waiting, Ordering (by one thread), Ordered.
    std::unique_ptr<std::atomic<std::uint8_t>[]> state_;
    std::unique_ptr<std::uint64_t[]> samples_;  // by position in pos_ / SampleEvery, written when its unit is ordered
    std::vector<std::uint32_t> work_;  // the units for the helpers, largest first
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> helpers_;
    mutable std::vector<Remembered> remembered_;  // tables without a rank only; lookups come from one thread
    mutable std::vector<std::uint32_t> rank_;  // by stream position: its index in pos_
    mutable std::vector<std::uint64_t> starts_;  // a bit per index in pos_ (and one past): a context begins there
};

class Book {
public:
    // Collects the lines of text i (from 1, after BeginText(i)) as its reader hands them out.
    class Collector : public LineSink {
    public:
        Collector(Book& book, int i) : book_(book), text_(book.texts_[i - 1]) {}
        void Line(std::string_view line) override;

    private:
        Book& book_;
        BookText& text_;
    };

    void Clear();
    // Bytes in memory that a reader reads as a text (BaseTextReader::OpenMemory).
    struct HeldText {
        std::string_view bytes;
        // The lengths of the lines as the reader hands them out, when known:
        // each is followed by CR LF in the bytes, but a piece of a longer line
        // and the last line, which may end the bytes without one. Where they
        // do not make the bytes so, the bytes are read as the reader reads them.
        const std::vector<std::uint32_t>* pieces = nullptr;
    };
    // Takes these as texts 1 to n in place of any before, as BeginText and a
    // Collector for each would, several texts at a time; `read(i)`, when given,
    // is called once text i's bytes are read no more, on the thread that read them.
    void TakeHeldTexts(const std::vector<HeldText>& texts, const std::function<void(std::size_t)>& read = {});
    // Marks the start of text i; texts are collected in order from 1, as many as there are.
    void BeginText(int i);
    int TextCount() const { return static_cast<int>(texts_.size()); }
    const BookText& Text(int i) const { return texts_[i - 1]; }
    // The texts as read; a search that ignores case folds a to z as it compares (SameAsCompared).
    const std::string& Stream() const { return stream_; }
    bool SameTexts(const Book& other) const { return stream_ == other.stream_ && texts_ == other.texts_; }
    // Takes other's texts; the index is dropped, as it no longer fits.
    void TakeTexts(Book&& other);

    // Where one context occurs, for one search in one case mode.
    class Finder {
    public:
        static constexpr std::uint32_t None = 0xFFFFFFFFu;
        // `at`, when not None, is where the context may stand in the texts (as
        // read, not folded): the previous hit's context moved on by one. When it
        // does, its occurrences come from there without a search.
        void Reset(Book& book, const std::string& context, bool caseSensitive, std::uint32_t at = None);
        // The first occurrence at or after x that ends by limit; None when there is none.
        std::uint32_t Next(std::uint32_t x, std::uint32_t limit)
        {
            // A context that occurs once occurs where it was told to stand: nothing to read.
            if (looked_ && at_ != None && end_ - first_ == 1 && key_.size() > ScanUpTo)
                return at_ >= x && at_ + key_.size() <= limit ? at_ : None;
            return Search(x, limit);
        }
        bool CaseSensitive() const { return caseSensitive_; }
        const std::string& Key() const { return key_; }
        const char* Text() const { return stream_; }  // as read: compare with SameAsCompared
        // The next search's lookup of the context at `at` begins now, so that
        // its one read from memory is under way while the character is shown.
        void Foresee(std::uint32_t at) const
        {
            if (looked_) table_->PrefetchRank(at);
        }
        // Every occurrence, ascending.
        std::pair<const std::uint32_t*, const std::uint32_t*> Occurrences()
        {
            if (key_.empty()) return {nullptr, nullptr};
            if (!looked_) Look();
            return {first_, end_};
        }

    private:
        // A short context that occurs on average at least once in this many
        // bytes is looked for in the text itself this far before the index is
        // asked: reading on through the text sixteen bytes at a time costs less
        // than the reads of the index, which mostly miss the cache. A rarer or
        // longer one is rarely that close, and the scan would only add to the
        // lookup (measured with 64 to 2048 bytes).
        static constexpr std::uint32_t ScanBytes = 512;
        static constexpr std::uint32_t ScanUpTo = 4;  // context length

        std::uint32_t Search(std::uint32_t x, std::uint32_t limit);
        void Look();  // the index asked for the occurrences

        Book* book_ = nullptr;
        const char* stream_ = nullptr;
        std::size_t size_ = 0;  // of the stream
        std::string key_;  // the context, folded when case is ignored
        bool caseSensitive_ = true;
        std::uint32_t at_ = None;
        bool looked_ = false;  // the index asked: [first_, end_) holds its occurrences
        const std::uint32_t* first_ = nullptr;
        const std::uint32_t* end_ = nullptr;
        const ContextTable* table_ = nullptr;  // the one asked, while looked_
    };
    // Builds the table for contexts of length n > 0 unless it is there, calling
    // turn every few milliseconds meanwhile; a lookup builds a missing one itself.
    void Prepare(std::uint32_t n, bool caseSensitive, const std::function<void()>& turn = {})
    {
        Table(n, caseSensitive, turn);
    }
    bool HasTable(std::uint32_t n, bool caseSensitive) const;
    // Index tables kept for later runs: enough for every degree in both case
    // modes over the shipped texts. The table a run uses stays while it runs,
    // however large; KeepTableBudget, at the run's end, drops it too when it
    // is over.
    static constexpr std::size_t TableBudget = 56u << 20;
    void KeepTableBudget() { DropTablesOverBudget(0); }
    // The table of contexts of length n > 0 in one case mode, built unless it is there;
    // valid until the next table is asked for.
    const ContextTable& Index(std::uint32_t n, bool caseSensitive) { return Table(n, caseSensitive); }
    // Memory held: texts, line tables and every index table built so far.
    std::size_t Bytes() const;
    std::size_t TableBytes() const;

private:
    const ContextTable& Table(std::uint32_t n, bool caseSensitive, const std::function<void()>& turn = {});
    // The least recently used tables go until the rest fit the budget, the
    // `spared` most recent ones aside.
    void DropTablesOverBudget(std::size_t spared);

    std::string stream_;
    std::vector<BookText> texts_;

    struct Entry {
        std::uint32_t n;
        bool caseSensitive;
        std::unique_ptr<ContextTable> table;
    };
    std::list<Entry> tables_;  // most recently used first
};

}  // namespace quillor
