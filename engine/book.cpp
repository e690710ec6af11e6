#include "book.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#include <system_error>
#include <tuple>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "atonce.h"
#include "letters.h"
#include "window.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillor {

namespace {

constexpr std::uint32_t Buckets = 1u << 16;

}  // namespace

std::uint32_t BookText::SearchFirstAtOrAfter(std::uint32_t r) const
{
    return static_cast<std::uint32_t>(std::lower_bound(Raw.begin(), Raw.end(), r) - Raw.begin());
}

std::uint32_t BookText::LastLineLongerThan(long long length) const
{
    if (length < 0) return RawCount > 0 ? RawCount - 1 : 0;
    for (std::uint32_t j = Lines(); j-- > 0;)
        if (Length[j] > length) return Raw[j];
    return 0;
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

namespace {

// `bytes` (1 to 8) of s[0, size) from `at` on as a number, the first one
// highest; a to z folded when `fold`.
std::uint64_t KeyAt(const unsigned char* s, std::size_t size, std::size_t at, std::uint32_t bytes, bool fold = false)
{
    std::uint64_t key = 0;
    if (at + 8 <= size) {
        std::memcpy(&key, s + at, 8);
        key = __builtin_bswap64(key);
    } else {
        for (std::uint32_t i = 0; i < bytes; ++i) key |= static_cast<std::uint64_t>(s[at + i]) << (56 - 8 * i);
    }
    if (fold) key = UpperAsciiWord(key);
    return bytes == 8 ? key : key & ~(~0ull >> (8 * bytes));
}

// A byte as a table compares it: folded, or as it is.
struct ByteTables {
    std::array<unsigned char, 256> as[2];
    constexpr ByteTables() : as{}
    {
        for (int b = 0; b < 256; ++b) {
            as[0][b] = static_cast<unsigned char>(b);
            as[1][b] = static_cast<unsigned char>(UpperAscii(static_cast<char>(b)));
        }
    }
};
constexpr ByteTables ComparedBytes;

// A split's scratch. A large one comes from the system and goes back to it
// when done: from the heap, what a helper thread used would stay with it.
template <class T>
class Scratch {
public:
    explicit Scratch(std::size_t size) : bytes_(size * sizeof(T))
    {
#if defined(__linux__)
        if (bytes_ >= (std::size_t{1} << 20)) {
            void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<T*>(p);
                mapped_ = true;
                return;
            }
        }
#endif
        data_ = new T[size];
    }
    ~Scratch()
    {
#if defined(__linux__)
        if (mapped_) {
            ::munmap(data_, bytes_);
            return;
        }
#endif
        delete[] data_;
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    T& operator[](std::size_t i) { return data_[i]; }
    T* data() { return data_; }

private:
    std::size_t bytes_;
    T* data_ = nullptr;
    bool mapped_ = false;
};

// Groups positions by the byte k at each, keeping their order within a group;
// start gets where each group begins, from first, and where the last ends.
void GroupByByte(const unsigned char* s, const unsigned char* as, std::uint32_t* first, std::uint32_t* last,
                 std::uint32_t k, std::array<std::uint32_t, 257>& start)
{
    constexpr std::size_t Ahead = 16;  // positions whose bytes are asked for before they are read
    const std::size_t m = static_cast<std::size_t>(last - first);
    Scratch<unsigned char> digit(m);
    start.fill(0);
    for (std::size_t i = 0; i < m; ++i) {
        if (i + Ahead < m) __builtin_prefetch(s + first[i + Ahead] + k);
        ++start[(digit[i] = as[s[first[i] + k]]) + 1u];
    }
    for (std::size_t b = 0; b < 256; ++b) start[b + 1] += start[b];
    Scratch<std::uint32_t> moved(m);
    std::array<std::uint32_t, 256> fill{};
    std::copy(start.begin(), start.end() - 1, fill.begin());
    for (std::size_t i = 0; i < m; ++i) moved[fill[digit[i]]++] = first[i];
    std::copy(moved.data(), moved.data() + m, first);
}

// Orders positions, ascending among themselves, by the bytes [k, n) at them,
// keeping that order among equal ones: a range too large for the scratch is
// first split by its next byte, and a range that fits is sorted by a radix sort
// on eight bytes of its key at a time, fetched once per position. Each step
// keeps the positions of a group ascending, so the text is read front to back.
class RangeSorter {
public:
    RangeSorter(const std::string& stream, std::uint32_t n, bool fold)
        : s_(reinterpret_cast<const unsigned char*>(stream.data())), size_(stream.size()), n_(n), fold_(fold)
    {
    }

    void Sort(std::uint32_t* first, std::uint32_t* last, std::uint32_t k)
    {
        const std::size_t m = static_cast<std::size_t>(last - first);
        if (m < 2 || k >= n_) return;
        if (m > ScratchSize) {
            Split(first, last, k);
            return;
        }
        const std::uint32_t bytes = std::min<std::uint32_t>(8, n_ - k);
        keyed_.resize(m);
        for (std::size_t i = 0; i < m; ++i) {
            if (i + Ahead < m) __builtin_prefetch(s_ + first[i + Ahead] + k);
            keyed_[i] = {Key(first[i], k), first[i]};
        }
        if (m < SmallRange)
            std::stable_sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
        else
            RadixSort(bytes);
        for (std::size_t i = 0; i < m; ++i) first[i] = keyed_[i].pos;
        if (n_ - k <= 8) return;
        // Ties on these eight bytes go on with the next eight; the scratch is
        // reused below, so the runs are found again from the positions.
        for (std::uint32_t* run = first; run != last;) {
            const std::uint64_t key = Key(*run, k);
            std::uint32_t* end = run + 1;
            while (end != last && Key(*end, k) == key) ++end;
            Sort(run, end, k + 8);
            run = end;
        }
    }

private:
    static constexpr std::size_t ScratchSize = 1u << 14;
    static constexpr std::size_t SmallRange = 64;
    static constexpr std::size_t Ahead = 16;  // positions whose bytes are asked for before they are read
    struct Keyed {
        std::uint64_t key;
        std::uint32_t pos;
    };

    // Bytes [k, min(n, k + 8)) at p, the first one highest.
    std::uint64_t Key(std::uint32_t p, std::uint32_t k) const
    {
        return KeyAt(s_, size_, static_cast<std::size_t>(p) + k, std::min<std::uint32_t>(8, n_ - k), fold_);
    }

    // A stable sort of keyed_ by the first `bytes` bytes of the key, the last byte first.
    void RadixSort(std::uint32_t bytes)
    {
        const std::size_t m = keyed_.size();
        std::vector<std::array<std::uint32_t, 256>> count(bytes);
        for (auto& c : count) c.fill(0);
        for (const Keyed& e : keyed_)
            for (std::uint32_t j = 0; j < bytes; ++j) ++count[j][(e.key >> (56 - 8 * j)) & 0xFF];
        other_.resize(m);
        for (std::uint32_t j = bytes; j-- > 0;) {
            std::array<std::uint32_t, 256>& c = count[j];
            if (*std::max_element(c.begin(), c.end()) == m) continue;  // one digit: nothing moves
            std::uint32_t sum = 0;
            for (std::uint32_t& x : c) sum += std::exchange(x, sum);
            const int shift = 56 - 8 * static_cast<int>(j);
            for (const Keyed& e : keyed_) other_[c[(e.key >> shift) & 0xFF]++] = e;
            keyed_.swap(other_);
        }
    }

    // Groups the range by byte k, stably, then sorts each group from byte k + 1.
    void Split(std::uint32_t* first, std::uint32_t* last, std::uint32_t k)
    {
        std::array<std::uint32_t, 257> start;
        GroupByByte(s_, ComparedBytes.as[fold_].data(), first, last, k, start);
        for (std::size_t b = 0; b < 256; ++b) Sort(first + start[b], first + start[b + 1], k + 1);
    }

    const unsigned char* s_;
    std::size_t size_;
    std::uint32_t n_;
    bool fold_;
    std::vector<Keyed> keyed_;
    std::vector<Keyed> other_;
};

}  // namespace

// Positions grouped by the first two bytes at them, a large group also by the
// third, in ascending order within each unit: two counts and one pass that
// writes each position to its unit, with no second buffer. A unit is ordered
// by the rest of its bytes when it is built (small tables), by a helper, or by
// the first lookup that asks for it, whichever comes first.
ContextTable::ContextTable(const std::string& stream, const std::vector<BookText>& texts, std::uint32_t n,
                           bool caseSensitive, const std::function<void()>& turn, std::size_t orderedAtOnce,
                           unsigned helpers)
    : stream_(stream), n_(n), fold_(!caseSensitive)
{
    if (n == 0) return;
    const auto* s = reinterpret_cast<const unsigned char*>(stream.data());
    const unsigned char* as = ComparedBytes.as[fold_].data();
    const auto group = [s, as, n](std::uint32_t p) {
        return (static_cast<std::uint32_t>(as[s[p]]) << 8) | (n > 1 ? as[s[p + 1]] : 0u);
    };
    // The positions, text by text in the order of the stream.
    struct Span {
        std::uint32_t from, to;
    };
    std::vector<Span> spans;
    std::size_t total = 0;
    for (const BookText& t : texts) {
        if (t.End - t.Begin < n) continue;
        spans.push_back({t.Begin, t.End - n + 1});
        total += t.End - n + 1 - t.Begin;
    }
    // A large table is built in parts of about equal size, one per thread, the
    // window having its turns meanwhile; a small one in one part, with a turn
    // between pieces. The parts cost no memory to speak of, unlike the
    // helpers' ordering, so there may be more of them.
    unsigned parts = 1;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if ((total > orderedAtOnce || total > InPartsAbove) && helpers > 0)
        parts = std::max(helpers + 1, std::min(MaxBuildParts, std::thread::hardware_concurrency()));
#endif
    const auto eachInPart = [&](unsigned part, auto&& body) {
        constexpr std::size_t Piece = 1u << 16;
        const std::size_t first = total * part / parts, last = total * (part + 1) / parts;
        std::size_t before = 0;  // positions in the spans before this one
        for (const Span& span : spans) {
            const std::size_t size = span.to - span.from;
            const std::size_t from = std::max(first, before), to = std::min(last, before + size);
            for (std::size_t i = from; i < to;) {
                const std::size_t end = std::min(to, i + Piece);
                for (auto p = static_cast<std::uint32_t>(span.from + (i - before)); i < end; ++i, ++p) body(p);
                if (parts == 1 && turn) turn();
            }
            before += size;
        }
    };
    const auto inParts = [&](auto&& body) {  // body(part, position)
        if (parts == 1) {
            eachInPart(0, [&](std::uint32_t p) { body(0u, p); });
            return;
        }
        std::vector<std::thread> threads;
        std::atomic<unsigned> done{0};
        for (unsigned part = 0; part < parts; ++part) {
            const auto work = [&, part] {
                eachInPart(part, [&](std::uint32_t p) { body(part, p); });
                done.fetch_add(1);
            };
            try {
                threads.emplace_back(work);
            } catch (const std::system_error&) {
                work();  // no thread to be had: this part here
            }
        }
        while (done.load() < parts) {
            if (turn) turn();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        for (std::thread& thread : threads) thread.join();
    };
    // Per part, its counts, made into the offsets where it writes.
    const auto intoOffsets = [parts](std::vector<std::vector<std::uint32_t>>& count, std::size_t at, std::uint32_t start) {
        for (unsigned part = 0; part < parts; ++part) start += std::exchange(count[part][at], start);
    };

    std::vector<std::vector<std::uint32_t>> count(parts, std::vector<std::uint32_t>(Buckets));
    inParts([&](unsigned part, std::uint32_t p) { ++count[part][group(p)]; });
    bucket_.assign(Buckets + 1, 0);
    for (std::uint32_t b = 0; b < Buckets; ++b) {
        std::uint32_t sum = 0;
        for (unsigned part = 0; part < parts; ++part) sum += count[part][b];
        bucket_[b + 1] = bucket_[b] + sum;
    }
    size_ = bucket_[Buckets];

    // A large group is split by its third byte when it is ordered: a write
    // into fewer places at once is the faster, and the first lookup waits for
    // the split of its own group only.
    if (n > 2) {
        third_.assign(Buckets, None);
        std::uint32_t large = 0;
        for (std::uint32_t b = 0; b < Buckets; ++b)
            if (bucket_[b + 1] - bucket_[b] > SplitAbove) third_[b] = large++;
        thirdStart_.assign(std::size_t{large} * 257, 0);
    }
    for (std::uint32_t b = 0; b < Buckets; ++b) intoOffsets(count, b, bucket_[b]);
    pos_.reset(new std::uint32_t[size_]);  // left uninitialized: every entry is written below
    inParts([&](unsigned part, std::uint32_t p) { pos_[count[part][group(p)]++] = p; });
    if (n <= 2) return;
    samples_.reset(new std::uint64_t[(size_ + SampleEvery - 1) / SampleEvery]);  // written as units are ordered

    // The units: a group of its own, or one of a large group's by the third
    // byte, known once the group is split (its own state: split or not).
    const std::size_t units = Buckets + thirdStart_.size() / 257 * 256;
    state_.reset(new std::atomic<std::uint8_t>[units]);
    for (std::uint32_t u = 0; u < Buckets; ++u)
        state_[u].store(bucket_[u + 1] - bucket_[u] < 2 ? Ordered : Waiting);
    for (std::size_t u = Buckets; u < units; ++u) state_[u].store(Waiting);
    // A table without a rank remembers the ranges of its last keys instead.
    if (size_ > RankUpTo || size_ > orderedAtOnce) {
        Remembered none{};
        none.first = None;
        remembered_.assign(std::size_t{1} << RememberBits, none);
    }
    if (size_ > orderedAtOnce) {
        StartHelpers(helpers, units);
        return;
    }
    // A smaller table is ordered whole before its first lookup, here and by
    // as many helpers as its build had parts, with a turn now and then.
    StartHelpers(parts > 1 ? parts - 1 : helpers, units);
    std::size_t sinceTurn = 0;
    const auto turned = [&](std::size_t ordered) {
        sinceTurn += ordered;
        if (sinceTurn >= (1u << 14) && turn) {
            turn();
            sinceTurn = 0;
        }
    };
    if (work_.empty()) {
        for (std::uint32_t u = 0; u < units; ++u) {
            const Unit unit = UnitRange(u);
            OrderUnit(u);
            turned(unit.last - unit.first);
        }
        return;
    }
    for (std::size_t w; (w = next_.fetch_add(1)) < work_.size();) turned(OrderWork(w));
    for (std::thread& helper : helpers_) helper.join();  // done with the last units
    helpers_.clear();
}

ContextTable::~ContextTable()
{
    stop_.store(true);
    for (std::thread& helper : helpers_) helper.join();
}

// Unit u: a group b < Buckets (the whole of it when it is to be split), or,
// once its group is split, the part of it with one third byte.
ContextTable::Unit ContextTable::UnitRange(std::uint32_t u) const
{
    if (u < Buckets) return {bucket_[u], bucket_[u + 1], 2};
    const std::uint32_t t = (u - Buckets) / 256, c = (u - Buckets) % 256;
    return {thirdStart_[t * 257 + c], thirdStart_[t * 257 + c + 1], 3};
}

// Helpers order the units, the largest first, while lookups go on; a lookup
// orders a unit itself unless one of them is at it.
void ContextTable::StartHelpers([[maybe_unused]] unsigned helpers, [[maybe_unused]] std::size_t units)
{
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (helpers == 0) return;
    // A split group's parts follow its split.
    for (std::uint32_t u = 0; u < Buckets; ++u)
        if (state_[u].load() == Waiting) work_.push_back(u);
    std::stable_sort(work_.begin(), work_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Unit x = UnitRange(a), y = UnitRange(b);
        return x.last - x.first > y.last - y.first;
    });
    try {
        for (unsigned i = 0; i < helpers; ++i)
            helpers_.emplace_back([this] {
                for (std::size_t w; !stop_.load(std::memory_order_relaxed) && (w = next_.fetch_add(1)) < work_.size();)
                    OrderWork(w);
            });
    } catch (const std::system_error&) {
        // Fewer helpers, or none: lookups order what they need.
    }
#endif
}

// The unit of work_[w] ordered, and the parts of a split group after its split;
// returns the positions it held.
std::size_t ContextTable::OrderWork(std::size_t w) const
{
    const std::uint32_t u = work_[w];
    OrderUnit(u);
    if (const std::uint32_t t = third_[u]; t != None)
        for (std::uint32_t c = 0; c < 256 && !stop_.load(std::memory_order_relaxed); ++c) OrderUnit(Buckets + t * 256 + c);
    const Unit unit = UnitRange(u);
    return unit.last - unit.first;
}

unsigned ContextTable::DefaultHelpers()
{
    return std::min(2u, std::max(1u, std::thread::hardware_concurrency()) - 1);
}

void ContextTable::OrderUnit(std::uint32_t u) const
{
    std::atomic<std::uint8_t>& state = state_[u];
    std::uint8_t was = Waiting;
    if (state.compare_exchange_strong(was, Ordering, std::memory_order_acquire)) {
        const Unit unit = UnitRange(u);
        if (const std::uint32_t t = u < Buckets ? third_[u] : None; t != None) {
            // A large group is split into its parts, each a unit of its own.
            std::array<std::uint32_t, 257> start;
            GroupByByte(reinterpret_cast<const unsigned char*>(stream_.data()), ComparedBytes.as[fold_].data(),
                        pos_.get() + unit.first, pos_.get() + unit.last, 2, start);
            for (std::uint32_t c = 0; c <= 256; ++c) thirdStart_[t * 257 + c] = unit.first + start[c];
            for (std::uint32_t c = 0; c < 256; ++c)
                if (start[c + 1] - start[c] < 2 || n_ <= 3) state_[Buckets + t * 256 + c].store(Ordered, std::memory_order_relaxed);
            state.store(Ordered, std::memory_order_release);
            state.notify_all();
            return;
        }
        RangeSorter(stream_, n_, fold_).Sort(pos_.get() + unit.first, pos_.get() + unit.last, unit.k);
        if (unit.last - unit.first >= 2 * SampleEvery) {
            const auto* text = reinterpret_cast<const unsigned char*>(stream_.data());
            const std::uint32_t bytes = std::min<std::uint32_t>(8, n_ - unit.k);
            for (std::size_t j = (unit.first + SampleEvery - 1) / SampleEvery; j * SampleEvery < unit.last; ++j)
                samples_[j] = KeyAt(text, stream_.size(), std::size_t{pos_[j * SampleEvery]} + unit.k, bytes, fold_);
        }
        state.store(Ordered, std::memory_order_release);
        state.notify_all();
        return;
    }
    while (was != Ordered) {
        state.wait(was, std::memory_order_acquire);
        was = state.load(std::memory_order_acquire);
    }
}

std::span<const std::uint32_t> ContextTable::Positions() const
{
    const std::size_t units = state_ ? Buckets + thirdStart_.size() / 257 * 256 : 0;
    for (std::uint32_t u = 0; u < units; ++u)
        if (state_[u].load(std::memory_order_acquire) != Ordered) OrderUnit(u);
    return {pos_.get(), size_};
}

// The unit's samples narrow each bound to a stretch of SampleEvery positions
// (with a key longer than a sample, both to the stretch between the samples
// below and above it), so that a search in a large unit reads few places of
// the text.
// A large table remembers the ranges of recent keys: in a run, contexts come
// again and again, and a search there reads the text at a dozen places.
std::pair<const std::uint32_t*, const std::uint32_t*> ContextTable::Find(const char* key) const
{
    if (remembered_.empty() || n_ > sizeof(Remembered::key)) return Search(key);
    std::uint64_t words[2] = {0, 0};
    std::memcpy(words, key, n_);
    const std::size_t slot =
        ((words[0] * 0x9E3779B97F4A7C15ull) ^ (words[1] * 0xC2B2AE3D27D4EB4Full)) >> (64 - RememberBits);
    Remembered& r = remembered_[slot];
    const std::uint32_t* pos = pos_.get();
    if (r.first != None && r.key[0] == words[0] && r.key[1] == words[1]) return {pos + r.first, pos + r.last};
    const auto found = Search(key);
    r = {{words[0], words[1]}, static_cast<std::uint32_t>(found.first - pos), static_cast<std::uint32_t>(found.second - pos)};
    return found;
}

std::pair<const std::uint32_t*, const std::uint32_t*> ContextTable::Search(const char* key) const
{
    if (size_ == 0) return {nullptr, nullptr};
    const auto* k = reinterpret_cast<const unsigned char*>(key);
    const std::uint32_t b = (static_cast<std::uint32_t>(k[0]) << 8) | (n_ > 1 ? k[1] : 0u);
    if (n_ <= 2) return {pos_.get() + bucket_[b], pos_.get() + bucket_[b + 1]};
    std::uint32_t u = b;
    if (const std::uint32_t t = third_[b]; t != None) {
        if (state_[b].load(std::memory_order_acquire) != Ordered) OrderUnit(b);
        u = Buckets + t * 256 + k[2];
    }
    const Unit unit = UnitRange(u);
    const std::uint32_t* pos = pos_.get();
    if (unit.k >= n_ || unit.first == unit.last) return {pos + unit.first, pos + unit.last};
    if (state_[u].load(std::memory_order_acquire) != Ordered) OrderUnit(u);

    // The key from byte k on, in words of eight bytes.
    const std::uint32_t m = n_ - unit.k;
    const std::uint64_t key0 = KeyAt(k, n_, unit.k, std::min<std::uint32_t>(8, m));
    const std::uint64_t key1 = m > 8 ? KeyAt(k, n_, unit.k + 8, m - 8) : 0;
    const auto* s = reinterpret_cast<const unsigned char*>(stream_.data());
    const std::size_t size = stream_.size();
    // <0, 0, >0 as the context at p is before, equal to or behind the key.
    const auto compare = [&](std::uint32_t p) {
        const std::uint64_t w0 = KeyAt(s, size, std::size_t{p} + unit.k, std::min<std::uint32_t>(8, m), fold_);
        if (w0 != key0) return w0 < key0 ? -1 : 1;
        if (m <= 8) return 0;
        const std::uint64_t w1 = KeyAt(s, size, std::size_t{p} + unit.k + 8, m - 8, fold_);
        return w1 == key1 ? 0 : w1 < key1 ? -1 : 1;
    };

    std::size_t loFrom = unit.first, loTo = unit.last, hiFrom = unit.first, hiTo = unit.last;
    if (unit.last - unit.first >= 2 * SampleEvery) {
        const std::size_t first = (unit.first + SampleEvery - 1) / SampleEvery;
        const std::size_t end = (unit.last - 1) / SampleEvery + 1;
        const std::uint64_t* sample = samples_.get();
        const auto a = static_cast<std::size_t>(std::lower_bound(sample + first, sample + end, key0) - sample);
        const auto z = static_cast<std::size_t>(std::upper_bound(sample + a, sample + end, key0) - sample);
        // Below sample a every context is before the key; from sample z on, behind it.
        loFrom = a == first ? unit.first : (a - 1) * SampleEvery + 1;
        hiTo = z == end ? unit.last : z * SampleEvery;
        if (m <= 8) {
            // The samples hold the whole key: from sample a on none is before it, below z none behind.
            loTo = a == end ? unit.last : a * SampleEvery;
            hiFrom = z == first ? unit.first : (z - 1) * SampleEvery + 1;
        } else {
            loTo = hiTo;
        }
    }
    const std::uint32_t* lo =
        std::partition_point(pos + loFrom, pos + loTo, [&](std::uint32_t p) { return compare(p) < 0; });
    const std::uint32_t* hi = std::partition_point(std::max(lo, pos + hiFrom), pos + hiTo,
                                                   [&](std::uint32_t p) { return compare(p) <= 0; });
    return {lo, hi};
}

// The run of equal contexts around the rank of `at`, between the nearest
// starts of a context on either side: a bit each, so the few words read for
// the bounds stay in the cache.
std::pair<const std::uint32_t*, const std::uint32_t*> ContextTable::GroupAt(std::uint32_t at) const
{
    constexpr std::uint32_t None = 0xFFFFFFFFu;
    if (rank_.empty()) {
        if (size_ > RankUpTo) return {nullptr, nullptr};
        const std::span<const std::uint32_t> all = Positions();
        rank_.assign(stream_.size(), None);
        starts_.assign(all.size() / 64 + 1, 0);
        const auto* s = reinterpret_cast<const unsigned char*>(stream_.data());
        const auto same = [&](std::uint32_t a, std::uint32_t b) {
            for (std::uint32_t k = 0; k < n_; k += 8) {
                const std::uint32_t bytes = std::min<std::uint32_t>(8, n_ - k);
                if (KeyAt(s, stream_.size(), std::size_t{a} + k, bytes, fold_) !=
                    KeyAt(s, stream_.size(), std::size_t{b} + k, bytes, fold_))
                    return false;
            }
            return true;
        };
        for (std::size_t i = 0; i < all.size(); ++i) {
            rank_[all[i]] = static_cast<std::uint32_t>(i);
            if (i == 0 || !same(all[i - 1], all[i])) starts_[i / 64] |= 1ull << (i % 64);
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
    return {pos_.get() + lo, pos_.get() + hi};
}

std::size_t ContextTable::Bytes() const
{
    const std::size_t units = state_ ? Buckets + thirdStart_.size() / 257 * 256 : 0;
    return (size_ + bucket_.capacity() + third_.capacity() + thirdStart_.capacity() + work_.capacity() +
            rank_.capacity()) * sizeof(std::uint32_t) +
           units + (samples_ ? (size_ + SampleEvery - 1) / SampleEvery * sizeof(std::uint64_t) : 0) +
           starts_.capacity() * sizeof(std::uint64_t) + remembered_.capacity() * sizeof(Remembered);
}

void Book::Collector::Line(std::string_view line)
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

namespace {

// The lines of a held text, placed as if its part of the stream began at 0.
void FindLines(const Book::HeldText& held, BookText& t)
{
    BaseTextReader reader;
    reader.OpenMemory(held.bytes, 1);
    std::uint32_t at = 0;
    while (!reader.AtEnd()) {
        const std::string_view line = reader.ReadLineView();
        if (line.empty()) {
            t.AddEmptyLine();
            continue;
        }
        if (!t.Start.empty()) ++at;  // the blank that joins it to the line before
        t.AddLine(at, static_cast<std::uint32_t>(line.size()));
        at += static_cast<std::uint32_t>(line.size());
    }
}

// Calls line(begin, length) for each of the pieces where it stands in the
// bytes; false, at the first that does not stand there or that line() says
// false to, when they do not make the bytes.
template <class Line>
bool ForEachPiece(const Book::HeldText& held, Line line)
{
    const std::string_view bytes = held.bytes;
    const std::vector<std::uint32_t>& pieces = *held.pieces;
    std::size_t pos = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const std::uint32_t length = pieces[k];
        if (pos == bytes.size() || bytes.size() - pos < length || length > BaseTextReader::MaxLineLength) return false;
        if (!line(pos, length)) return false;
        pos += length;
        if (bytes.size() - pos >= 2 && bytes[pos] == '\r' && bytes[pos + 1] == '\n') pos += 2;
        else if (pos == bytes.size() ? k + 1 != pieces.size() : length != BaseTextReader::MaxLineLength) return false;
    }
    return pos == bytes.size();
}

// FindLines from the pieces, when they make the bytes: then true.
bool FindLinesOf(const Book::HeldText& held, BookText& t)
{
    if (held.pieces) {
        const std::size_t empty = static_cast<std::size_t>(std::count(held.pieces->begin(), held.pieces->end(), 0u));
        t.Before.reserve(held.pieces->size());
        for (auto* table : {&t.Start, &t.Length, &t.Raw}) table->reserve(held.pieces->size() - empty);
        t.BlockLine.reserve((held.bytes.size() >> BookText::BlockBits) + 1);
        // As the reader cuts them only when no piece holds a line end or the end of the data.
        const char* bytes = held.bytes.data();
        std::uint32_t at = 0;
        const bool made = !std::memchr(bytes, 26, held.bytes.size()) &&
                          ForEachPiece(held, [&](std::size_t begin, std::uint32_t length) {
                              if (length == 0) {
                                  t.AddEmptyLine();
                                  return true;
                              }
                              if (std::memchr(bytes + begin, '\r', length)) return false;
                              if (!t.Start.empty()) ++at;
                              t.AddLine(at, length);
                              at += length;
                              return true;
                          });
        if (made) return true;
        t = BookText{};
    }
    FindLines(held, t);
    return false;
}

// The lines of a held text into its part of the stream at `offset`, where
// FindLinesOf placed them, from the pieces when it found them there.
void PlaceLines(const Book::HeldText& held, bool fromPieces, BookText& t, char* stream, std::uint32_t offset)
{
    char* part = stream + offset;
    std::uint32_t k = 0;
    const auto place = [&](const char* line, std::size_t length) {
        if (length == 0) return;
        if (k > 0) part[t.Start[k] - 1] = ' ';
        std::memcpy(part + t.Start[k], line, length);
        ++k;
    };
    if (fromPieces) {
        ForEachPiece(held, [&](std::size_t begin, std::uint32_t length) {
            place(held.bytes.data() + begin, length);
            return true;
        });
    } else {
        BaseTextReader reader;
        reader.OpenMemory(held.bytes, 1);
        while (!reader.AtEnd()) {
            const std::string_view line = reader.ReadLineView();
            place(line.data(), line.size());
        }
    }
    for (std::uint32_t& start : t.Start) start += offset;
    t.Begin += offset;
    t.End += offset;
}

// Slice `slice` of `slices` of the memory at [data, data + size) is given its
// pages now, so that the threads share the cost of their first use.
void TakePages([[maybe_unused]] char* data, [[maybe_unused]] std::size_t size, [[maybe_unused]] std::size_t slice,
               [[maybe_unused]] std::size_t slices)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    constexpr std::uintptr_t Page = 4096;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + Page - 1) & ~(Page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(Page - 1);
    if (to <= from) return;
    const std::uintptr_t each = ((to - from) / slices + Page - 1) & ~(Page - 1);
    const std::uintptr_t a = std::min(to, from + slice * each), b = std::min(to, a + each);
    if (a < b) ::madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);  // a hint: may fail
#endif
}

}  // namespace

