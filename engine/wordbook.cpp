#include <algorithm>
#include <array>
#include <bit>

#include "letters.h"
#include "words.h"

namespace quillor {

namespace {

// Index tables kept for later runs, beyond the one in use.
constexpr std::size_t TableBudget = 56u << 20;

// A context is looked for in the next few words of the text itself before the
// index is asked: in running text it mostly stands that close.
constexpr std::uint32_t ScanWords = 24;

constexpr bool IsBlank(char c) { return c == ' '; }

std::string Folded(std::string_view word)
{
    std::string folded(word);
    for (char& c : folded) c = UpperAscii(c);
    return folded;
}

// Calls f for each word of line, as a view into it.
template <class F>
void ForEachWord(std::string_view line, F f)
{
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) f(line.substr(start, i - start));
    }
}

bool SameNumbers(const std::uint32_t* a, const std::uint32_t* b, std::size_t m)
{
    return std::equal(a, a + m, b);
}

// The tables that answer which line a position or a reader stands in, as a
// text taken in line by line has them; here the lines are made otherwise.
// The lines of words follow each other in the stream without a gap.
void AddLineTables(BookText& t)
{
    t.Before.resize(t.RawCount);
    std::uint32_t k = 0;
    for (std::uint32_t r = 0; r < t.RawCount; ++r) {
        while (k < t.Lines() && t.Raw[k] < r) ++k;
        t.Before[r] = k;
    }
    t.BlockLine.clear();
    for (k = 0; k < t.Lines(); ++k)
        while (t.Begin + (static_cast<std::uint32_t>(t.BlockLine.size()) << BookText::BlockBits) <
               t.Start[k] + t.Length[k])
            t.BlockLine.push_back(k);
}

}  // namespace

void SplitWords(std::string_view line, Words& out)
{
    out.clear();
    ForEachWord(line, [&](std::string_view w) { out.emplace_back(w); });
}

void ReadWordLine(BaseTextReader& reader, std::size_t m, Words& out, std::string& scratch)
{
    out.clear();
    while (out.size() < m + 1 && !reader.AtEnd()) {
        reader.ReadLine(scratch);
        ForEachWord(scratch, [&](std::string_view w) { out.emplace_back(w); });
    }
}

std::size_t CountWords(std::string_view line)
{
    std::size_t count = 0;
    ForEachWord(line, [&](std::string_view) { ++count; });
    return count;
}

std::string JoinWords(const Words& words, std::size_t from, std::size_t count)
{
    std::string s;
    const std::size_t to = count == std::string::npos ? words.size() : std::min(words.size(), from + count);
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) s += ' ';
        s += words[i];
    }
    return s;
}

bool SameWord(std::string_view a, std::string_view b, bool caseSensitive)
{
    if (caseSensitive) return a == b;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
    return true;
}

std::size_t MatchWords(const Words& window, const Words& context, bool caseSensitive)
{
    const std::size_t m = context.size();
    if (m == 0 || window.size() <= m) return std::string::npos;
    for (std::size_t p = 0; p + m <= window.size(); ++p) {
        std::size_t k = 0;
        while (k < m && SameWord(window[p + k], context[k], caseSensitive)) ++k;
        // Only the first occurrence counts: with no word after it, there is no match.
        if (k == m) return p + m < window.size() ? p : std::string::npos;
    }
    return std::string::npos;
}

// --- The index ---------------------------------------------------------------------------

// Positions ordered by the m word numbers at them, then by position, with the
// start of each first word's range kept for the lookup. Built without a second
// buffer: a count by the first word and one pass write each position to its
// range in the order of the texts, and each range is then ordered by the words
// after the first, through a scratch of at most ScratchItems.
class WordBook::Positions {
public:
    Positions(const std::vector<std::uint32_t>& stream, const std::vector<BookText>& texts, std::uint32_t m,
              std::uint32_t numbers, const std::function<void()>& turn)
        : stream_(stream), m_(m)
    {
        const std::uint32_t* s = stream.data();
        // Calls body for every position with m words behind it, with turns between pieces.
        const auto everyPosition = [&](auto&& body) {
            for (const BookText& t : texts) {
                if (t.End - t.Begin < m) continue;
                const std::uint32_t last = t.End - m;
                for (std::uint32_t from = t.Begin; from <= last; from += Piece) {
                    const std::uint32_t to = std::min<std::uint32_t>(last, from + Piece - 1);
                    for (std::uint32_t p = from; p <= to; ++p) body(p);
                    if (turn) turn();
                }
            }
        };
        bucket_.assign(static_cast<std::size_t>(numbers) + 1, 0);
        everyPosition([&](std::uint32_t p) { ++bucket_[s[p] + 1]; });
        for (std::size_t b = 0; b + 1 < bucket_.size(); ++b) bucket_[b + 1] += bucket_[b];
        pos_.resize(bucket_.back());
        {
            std::vector<std::uint32_t> next(bucket_.begin(), bucket_.end() - 1);
            everyPosition([&](std::uint32_t p) { pos_[next[s[p]]++] = p; });
        }
        if (m > 1) OrderRanges(turn);
    }

