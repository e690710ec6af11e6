#include "book.h"

#include <algorithm>
#include <cstring>

#include "letters.h"

namespace quillor {

namespace {

// Index tables kept for later runs, beyond the one in use: enough for every
// degree in both case modes over the shipped texts.
constexpr std::size_t TableBudget = 56u << 20;

constexpr std::uint32_t Buckets = 1u << 16;

}  // namespace

std::uint32_t BookText::FirstAtOrAfter(std::uint32_t r) const
{
    return static_cast<std::uint32_t>(std::lower_bound(Raw.begin(), Raw.end(), r) - Raw.begin());
}

// Positions ordered by the n bytes at them, then by position: a stable radix
// sort over two bytes at a time, from the last pair to the first. The first
// pair's counts are kept as the buckets a lookup starts from.
ContextTable::ContextTable(const std::string& stream, const std::array<BookText, 4>& texts, std::uint32_t n)
    : stream_(stream), n_(n)
{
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
        for (const std::uint32_t p : pos_) ++count[digit(p, k) + 1];
        for (std::uint32_t b = 0; b < Buckets; ++b) count[b + 1] += count[b];
        if (k == 0) bucket_ = count;
        for (const std::uint32_t p : pos_) other[count[digit(p, k)]++] = p;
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

std::size_t ContextTable::Bytes() const
{
    return (pos_.capacity() + bucket_.capacity()) * sizeof(std::uint32_t);
}

void Book::Collector::Line(const std::string& line)
{
    ++text_.RawCount;
    if (line.empty()) return;
    std::string& s = book_.stream_;
    if (!text_.Start.empty()) s += ' ';
    text_.Start.push_back(static_cast<std::uint32_t>(s.size()));
    text_.Length.push_back(static_cast<std::uint32_t>(line.size()));
    text_.Raw.push_back(text_.RawCount - 1);
    s += line;
    text_.End = static_cast<std::uint32_t>(s.size());
}

void Book::Clear()
{
    tables_.clear();
    stream_.clear();
    folded_.clear();
    texts_ = {};
}

void Book::BeginText(int i)
{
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

const ContextTable& Book::Table(std::uint32_t n, bool caseSensitive)
{
    for (auto it = tables_.begin(); it != tables_.end(); ++it) {
        if (it->n != n || it->caseSensitive != caseSensitive) continue;
        tables_.splice(tables_.begin(), tables_, it);
        return *tables_.front().table;
    }
    if (!caseSensitive && folded_.size() != stream_.size()) {
        folded_.resize(stream_.size());
        std::transform(stream_.begin(), stream_.end(), folded_.begin(), UpperAscii);
    }
    tables_.push_front({n, caseSensitive,
                        std::make_unique<ContextTable>(caseSensitive ? stream_ : folded_, texts_, n)});
    std::size_t bytes = 0;
    for (const Entry& e : tables_) bytes += e.table->Bytes();
    while (bytes > TableBudget && tables_.size() > 1) {
        bytes -= tables_.back().table->Bytes();
        tables_.pop_back();
    }
    return *tables_.front().table;
}

std::pair<const std::uint32_t*, const std::uint32_t*> Book::Occurrences(const std::string& context,
                                                                          bool caseSensitive)
{
    const auto n = static_cast<std::uint32_t>(context.size());
    if (n == 0) return {nullptr, nullptr};
    if (caseSensitive) return Table(n, true).Find(context.data());
    key_.resize(n);
    std::transform(context.begin(), context.end(), key_.begin(), UpperAscii);
    return Table(n, false).Find(key_.data());
}

std::size_t Book::Bytes() const
{
    std::size_t bytes = stream_.capacity() + folded_.capacity();
    for (const BookText& t : texts_) bytes += (t.Start.capacity() + t.Length.capacity() + t.Raw.capacity()) * 4;
    for (const Entry& e : tables_) bytes += e.table->Bytes();
    return bytes;
}

}  // namespace quillor