// Each text's lines are found on a thread of their own, as the stream's pages
// are taken; then each text's lines go into its place in the stream.
void Book::TakeHeldTexts(const std::vector<HeldText>& held, const std::function<void(std::size_t)>& read)
{
    Clear();
    const std::size_t n = held.size();
    texts_.assign(n, BookText{});
    // The stream holds no more than the texts, and has a blank at most where
    // they have a line end.
    std::size_t most = 0, ends = 0;
    for (const HeldText& h : held) {
        most += h.bytes.size();
        if (h.pieces) ends += h.pieces->size();
    }
    stream_.reserve(most);
    constexpr std::size_t Slices = 4, AtOnce = 4;
    std::vector<char> fromPieces(n);
    ForEachAtOnce(Slices + n, AtOnce, [&](std::size_t i) {
        if (i < Slices) TakePages(stream_.data(), most - std::min(most, ends), i, Slices);
        else fromPieces[i - Slices] = FindLinesOf(held[i - Slices], texts_[i - Slices]);
    });
    std::vector<std::uint32_t> offsets(n);
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < n; ++i) {
        offsets[i] = size;
        size += texts_[i].End;
    }
    stream_.resize(size);
    ForEachAtOnce(n, AtOnce, [&](std::size_t i) {
        PlaceLines(held[i], fromPieces[i], texts_[i], stream_.data(), offsets[i]);
        if (read) read(i);
    });
}

