#include "book.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>

#include "letters.h"
#include "window.h"

namespace quillor {

namespace {

constexpr std::uint32_t Buckets = 1u << 16;

// A short context is looked for in the text itself this far before the index is
// asked: its next occurrence is mostly this close, and the scan costs the same
// however long the texts are. A longer one is rarely that close, and the scan
// would only add to the lookup (measured with 0 to 256 bytes).
constexpr std::uint32_t ScanBytes = 128;
constexpr std::uint32_t ScanUpTo = 4;  // context length

}  // namespace

std::uint32_t BookText::SearchFirstAtOrAfter(std::uint32_t r) const
{
    return static_cast<std::uint32_t>(std::lower_bound(Raw.begin(), Raw.end(), r) - Raw.begin());
}

std::uint32_t BookText::SearchLineAt(std::uint32_t q) const
{
    return static_cast<std::uint32_t>(std::upper_bound(Start.begin(), Start.end(), q) - Start.begin() - 1);
}

void BookText::AddLine(std::uint32_t start, std::uint32_t length)
{
    const std::uint32_t k = Lines();
    Before.push_back(k);
    Start.push_back(start);
    Length.push_back(length);
    Raw.push_back(RawCount++);
    // The blocks that begin in the line or at the blank behind it.
    while (Begin + (static_cast<std::uint32_t>(BlockLine.size()) << BlockBits) <= start + length)
        BlockLine.push_back(k);
    End = start + length;
}

void BookText::AddEmptyLine()
{
    Before.push_back(Lines());
    ++RawCount;
}

// Positions ordered by the n bytes at them, then by position: a stable radix
// sort over two bytes at a time, from the last pair to the first. The first
// pair's counts are kept as the buckets a lookup starts from.
ContextTable::ContextTable(const std::string& stream, const std::vector<BookText>& texts, std::uint32_t n,
                           const std::function<void()>& turn)
    : stream_(stream), n_(n)
{
    const auto inPieces = [&](auto&& body) { ForEachInPieces(pos_, turn, body); };
    if (n == 0) return;
    const auto* s = reinterpret_cast<const unsigned char*>(stream.data());
    std::size_t total = 0;
    for (const BookText& t : texts)
        if (t.End - t.Begin >= n) total += t.End - t.Begin - n + 1;
    pos_.reserve(total);
    for (const BookText& t : texts)
        for (std::uint32_t p = t.Begin; p + n <= t.End; ++p) pos_.push_back(p);

    const auto digit = [s, n](std::uint32_t p, std::uint32_t k) {
        return (static_cast<std::uint32_t>(s[p + k]) << 8) | (k + 1 < n ? s[p + k + 1] : 0u);
    };
    std::vector<std::uint32_t> other(pos_.size());
    std::vector<std::uint32_t> count(Buckets + 1);
    for (std::uint32_t k = (n - 1) & ~1u;; k -= 2) {
        std::fill(count.begin(), count.end(), 0);
        inPieces([&](std::uint32_t p) { ++count[digit(p, k) + 1]; });
        for (std::uint32_t b = 0; b < Buckets; ++b) count[b + 1] += count[b];
        if (k == 0) bucket_ = count;
        inPieces([&](std::uint32_t p) { other[count[digit(p, k)]++] = p; });
        pos_.swap(other);
        if (k == 0) break;
    }
}

std::pair<const std::uint32_t*, const std::uint32_t*> ContextTable::Find(const char* key) const
{
    if (pos_.empty()) return {nullptr, nullptr};
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    const std::uint32_t b = (static_cast<std::uint32_t>(k[0]) << 8) | (n_ > 1 ? k[1] : 0u);
    const std::uint32_t* lo = pos_.data() + bucket_[b];
    const std::uint32_t* hi = pos_.data() + bucket_[b + 1];
    if (n_ > 2) {
        const char* s = stream_.data() + 2;
        const char* rest = key + 2;
        const std::size_t m = n_ - 2;
        lo = std::lower_bound(lo, hi, rest,
                              [s, m](std::uint32_t p, const char* r) { return std::memcmp(s + p, r, m) < 0; });
        hi = std::upper_bound(lo, hi, rest,
                              [s, m](const char* r, std::uint32_t p) { return std::memcmp(r, s + p, m) < 0; });
    }
    return {lo, hi};
}

// The run of equal contexts around the rank of `at`, between the nearest
// starts of a context on either side: a bit each, so the few words read for
// the bounds stay in the cache.
std::pair<const std::uint32_t*, const std::uint32_t*> ContextTable::GroupAt(std::uint32_t at) const
{
    constexpr std::uint32_t None = 0xFFFFFFFFu;
    if (rank_.empty()) {
        if (pos_.size() > RankUpTo) return {nullptr, nullptr};
        const std::vector<std::uint32_t>& all = Positions();
        rank_.assign(stream_.size(), None);
        starts_.assign(all.size() / 64 + 1, 0);
        const char* s = stream_.data();
        for (std::size_t i = 0; i < all.size(); ++i) {
            rank_[all[i]] = static_cast<std::uint32_t>(i);
            if (i == 0 || std::memcmp(s + all[i - 1], s + all[i], n_) != 0) starts_[i / 64] |= 1ull << (i % 64);
        }
        starts_[all.size() / 64] |= 1ull << (all.size() % 64);
    }
    if (at >= rank_.size() || rank_[at] == None) return {nullptr, nullptr};
    const std::size_t i = rank_[at];
    std::size_t w = i / 64;
    std::uint64_t bits = starts_[w] & (~0ull >> (63 - i % 64));  // at or before i
    while (bits == 0) bits = starts_[--w];
    const std::size_t lo = w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
    w = (i + 1) / 64;
    bits = starts_[w] & (~0ull << ((i + 1) % 64));  // behind i
    while (bits == 0) bits = starts_[++w];
    const std::size_t hi = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return {pos_.data() + lo, pos_.data() + hi};
}

std::size_t ContextTable::Bytes() const
{
    return (pos_.capacity() + bucket_.capacity() + rank_.capacity()) * sizeof(std::uint32_t) +
           starts_.capacity() * sizeof(std::uint64_t);
}

void Book::Collector::Line(const std::string& line)
{
    if (line.empty()) {
        text_.AddEmptyLine();
        return;
    }
    std::string& s = book_.stream_;
    if (!text_.Start.empty()) s += ' ';
    text_.AddLine(static_cast<std::uint32_t>(s.size()), static_cast<std::uint32_t>(line.size()));
    s += line;
}

void Book::Clear()
{
    tables_.clear();
    stream_.clear();
    folded_.clear();
    texts_.clear();
}

void Book::BeginText(int i)
{
    if (texts_.size() < static_cast<std::size_t>(i)) texts_.resize(static_cast<std::size_t>(i));
    BookText& t = texts_[i - 1];
    t = BookText{};
    t.Begin = t.End = static_cast<std::uint32_t>(stream_.size());
}

void Book::TakeTexts(Book&& other)
{
    tables_.clear();
    folded_.clear();
    stream_ = std::move(other.stream_);
    texts_ = std::move(other.texts_);
    other.Clear();
}

const std::string& Book::Folded()
{
    if (folded_.size() != stream_.size()) {
        folded_.resize(stream_.size());
        std::transform(stream_.begin(), stream_.end(), folded_.begin(), UpperAscii);
    }
    return folded_;
}

bool Book::HasTable(std::uint32_t n, bool caseSensitive) const
{
    for (const Entry& e : tables_)
        if (e.n == n && e.caseSensitive == caseSensitive) return true;
    return false;
}

const ContextTable& Book::Table(std::uint32_t n, bool caseSensitive, const std::function<void()>& turn)
{
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (it->n != n || it->caseSensitive != caseSensitive) continue;
        tables_.splice(tables_.begin(), tables_, it);
        return *tables_.front().table;
    }
    const std::string& stream = caseSensitive ? stream_ : Folded();
    tables_.push_front({n, caseSensitive, std::make_unique<ContextTable>(stream, texts_, n, turn)});
    DropTablesOverBudget(1);
    return *tables_.front().table;
}