    std::pair<const std::uint32_t*, const std::uint32_t*> Find(const std::uint32_t* key) const
    {
        if (pos_.empty() || key[0] + 1 >= bucket_.size()) return {nullptr, nullptr};
        const std::uint32_t* lo = pos_.data() + bucket_[key[0]];
        const std::uint32_t* hi = pos_.data() + bucket_[key[0] + 1];
        if (m_ > 1) {
            const std::uint32_t* s = stream_.data() + 1;
            const std::uint32_t* rest = key + 1;
            const std::size_t n = m_ - 1;
            const auto less = [n](const std::uint32_t* a, const std::uint32_t* b) {
                return std::lexicographical_compare(a, a + n, b, b + n);
            };
            lo = std::lower_bound(lo, hi, rest, [&](std::uint32_t p, const std::uint32_t* r) { return less(s + p, r); });
            hi = std::upper_bound(lo, hi, rest, [&](const std::uint32_t* r, std::uint32_t p) { return less(r, s + p); });
        }
        return {lo, hi};
    }

    std::size_t Bytes() const { return (pos_.capacity() + bucket_.capacity()) * sizeof(std::uint32_t); }

private:
    static constexpr std::size_t Piece = 1u << 14;
    static constexpr std::size_t ScratchItems = 1u << 20;
    static constexpr std::size_t RadixFrom = 1u << 8;

    // Each first word's range, ascending by position, by the words after it,
    // as the high half of a key whose low half is the position, fetched once
    // into the scratch: all at once when their numbers fit in 32 bits together,
    // else word by word; a range larger than the scratch is compared in the stream.
    void OrderRanges(const std::function<void()>& turn)
    {
        const std::uint32_t* s = stream_.data();
        const std::uint32_t m = m_;
        const int wordBits = std::max(1, static_cast<int>(std::bit_width(std::max<std::size_t>(bucket_.size(), 2) - 2)));
        const bool together = (m - 1) * wordBits <= 32;
        std::vector<std::uint64_t> scratch, other;
        // Orders [from, to), ascending, by the words [k, last] of each position,
        // which are all that the positions do not share: a short range by its
        // keys, a long one by a stable radix sort on the bytes of its words.
        const auto order = [&](std::uint32_t* from, std::uint32_t* to, std::uint32_t k, std::uint32_t last) {
            const auto size = static_cast<std::size_t>(to - from);
            scratch.resize(size);
            if (k == last) {
                for (std::size_t i = 0; i < size; ++i) scratch[i] = std::uint64_t{s[from[i] + k]} << 32 | from[i];
            } else {
                for (std::size_t i = 0; i < size; ++i) {
                    std::uint64_t words = 0;
                    for (std::uint32_t j = k; j <= last; ++j) words = words << wordBits | s[from[i] + j];
                    scratch[i] = words << 32 | from[i];
                }
            }
            std::uint64_t* keys = scratch.data();
            if (size < RadixFrom) {
                std::sort(keys, keys + size);
            } else {
                other.resize(size);
                std::uint64_t* into = other.data();
                const int bytes = (static_cast<int>(last - k + 1) * wordBits + 7) / 8;
                for (int d = 0; d < bytes; ++d) {
                    const int shift = 32 + 8 * d;
                    std::array<std::uint32_t, 257> count{};
                    for (std::size_t i = 0; i < size; ++i) ++count[((keys[i] >> shift) & 0xFF) + 1];
                    // A byte that all share orders nothing (mostly the high ones).
                    if (std::find(count.begin() + 1, count.end(), size) != count.end()) continue;
                    for (std::size_t c = 0; c + 1 < count.size(); ++c) count[c + 1] += count[c];
                    for (std::size_t i = 0; i < size; ++i) into[count[(keys[i] >> shift) & 0xFF]++] = keys[i];
                    std::swap(keys, into);
                }
            }
            for (std::size_t i = 0; i < size; ++i) from[i] = static_cast<std::uint32_t>(keys[i]);
        };
        std::size_t sinceTurn = 0;
        for (std::size_t b = 0; b + 1 < bucket_.size(); ++b) {
            std::uint32_t* const from = pos_.data() + bucket_[b];
            std::uint32_t* const to = pos_.data() + bucket_[b + 1];
            const auto size = static_cast<std::size_t>(to - from);
            if (size < 2) continue;
            if (size > ScratchItems) {
                const std::size_t n = m - 1;
                std::sort(from, to, [s, n](std::uint32_t a, std::uint32_t c) {
                    const int order = Compare(s + a + 1, s + c + 1, n);
                    return order != 0 ? order < 0 : a < c;
                });
            } else if (together) {
                order(from, to, 1, m - 1);
            } else {
                order(from, to, 1, 1);
                // The runs that share the next word, by the word after it, and so on.
                for (std::uint32_t k = 2; k < m; ++k)
                    for (std::uint32_t* run = from; run < to;) {
                        std::uint32_t* end = run + 1;
                        while (end < to && std::equal(s + *end + 1, s + *end + k, s + *run + 1)) ++end;
                        if (end - run > 1) order(run, end, k, k);
                        run = end;
                    }
            }
            sinceTurn += size;
            if (sinceTurn >= Piece && turn) {
                turn();
                sinceTurn = 0;
            }
        }
    }