void Book::Clear()
{
    tables_.clear();
    stream_.clear();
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
    stream_ = std::move(other.stream_);
    texts_ = std::move(other.texts_);
    other.Clear();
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
    tables_.push_front({n, caseSensitive, std::make_unique<ContextTable>(stream_, texts_, n, caseSensitive, turn)});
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
    const std::size_t n = context.size();
    if (key_.size() != n) key_.resize(n);
    char* key = key_.data();
    if (caseSensitive)
        for (std::size_t i = 0; i < n; ++i) key[i] = context[i];
    else
        for (std::size_t i = 0; i < n; ++i) key[i] = UpperAscii(context[i]);
    stream_ = book.stream_.data();
    size_ = book.stream_.size();
    looked_ = false;
    // Two bytes find their occurrences at once; a longer context is worth its place.
    const bool there = at != None && context.size() > 2 &&
                       std::size_t{at} + context.size() <= book.stream_.size() &&
                       std::memcmp(book.stream_.data() + at, context.data(), context.size()) == 0;
    at_ = there ? at : None;
}

void Book::Finder::Look()
{
    const auto n = static_cast<std::uint32_t>(key_.size());
    // The table asked for last stands first: mostly the one wanted, found without a walk.
    const std::list<Entry>& tables = book_->tables_;
    const bool latest = !tables.empty() && tables.front().n == n && tables.front().caseSensitive == caseSensitive_;
    const ContextTable& table = latest ? *tables.front().table : book_->Table(n, caseSensitive_);
    table_ = &table;
    std::tie(first_, end_) = at_ != None ? table.GroupAt(at_) : std::pair<const std::uint32_t*, const std::uint32_t*>{};
    if (!first_) {
        std::tie(first_, end_) = table.Find(key_.data());
        at_ = None;
    }
    looked_ = true;
}