void Book::DropTablesOverBudget(std::size_t spared)
{
    std::size_t bytes = TableBytes();
    // Ranks are remade in a moment: they go before any table does.
    for (auto it = tables_.rbegin(); bytes > TableBudget && it != tables_.rend(); ++it) {
        if (static_cast<std::size_t>(std::distance(it, tables_.rend())) <= spared) break;
        bytes -= it->table->Bytes();
        it->table->DropRank();
        bytes += it->table->Bytes();
    }
    while (bytes > TableBudget && tables_.size() > spared) {
        bytes -= tables_.back().table->Bytes();
        tables_.pop_back();
    }
}

std::size_t Book::TableBytes() const
{
    std::size_t bytes = 0;
    for (const Entry& e : tables_) bytes += e.table->Bytes();
    return bytes;
}

void Book::Finder::Reset(Book& book, const std::string& context, bool caseSensitive, std::uint32_t at)
{
    book_ = &book;
    caseSensitive_ = caseSensitive;
    key_.resize(context.size());
    std::transform(context.begin(), context.end(), key_.begin(), caseSensitive ? [](char c) { return c; } : UpperAscii);
    stream_ = (caseSensitive ? book.stream_ : book.Folded()).data();
    looked_ = false;
    // Two bytes find their occurrences at once; a longer context is worth its place.
    const bool there = at != None && context.size() > 2 &&
                       std::size_t{at} + context.size() <= book.stream_.size() &&
                       std::memcmp(book.stream_.data() + at, context.data(), context.size()) == 0;
    at_ = there ? at : None;
}

std::uint32_t Book::Finder::Next(std::uint32_t x, std::uint32_t limit)
{
    const auto n = static_cast<std::uint32_t>(key_.size());
    if (n == 0 || x + n > limit) return None;
    const std::uint32_t scan = n <= ScanUpTo ? ScanBytes : 0;
    const std::uint32_t scanEnd = limit - x > scan ? x + scan : limit;
    const std::size_t q = FindFirst(stream_ + x, scanEnd - x, key_.data(), n);
    if (q != std::string::npos) return x + static_cast<std::uint32_t>(q);
    if (scanEnd == limit) return None;
    if (!looked_) {
        const ContextTable& table = book_->Table(n, caseSensitive_);
        std::tie(first_, end_) = at_ != None ? table.GroupAt(at_) : std::pair<const std::uint32_t*, const std::uint32_t*>{};
        if (!first_) {
            std::tie(first_, end_) = table.Find(key_.data());
            at_ = None;
        }
        looked_ = true;
    }
    const std::uint32_t from = scanEnd >= x + n ? scanEnd - n + 1 : x;  // the scan saw every occurrence before it
    // A context that occurs once occurs where it was told to stand: nothing to read.
    if (at_ != None && end_ - first_ == 1) return at_ >= from && at_ + n <= limit ? at_ : None;
    const std::uint32_t* it = std::lower_bound(first_, end_, from);
    return it == end_ || *it + n > limit ? None : *it;
}

std::size_t Book::Bytes() const
{
    std::size_t bytes = stream_.capacity() + folded_.capacity();
    for (const BookText& t : texts_)
        bytes += (t.Start.capacity() + t.Length.capacity() + t.Raw.capacity() + t.Before.capacity() +
                  t.BlockLine.capacity()) * 4;
    return bytes + TableBytes();
}

}  // namespace quillor
