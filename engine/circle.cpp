// A run that can only repeat itself. A context whose every occurrence stands in
// one line of one text, with its character in that line's window, and which no
// join of a text's end to another text's line can make, gives the same next
// character wherever a search starts: the hit is forced. Once every hit since
// some point was forced and a context comes again, the text from there on is
// the stretch between, over and over.
#include <algorithm>
#include <array>

#include "engine.h"
#include "letters.h"
#include "window.h"

namespace quillor {

namespace {

// The hits kept at most: memory stays bounded however long a run goes without
// coming back to a context. A longer row starts afresh, so a circle of up to
// this many characters is still found, at worst this many characters late.
constexpr std::size_t MaxForcedHits = 1 << 16;

// Line starts ({at, length} in s) ordered by their bytes from k on as the search
// compares them, one that has ended before one that goes on: a radix sort in
// place, byte by byte, small runs by comparison. Each pass reads a byte of each
// start instead of two lines for each comparison.
template <class Start, class Less>
void SortStarts(Start* first, Start* last, std::uint32_t k, const char* s, bool caseSensitive, const Less& less)
{
    const auto size = static_cast<std::size_t>(last - first);
    if (size < 32) {
        std::sort(first, last, less);
        return;
    }
    const auto digit = [&](const Start& e) {
        return e.length > k ? 1u + static_cast<unsigned char>(AsCompared(s[e.at + k], caseSensitive)) : 0u;
    };
    std::array<std::size_t, 258> start{};
    for (std::size_t i = 0; i < size; ++i) {
        if (i + 16 < size) __builtin_prefetch(s + first[i + 16].at + k);
        ++start[digit(first[i]) + 1];
    }
    for (std::size_t b = 0; b < 257; ++b) start[b + 1] += start[b];
    std::array<std::size_t, 257> next;
    std::copy(start.begin(), start.end() - 1, next.begin());
    for (unsigned b = 0; b < 257; ++b) {
        while (next[b] < start[b + 1]) {
            Start e = first[next[b]];
            for (unsigned d = digit(e); d != b; d = digit(e)) std::swap(e, first[next[d]++]);
            first[next[b]++] = e;
        }
    }
    for (std::size_t b = 1; b < 257; ++b) SortStarts(first + start[b], first + start[b + 1], k + 1, s, caseSensitive, less);
}

}  // namespace

// The first characters of every line, sorted as the search compares them, to
// ask whether a context's part could begin the line a join brings (a search
// rotating into a text at any line): each as its place in the texts, eight
// bytes a line whatever its length.
void Engine::PrepareLineStarts(bool caseSensitive)
{
    std::vector<LineStart>& starts = lineStarts_[caseSensitive];
    if (!starts.empty()) return;
    const std::string_view stream = book_.Stream();
    std::size_t lines = 0;
    for (int i = 1; i <= book_.TextCount(); ++i) lines += book_.Text(i).Lines();
    starts.reserve(lines);
    for (int i = 1; i <= book_.TextCount(); ++i) {
        const BookText& t = book_.Text(i);
        for (std::uint32_t j = 0; j < t.Lines(); ++j)
            starts.push_back({t.Start[j], std::min<std::uint32_t>(t.Length[j], MaxDegree)});
    }
    SortStarts(starts.data(), starts.data() + starts.size(), 0, stream.data(), caseSensitive,
               [stream, caseSensitive](LineStart a, LineStart b) {
                   return CompareAsCompared(stream.substr(a.at, a.length), stream.substr(b.at, b.length),
                                            caseSensitive) < 0;
               });
}

// Whether the key, folded when case is ignored, could stand in a window that
// joins a text's last line, or a blank after it, to a line of a text.
bool Engine::JoinCanMake(const std::string& key, bool caseSensitive)
{
    const std::string_view stream = book_.Stream();
    const std::vector<LineStart>& starts = lineStarts_[caseSensitive];
    for (std::size_t s = 0; s < key.size(); ++s) {
        if (key[s] != ' ') continue;
        const std::string_view head(key.data(), s), rest(key.data() + s + 1, key.size() - s - 1);
        const auto at = std::lower_bound(starts.begin(), starts.end(), rest,
                                         [stream, caseSensitive](LineStart a, std::string_view b) {
                                             return CompareAsCompared(stream.substr(a.at, a.length), b, caseSensitive) < 0;
                                         });
        if (at == starts.end() || at->length < rest.size() ||
            !SameAsCompared(stream.data() + at->at, rest.data(), rest.size(), caseSensitive))
            continue;
        for (int i = 1; i <= book_.TextCount(); ++i) {
            const BookText& t = book_.Text(i);
            if (t.Lines() == 0) continue;
            const std::uint32_t last = t.Lines() - 1;
            if (t.Length[last] >= head.size() &&
                SameAsCompared(stream.data() + t.Start[last] + t.Length[last] - head.size(), head.data(), head.size(),
                               caseSensitive))
                return true;
        }
    }
    return false;
}

bool Engine::HitIsForced(const std::string& context, bool caseSensitive, CirclePlace& place)
{
    const auto n = static_cast<std::uint32_t>(context.size());
    if (n == 0) return false;
    Book::Finder& finder = circleFinder_;
    finder.Reset(book_, context, caseSensitive);
    // Most contexts stand in more than one line: their first and last occurrences tell.
    if (const auto [first, end] = finder.Occurrences(); first != end) {
        const auto lineOf = [this](std::uint32_t q) {
            int i = 1;
            while (book_.Text(i).End <= q) ++i;
            return std::pair(i, book_.Text(i).LineAt(q));
        };
        if (lineOf(*first) != lineOf(end[-1])) return false;
    }
    PrepareLineStarts(caseSensitive);
    std::string key;
    if (!caseSensitive) FoldInto(key, context);
    if (JoinCanMake(caseSensitive ? context : key, caseSensitive)) return false;
    int lineText = 0;
    std::uint32_t line = 0, first = 0;
    for (int i = 1; i <= book_.TextCount(); ++i) {
        const BookText& t = book_.Text(i);
        for (std::uint32_t x = t.Begin;;) {
            const std::uint32_t q = finder.Next(x, t.End);
            if (q == Book::Finder::None) break;
            const std::uint32_t k = t.LineAt(q);
            if (lineText == 0) {
                lineText = i;
                line = k;
                first = q;
            } else if (lineText != i || line != k) {
                return false;
            }
            x = q + 1;
        }
    }
    if (lineText == 0) return false;
    const BookText& t = book_.Text(lineText);
    // The first occurrence decides, when its character is in every window that
    // holds it: the line's window, or a last line's own characters, as that line
    // is searched alone or joined with whatever line the rotation brings.
    const std::uint32_t end = line + 1 < t.Lines() ? t.Start[line + 1] + std::min(n + 1, t.Length[line + 1])
                                                   : t.Start[line] + t.Length[line];
    if (first + n >= end) return false;
    place = {context, TextNumber(lineText), t.Raw[line] + 1};
    return true;
}

void Engine::ForgetForcedHits() { hitRow_.Clear(); }

// What is known of the texts' lines goes when the texts change.
void Engine::ForgetLineStarts()
{
    for (auto& starts : lineStarts_) starts.clear();
    for (auto& answers : forcedAnswers_) answers.Clear();
}

bool Engine::KnownForced(std::string_view context, bool caseSensitive)
{
    ForcedAnswers& answers = forcedAnswers_[caseSensitive];
    if (const ForcedAnswers::Answer known = answers.Find(context); known != ForcedAnswers::Unknown)
        return known == ForcedAnswers::Forced;
    CirclePlace place;
    const bool forced = HitIsForced(std::string(context), caseSensitive, place);
    answers.Keep(context, forced);
    return forced;
}

// The contexts of the hits are kept in a row since the last hit known not to be
// forced; whether a hit was forced is asked only when its context comes again,
// of the hits since then, the latest first, so a run that never comes back to a
// context pays for nothing but the row.
bool Engine::HitClosesCircle(const std::string& context)
{
    const bool caseSensitive = CaseSensitive();
    if (caseSensitive != forcedCaseSensitive_) {
        ForgetForcedHits();
        forcedCaseSensitive_ = caseSensitive;
    }
    if (hitRow_.Size() >= MaxForcedHits) ForgetForcedHits();
    const std::size_t from = hitRow_.Find(context);
    if (from != HitRow::None) {
        CirclePlace place;
        std::size_t k = hitRow_.Size();
        while (k > from) {
            HitRow::Hit& hit = hitRow_[k - 1];
            if (!hit.forced && !KnownForced(hit.Context(), caseSensitive)) break;
            hit.forced = true;
            --k;
        }
        if (k == from) {
            HitIsForced(context, caseSensitive, place);
            circle_ = std::move(place);
            return true;
        }
        // Hit k - 1 left a choice: the row starts behind it.
        hitRow_.DropFront(k);
    }
    hitRow_.Push();
    return false;
}

std::string Engine::CircleMessage() const
{
    if (!circle_) return {};
    return "\x84" + circle_->Context + "\x93 steht nur in Zeile " + std::to_string(circle_->Line) + " von " +
           TextName(circle_->Text) + "; von hier an wiederholt sich der Text.";
}

}  // namespace quillor