namespace {

// FindFirst as the search compares: a to z folded in hay when case is ignored
// (the key is folded then).
std::size_t FindFirstAsCompared(const char* hay, std::size_t size, const char* key, std::size_t n, bool caseSensitive)
{
    if (caseSensitive) return FindFirst(hay, size, key, n);
    if (n == 0 || n > size) return std::string::npos;
    for (std::size_t p = 0; p + n <= size; ++p)
        if (UpperAscii(hay[p]) == key[0] && SameAsCompared(hay + p + 1, key + 1, n - 1, false)) return p;
    return std::string::npos;
}

#if defined(__SSE2__)
// Sixteen bytes from p, a to z folded when Fold: the bytes from 0x80 compare as negative.
template <bool Fold>
inline __m128i Load(const char* s, std::uint32_t p)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
    if constexpr (!Fold) return v;
    const __m128i lower =
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
    return _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}

// The places of p, p + 1, ... p + 15 whose first two bytes are those of the
// key (or the first, with one byte), one bit each.
template <bool Pair, bool Fold>
inline std::uint32_t Candidates(const char* s, std::uint32_t p, __m128i first, __m128i second)
{
    __m128i match = _mm_cmpeq_epi8(Load<Fold>(s, p), first);
    if constexpr (Pair) match = _mm_and_si128(match, _mm_cmpeq_epi8(Load<Fold>(s, p + 1), second));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(match));
}