    static int Compare(const std::uint32_t* a, const std::uint32_t* b, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return 0;
    }

    const std::vector<std::uint32_t>& stream_;
    std::uint32_t m_;
    std::vector<std::uint32_t> pos_;
    std::vector<std::uint32_t> bucket_;
};

WordBook::WordBook() = default;
WordBook::~WordBook() = default;

void WordBook::Clear()
{
    tables_.clear();
    lines_.clear();
    words_.clear();
    number_.clear();
    foldedNumber_.clear();
    ids_.clear();
    folded_.clear();
    foldOf_.clear();
    texts_.clear();
    built_ = false;
}

void WordBook::Build(const Book& book, const std::function<void()>& turn)
{
    Clear();
    const std::string& stream = book.Stream();
    const auto numberOf = [&](std::string_view word) {
        if (const auto known = number_.find(word); known != number_.end()) return known->second;
        const auto number = static_cast<std::uint32_t>(words_.size());
        number_.emplace(word, number);
        words_.emplace_back(word);
        const auto folded = foldedNumber_.try_emplace(Folded(word), static_cast<std::uint32_t>(foldedNumber_.size()));
        foldOf_.push_back(folded.first->second);
        return number;
    };
    std::size_t lines = 0;
    for (int i = 1; i <= book.TextCount(); ++i) {
        const BookText& t = book.Text(i);
        BookText w;
        w.Begin = static_cast<std::uint32_t>(ids_.size());
        w.RawCount = t.RawCount;
        for (std::uint32_t j = 0; j < t.Lines(); ++j) {
            const auto start = static_cast<std::uint32_t>(ids_.size());
            ForEachWord(std::string_view(stream).substr(t.Start[j], t.Length[j]),
                        [&](std::string_view word) { ids_.push_back(numberOf(word)); });
            if (ids_.size() > start) {
                w.Start.push_back(start);
                w.Length.push_back(static_cast<std::uint32_t>(ids_.size()) - start);
                w.Raw.push_back(t.Raw[j]);
            }
            if (turn && ++lines % 4096 == 0) turn();
        }
        w.End = static_cast<std::uint32_t>(ids_.size());
        texts_.push_back(std::move(w));
    }
    built_ = true;
}

void WordBook::Fold() const
{
    folded_.resize(ids_.size());
    std::transform(ids_.begin(), ids_.end(), folded_.begin(), [this](std::uint32_t id) { return foldOf_[id]; });
}

const BookText& WordBook::MakeLines(std::uint32_t m, int i)
{
    if (lines_.size() <= m) lines_.resize(m + 1);
    std::vector<BookText>& texts = lines_[m];
    if (texts.empty()) {
        for (const BookText& t : texts_) {
            BookText g;
            g.Begin = t.Begin;
            g.End = t.End;
            g.RawCount = t.RawCount;
            std::uint32_t words = 0;
            for (std::uint32_t k = 0; k < t.Lines(); ++k) {
                if (words == 0) g.Start.push_back(t.Start[k]);
                words += t.Length[k];
                if (words < m + 1) continue;
                g.Length.push_back(words);
                g.Raw.push_back(t.Raw[k]);
                words = 0;
            }
            // A last one short of m + 1 words was read to the text's end.
            if (words > 0) {
                g.Length.push_back(words);
                g.Raw.push_back(t.RawCount - 1);
            }
            AddLineTables(g);
            texts.push_back(std::move(g));
        }
    }
    return texts[static_cast<std::size_t>(i - 1)];
}