// The first of the candidates at p + (bit) that holds the whole key; npos when none does.
template <bool Fold>
inline std::size_t Verified(const char* s, std::uint32_t p, std::uint64_t bits, const char* key, std::uint32_t n)
{
    for (; bits != 0; bits &= bits - 1) {
        const std::uint32_t q = p + static_cast<std::uint32_t>(std::countr_zero(bits));
        if (n <= 2 || SameAsCompared(s + q + 2, key + 2, n - 2, !Fold)) return q;
    }
    return std::string::npos;
}

template <bool Pair, bool Fold>
std::size_t ScanBlocks(const char* s, std::size_t size, std::uint32_t x, std::uint32_t end, const char* key,
                       std::uint32_t n)
{
    const std::uint32_t last = end - n;  // the last place an occurrence may begin
    const __m128i first = _mm_set1_epi8(key[0]);
    const __m128i second = _mm_set1_epi8(Pair ? key[1] : 0);
    // Whole blocks: each of their places may begin an occurrence, and every byte read lies in s.
    const std::uint64_t whole = std::min<std::uint64_t>(std::uint64_t{last} + 1, size);
    std::uint32_t p = x;
    for (; p + 32 <= whole; p += 32) {
        const std::uint64_t bits = Candidates<Pair, Fold>(s, p, first, second) |
                                   std::uint64_t{Candidates<Pair, Fold>(s, p + 16, first, second)} << 16;
        if (bits == 0) continue;
        if (const std::size_t q = Verified<Fold>(s, p, bits, key, n); q != std::string::npos) return q - x;
    }
    for (; p + 16 <= whole; p += 16) {
        const std::uint32_t bits = Candidates<Pair, Fold>(s, p, first, second);
        if (bits == 0) continue;
        if (const std::size_t q = Verified<Fold>(s, p, bits, key, n); q != std::string::npos) return q - x;
    }
    if (p > last) return std::string::npos;
    if (p + 16 <= size) {
        // The last places, fewer than sixteen.
        const std::uint32_t bits = Candidates<Pair, Fold>(s, p, first, second) & ((2u << (last - p)) - 1);
        const std::size_t q = Verified<Fold>(s, p, bits, key, n);
        return q == std::string::npos ? q : q - x;
    }
    const std::size_t q = FindFirstAsCompared(s + p, end - p, key, n, !Fold);
    return q == std::string::npos ? q : q + (p - x);
}
#endif

// The first occurrence of key (1 to 4 bytes) in s[x, end), as an offset from x;
// npos when there is none. s holds `size` bytes and a terminating zero.
std::size_t ScanShort(const char* s, std::size_t size, std::uint32_t x, std::uint32_t end, const char* key,
                      std::uint32_t n, bool caseSensitive)
{
#if defined(__SSE2__)
    // Sixteen places at a time whose first two bytes match, each then checked whole.
    if (caseSensitive)
        return n > 1 ? ScanBlocks<true, false>(s, size, x, end, key, n) : ScanBlocks<false, false>(s, size, x, end, key, n);
    return n > 1 ? ScanBlocks<true, true>(s, size, x, end, key, n) : ScanBlocks<false, true>(s, size, x, end, key, n);
#else
    (void)size;
    return FindFirstAsCompared(s + x, end - x, key, n, caseSensitive);
#endif
}

// The first of the ascending [first, end) that is not below x, by halving
// without a branch on the comparison.
const std::uint32_t* Halve(const std::uint32_t* first, const std::uint32_t* end, std::uint32_t x)
{
    std::size_t length = static_cast<std::size_t>(end - first);
    if (length == 0) return end;
    while (length > 1) {
        const std::size_t half = length / 2;
        first = first[half] < x ? first + half : first;
        length -= half;
    }
    return first + (*first < x);
}