void WordBook::Key(const Words& context, bool caseSensitive, std::vector<std::uint32_t>& key) const
{
    key.clear();
    for (const std::string& word : context) {
        const auto& numbers = caseSensitive ? number_ : foldedNumber_;
        const auto it = caseSensitive ? numbers.find(word) : numbers.find(Folded(word));
        key.push_back(it == numbers.end() ? NoWord : it->second);
    }
}

bool WordBook::HasTable(std::uint32_t m, bool caseSensitive) const
{
    return std::any_of(tables_.begin(), tables_.end(),
                       [&](const Entry& e) { return e.m == m && e.caseSensitive == caseSensitive; });
}

const WordBook::Positions& WordBook::Table(std::uint32_t m, bool caseSensitive, const std::function<void()>& turn)
{
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (it->m != m || it->caseSensitive != caseSensitive) continue;
        tables_.splice(tables_.begin(), tables_, it);
        return *tables_.front().table;
    }
    const auto numbers = static_cast<std::uint32_t>(caseSensitive ? number_.size() : foldedNumber_.size());
    tables_.push_front({m, caseSensitive, std::make_unique<Positions>(Stream(caseSensitive), texts_, m, numbers, turn)});
    std::size_t bytes = 0;
    for (const Entry& e : tables_) bytes += e.table->Bytes();
    while (bytes > TableBudget && tables_.size() > 1) {
        bytes -= tables_.back().table->Bytes();
        tables_.pop_back();
    }
    return *tables_.front().table;
}

std::size_t WordBook::Bytes() const
{
    std::size_t bytes = (ids_.capacity() + folded_.capacity() + foldOf_.capacity()) * sizeof(std::uint32_t);
    for (const std::string& w : words_) bytes += w.capacity() + sizeof w;
    bytes += (number_.size() + foldedNumber_.size()) * 64;  // the maps' nodes, roughly
    const auto lineBytes = [](const BookText& t) {
        return (t.Start.capacity() + t.Length.capacity() + t.Raw.capacity() + t.Before.capacity() +
                t.BlockLine.capacity()) * sizeof(std::uint32_t);
    };
    for (const BookText& t : texts_) bytes += lineBytes(t);
    for (const std::vector<BookText>& texts : lines_)
        for (const BookText& t : texts) bytes += lineBytes(t);
    for (const Entry& e : tables_) bytes += e.table->Bytes();
    return bytes;
}

void WordBook::Finder::Reset(WordBook& book, const Words& context, bool caseSensitive)
{
    std::vector<std::uint32_t> key;
    book.Key(context, caseSensitive, key);
    Reset(book, key, caseSensitive);
}

void WordBook::Finder::Reset(WordBook& book, const std::vector<std::uint32_t>& key, bool caseSensitive)
{
    book_ = &book;
    caseSensitive_ = caseSensitive;
    key_ = key;
    known_ = std::find(key_.begin(), key_.end(), NoWord) == key_.end();
    stream_ = book.Stream(caseSensitive).data();
    looked_ = false;
}

std::uint32_t WordBook::Finder::Next(std::uint32_t x, std::uint32_t limit)
{
    const auto m = static_cast<std::uint32_t>(key_.size());
    if (m == 0 || !known_ || x + m > limit) return None;
    const std::uint32_t scanEnd = limit - x > ScanWords ? x + ScanWords : limit;
    for (std::uint32_t p = x; p + m <= scanEnd; ++p)
        if (stream_[p] == key_[0] && SameNumbers(stream_ + p, key_.data(), m)) return p;
    if (scanEnd == limit) return None;
    if (!looked_) {
        std::tie(first_, end_) = book_->Table(m, caseSensitive_).Find(key_.data());
        looked_ = true;
    }
    const std::uint32_t from = scanEnd >= x + m ? scanEnd - m + 1 : x;  // the scan saw every occurrence before it
    const std::uint32_t* it = std::lower_bound(first_, end_, from);
    return it == end_ || *it + m > limit ? None : *it;
}

}  // namespace quillor