// The same, guessed from where x lies in the texts, which span [0, span), and
// galloping from the guess: a context's occurrences are spread fairly evenly
// through the texts, so the guess is mostly a few places off, and the search
// reads two or three places of a large table, the first of them without
// waiting for another, instead of a dozen one after the other.
const std::uint32_t* FirstNotBelow(const std::uint32_t* first, const std::uint32_t* end, std::uint32_t x,
                                   std::size_t span)
{
    const auto length = static_cast<std::size_t>(end - first);
    if (length <= 16) return Halve(first, end, x);
    const std::size_t guess = std::min(length - 1, static_cast<std::size_t>(std::uint64_t{x} * length / span));
    std::size_t below, above;  // first[below] < x <= first[above], below + 1 standing for the start
    if (first[guess] < x) {
        below = guess;
        for (std::size_t step = 1;; step *= 2) {
            above = below + step;
            if (above >= length - 1) {
                if (first[length - 1] < x) return end;
                above = length - 1;
                break;
            }
            if (first[above] >= x) break;
            below = above;
        }
        return Halve(first + below + 1, first + above + 1, x);
    }
    above = guess;
    for (std::size_t step = 1;; step *= 2) {
        if (above <= step) {
            if (first[0] >= x) return first;
            below = 0;
            break;
        }
        below = above - step;
        if (first[below] < x) break;
        above = below;
    }
    return Halve(first + below + 1, first + above + 1, x);
}

}  // namespace

std::uint32_t Book::Finder::Search(std::uint32_t x, std::uint32_t limit)
{
    const auto n = static_cast<std::uint32_t>(key_.size());
    if (n == 0 || x + n > limit) return None;
    if (!looked_) Look();
    const auto count = static_cast<std::size_t>(end_ - first_);
    // A context that occurs once occurs where it was told to stand: nothing to read.
    if (at_ != None && count == 1) return at_ >= x && at_ + n <= limit ? at_ : None;
    std::uint32_t from = x;
    if (n <= ScanUpTo && count * ScanBytes >= size_) {
        const std::uint32_t scanEnd = limit - x > ScanBytes ? x + ScanBytes : limit;
        const std::size_t q = ScanShort(stream_, size_, x, scanEnd, key_.data(), n, caseSensitive_);
        if (q != std::string::npos) return x + static_cast<std::uint32_t>(q);
        if (scanEnd == limit) return None;
        from = scanEnd - n + 1;  // the scan saw every occurrence before it
    }
    const std::uint32_t* it = FirstNotBelow(first_, end_, from, size_);
    return it == end_ || *it + n > limit ? None : *it;
}

std::size_t Book::Bytes() const
{
    std::size_t bytes = stream_.capacity();
    for (const BookText& t : texts_)
        bytes += (t.Start.capacity() + t.Length.capacity() + t.Raw.capacity() + t.Before.capacity() +
                  t.BlockLine.capacity()) * 4;
    return bytes + TableBytes();
}

}  // namespace quillor
