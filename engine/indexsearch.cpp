// FindNextChar over the texts in memory. It takes the same steps as the line
// search, with the same rotations, passes and hits, but crosses the steps in the
// middle of a text (a line, a space and the start of the next line, all of one
// text) in one jump through the index. The steps at a text's end, where the
// buffer can join two texts or stand alone, are taken one by one, each answered
// from the index too.
//
// Events are handled once per jump instead of once per step. The options can
// change only in an event turn, so reading the case switch once per jump sees
// what every step of it would have seen; a Stop in a turn ends the search after
// the one step that follows, as it does in the line search.
#include <algorithm>
#include <cstring>

#include "jump.h"
#include "letters.h"
#include "search.h"
#include "window.h"

namespace quillor {

namespace {

// The buffer's line as an origin names it.
inline WindowLine Named(const Book& book, const Buffer& b)
{
    if (!b.text) return {};
    const BookText& t = book.Text(b.text);
    return {TextNumber(b.text), t.Raw[b.line] + 1, t.Length[b.line]};
}

}  // namespace

// The dead-end check's question over the texts in memory, window for window as
// WholePassWindows asks it of the files: the windows inside each text through
// the index, those at the texts' ends one by one. The texts are those of the
// run's start, so an answer holds for the run: the ends' answers, which cost
// more than the index's, are kept.
// An occurrence of n characters at q has its character behind it in the window
// of the line it stands in, or of the line before when it begins a line. The
// first occurrence in that window ends no later, so the search finds it there.
bool Engine::IndexSearch::Inside(std::uint32_t q, std::uint32_t n) const
{
    const Book& book = e_.book_;
    int i = 1;
    while (book.Text(i).End <= q) ++i;
    const BookText& t = book.Text(i);
    const std::uint32_t m = t.Lines();
    if (m < 2) return false;
    const std::uint32_t k = t.LineAt(q);
    const std::uint32_t need = q + n + 1;
    return (k >= 1 && k - 1 <= m - 2 && WindowEnd(t, k - 1, n) >= need) || (k <= m - 2 && WindowEnd(t, k, n) >= need);
}

// Whether the search's context stands where the last hit left it, inside a
// text's window: mostly so, and those bytes were just read.
bool Engine::IndexSearch::InsideWhereLeft(const std::string& context) const
{
    const std::string& stream = e_.book_.Stream();
    const auto n = static_cast<std::uint32_t>(context.size());
    return n > 0 && searchAt_ != Book::Finder::None && std::size_t{searchAt_} + n <= stream.size() &&
           stream.compare(searchAt_, n, context) == 0 && (atInside_ || Inside(searchAt_, n));
}

bool Engine::IndexSearch::ContextOccurs(const std::string& context, bool caseSensitive, const RotationReach& reach)
{
    const Book& book = e_.book_;
    const auto n = static_cast<std::uint32_t>(context.size());
    // The search's own finder, when it holds this context: its occurrences are known.
    const bool same = mode_ == caseSensitive && &context == searched_;
    std::optional<Book::Finder> own;
    if (!same) own.emplace().Reset(e_.book_, context, caseSensitive);
    Book::Finder& finder = same ? finder_ : *own;
    // Inside a text, first where the last hit left the context.
    if (same && InsideWhereLeft(context)) return true;
    const auto [first, end] = finder.Occurrences();
    for (const std::uint32_t* it = first; it != end; ++it)
        if (Inside(*it, n)) return true;

    std::string key = context;
    key += static_cast<char>(caseSensitive);
    key += static_cast<char>(reach.Code());
    if (const auto known = endsOccur_.find(key); known != endsOccur_.end()) return known->second;
    const std::string& stream = book.Stream();
    const auto line = [&](const BookText& t, std::uint32_t j, std::uint32_t length) {
        return stream.substr(t.Start[j], std::min(length, t.Length[j]));
    };
    std::vector<TextEnd> ends;
    for (int i = 1; i <= book.TextCount(); ++i) {
        const BookText& t = book.Text(i);
        const std::uint32_t m = t.Lines();
        if (m == 0)
            ends.push_back({});
        else
            ends.push_back({line(t, m - 1, t.Length[m - 1]), line(t, 0, n + 1), t.Raw[m - 1] + 1 < t.RawCount});
    }
    std::string folded;
    FoldInto(folded, context);
    const bool occurs = AnyEndWindow(ends, reach, [&](const std::string& window) {
        return MatchInWindow(window, context, folded, caseSensitive, folded_) != std::string::npos;
    });
    // Bounded, however long the run: a context asked again after this is asked afresh.
    if (endsOccur_.size() >= (1u << 16)) endsOccur_.clear();
    endsOccur_.emplace(std::move(key), occurs);
    return occurs;
}

bool Engine::IndexSearch::AnyLine()
{
    for (int i = 1; i <= e_.book_.TextCount(); ++i)
        if (e_.book_.Text(i).Lines() > 0) return true;
    return false;
}

// The first search of a context length in a case mode builds its table, and the
// window has its turns meanwhile, as between steps. Should the case switch
// change in one of them, the other mode's table follows.
bool Engine::IndexSearch::Prepare(std::uint32_t n)
{
    bool caseSensitive = e_.CaseSensitive();
    if (n == 0) return caseSensitive;
    while (!e_.book_.HasTable(n, caseSensitive)) {
        e_.book_.Prepare(n, caseSensitive, [this] { e_.Turn(); });
        caseSensitive = e_.CaseSensitive();
    }
    return caseSensitive;
}

inline void Engine::WrapEnded(std::vector<std::uint32_t>& line)
{
    const TextNumber cur = curText_;
    ++passes_[cur.Index()];
    MarkWrapped(cur);
    host_.ShowPass(passes_, cur.Index());
    line[cur.Index()] = 0;
    NextBaseText();
    if (SearchOpensAtRandomLine()) line[curText_.Index()] = 0;
}

// WrapAtEnd for a search of the texts in memory, whose readers stand at `line`:
// the lines each has read since its rewind.
bool Engine::WrapInMemory(std::vector<std::uint32_t>& line)
{
    if (line[curText_.Index()] != book_.Text(curText_.Number()).RawCount) return false;
    WrapEnded(line);
    return true;
}

inline bool Engine::IndexSearch::WrapAtEnd()
{
    const std::size_t i = e_.curText_.Index();
    if (line_[i] != ends_[i].rawCount) return false;
    e_.WrapEnded(line_);
    return true;
}

// Where the key's blanks stand, and which bytes follow one of them.
void Engine::IndexSearch::KnowBlanks(std::uint32_t n)
{
    const char* key = finder_.Key().data();
    blanks_.clear();
    follow_.fill(0);
    for (std::uint32_t j = n; j-- > 0;) {
        if (key[j] != ' ') continue;
        blanks_.push_back(j);  // the last first
        // Any first character of l's start may follow a blank that ends the context.
        if (j + 1 == n)
            follow_.fill(~std::uint64_t{0});
        else
            follow_[static_cast<unsigned char>(key[j + 1]) >> 6] |= std::uint64_t{1} << (key[j + 1] & 63);
    }
    blanksKnown_ = true;
}

// The first occurrence that holds the blank of the window of the bl characters
// at bs, a blank and the ll at ls, as a position in the window; None when none
// does. With the blank at the context's j-th character it begins j before it:
// the larger j, the earlier.
inline std::uint32_t Engine::IndexSearch::AcrossBlank(std::uint32_t bs, std::uint32_t bl, std::uint32_t ls,
                                                      std::uint32_t ll, std::uint32_t n)
{
    const char* c = finder_.Text();
    const char* key = finder_.Key().data();
    const bool caseSensitive = finder_.CaseSensitive();
    if (!blanksKnown_) KnowBlanks(n);
    if (ll == 0) return Book::Finder::None;
    const char next = AsCompared(c[ls], caseSensitive);
    if (const auto first = static_cast<unsigned char>(next); !(follow_[first >> 6] >> (first & 63) & 1))
        return Book::Finder::None;
    for (const std::uint32_t j : blanks_) {
        // What follows the blank, and the character behind it, must be in l's start.
        if (j <= bl && n - 1 - j < ll && (j + 1 == n || next == key[j + 1]) &&
            SameAsCompared(c + bs + bl - j, key, j, caseSensitive) &&
            SameAsCompared(c + ls, key + j + 1, n - 1 - j, caseSensitive))
            return bl - j;
    }
    return Book::Finder::None;
}

inline std::uint32_t Engine::IndexSearch::AcrossBlank(const Buffer& b, const Buffer& l, std::uint32_t n)
{
    std::uint32_t bs = 0, bl = 0;
    if (b.text) {
        const Ends& t = ends_[static_cast<std::size_t>(b.text - 1)];
        bs = t.start[b.line];
        bl = t.length[b.line];
    }
    const Ends& t = ends_[static_cast<std::size_t>(l.text - 1)];
    return AcrossBlank(bs, bl, t.start[l.line], std::min(n + 1, t.length[l.line]), n);
}

// Whether text i holds no occurrence from its first line on, asked of the
// finder once for each set-up.
inline bool Engine::IndexSearch::NothingIn(int i)
{
    Ends& t = ends_[static_cast<std::size_t>(i - 1)];
    if (t.nothingIn >> 1 != finderSerial_)
        t.nothingIn = finderSerial_ << 1 | (finder_.Next(t.start[0], t.end) == Book::Finder::None);
    return t.nothingIn & 1;
}

// The first line of text i at or behind raw line r, when the step that joins it
// to b, the jump from there and the text's last step find nothing; None when
// they might. The rest of the text holds no occurrence, so only the join can,
// across its blank.
inline std::uint32_t Engine::IndexSearch::FindsNothingFrom(int i, std::uint32_t r, const Buffer& b, std::uint32_t n)
{
    constexpr std::uint32_t None = Book::Finder::None;
    const Ends& t = ends_[static_cast<std::size_t>(i - 1)];
    const std::uint32_t j = t.FirstAtOrAfter(e_.book_.Text(i), r);
    if (j >= t.lines || static_cast<long long>(j) > t.lastRegular) return None;
    if (AcrossBlank(b, {i, j}, n) != None) return None;
    if (r == 0 ? !NothingIn(i) : finder_.Next(t.start[j], t.end) != None) return None;
    return j;
}

// The buffer after text i's last step: its last line, which was the look-ahead,
// or none, when empty lines follow that line and it was searched alone.
inline Buffer Engine::IndexSearch::AfterLastStep(int i) const
{
    return ends_[static_cast<std::size_t>(i - 1)].afterLast;
}

// The window of b's line, a blank and the first n + 1 characters of l's line
// (either may be none) lies in the texts in memory as one piece when l is the
// line after b, else as b's line and l's start. The occurrences inside a piece
// come from the index; those across the blank from a few bytes copied.
// `clearB`: no occurrence stands from b's line to its text's end.
inline Engine::IndexSearch::StepMatch Engine::IndexSearch::MatchStep(const Buffer& b, const Buffer& l, std::uint32_t n,
                                                                     bool clearB)
{
    constexpr std::uint32_t None = Book::Finder::None;
    if (n == 0) return {};
    const Book& book = e_.book_;
    const std::string& s = book.Stream();
    std::uint32_t bs = 0, bl = 0, ls = 0, ll = 0;
    if (b.text) {
        const BookText& t = book.Text(b.text);
        bs = t.Start[b.line];
        bl = t.Length[b.line];
    }
    if (l.text) {
        const BookText& t = book.Text(l.text);
        ls = t.Start[l.line];
        ll = std::min(n + 1, t.Length[l.line]);
    }
    // Where the window's position w stands in the texts; the blank stands nowhere.
    const auto at = [&](std::uint32_t w) { return w < bl ? bs + w : w > bl ? ls + (w - bl - 1) : None; };
    const auto hit = [&](std::uint32_t p) {
        const std::uint32_t w = p + n;
        return StepMatch{true, p, w == bl ? ' ' : s[at(w)], at(p + 1)};
    };
    if (b.text && l.text && b.text == l.text && l.line == b.line + 1) {
        if (clearB) return {};
        const std::uint32_t q = finder_.Next(bs, ls + ll - 1);
        return q == None ? StepMatch{} : hit(q - bs);
    }
    if (b.text) {
        // With the look-ahead there, one that ends with the line has the blank behind it.
        const std::uint32_t q = clearB ? None : finder_.Next(bs, l.text ? bs + bl : bs + bl - 1);
        if (q != None) return hit(q - bs);
        if (!l.text) return {};
    }
    // The rest hold the blank, or lie in l's start.
    if (const std::uint32_t p = AcrossBlank(bs, bl, ls, ll, n); p != None) return hit(p);
    const char* c = finder_.Text();
    const char* key = finder_.Key().data();
    const bool caseSensitive = finder_.CaseSensitive();
    if (ll > n && AsCompared(c[ls], caseSensitive) == key[0] && SameAsCompared(c + ls, key, n, caseSensitive))
        return hit(bl + 1);
    return {};
}

std::optional<char> Engine::IndexSearch::Find(const std::string& context)
{
    searched_ = &context;
    const std::optional<char> c = Seek(context);
    searched_ = nullptr;
    return c;
}

std::optional<char> Engine::IndexSearch::Seek(const std::string& context)
{
    const Book& book = e_.book_;
    const auto n = static_cast<std::uint32_t>(context.size());
    const std::string& stream = book.Stream();

    // A reader's move on through its text, counted as the lines it reads (given
    // to the engine with the hit, the one that asks).
    std::uint32_t read = 0;
    const auto readTo = [&read](std::uint32_t& r, std::uint32_t to) {
        read += to - r;
        r = to;
    };

    e_.NextBaseText();
    if (e_.SearchOpensAtRandomLine()) {
        const BookText& t = book.Text(e_.curText_.Number());
        // Behind the line before it, where the line search's reader stops.
        if (t.Lines() > 0) {
            const std::uint32_t j = e_.rng_.IntBelow(t.Lines());
            line_[e_.curText_.Index()] = j == 0 ? 0 : t.Raw[j - 1] + 1;
        }
    }
    Buffer B;
    for (;;) {
        WrapAtEnd();
        if (e_.NoLineLeft()) return std::nullopt;
        const BookText& t = book.Text(e_.curText_.Number());
        std::uint32_t& r = line_[e_.curText_.Index()];
        const std::uint32_t j = t.FirstAtOrAfter(r);
        if (j < t.Lines()) {
            readTo(r, t.Raw[j] + 1);
            B = {e_.curText_.Number(), j};
            break;
        }
        readTo(r, t.RawCount);  // only empty lines were left
    }

    // The context's occurrences, set up again only when the case switch changes
    // in an event turn. The first set-up takes them from where the last hit
    // leaves this context, when it stands there.
    const std::uint32_t at = next_;
    searchAt_ = at;
    atInside_ = nextInside_ == n && n > 0;
    next_ = Book::Finder::None;
    nextInside_ = 0;
    mode_ = -1;
    // What the last failed jump knew.
    Clear clear;
    const auto follow = [&](bool caseSensitive) {
        if (mode_ == caseSensitive) return;
        finder_.Reset(e_.book_, context, caseSensitive, at);
        mode_ = caseSensitive;
        ++finderSerial_;
        blanksKnown_ = false;  // the key is folded in one mode only
        clear = {};
    };

    char result = 0;
    bool occurs = false;  // the context is known to occur inside a text
    // The options change only in an event turn, and the turn after a text's
    // end comes before the next step, as in the line search: a turn is due
    // after a wrap, and after a jump that used up its budget.
    bool turn = true;
    for (;;) {
        if (turn) {
            e_.Turn();
            if (e_.CaseSensitive() != mode_) follow(Prepare(n));
        }
        const TextNumber cur = e_.curText_;
        const BookText& t = book.Text(cur.Number());
        std::uint32_t& r = line_[cur.Index()];
        bool wrapped = false;
        if (const long long regular = ends_[cur.Index()].lastRegular;
            e_.runState_ == rsRunning && B.text == cur.Number() && B.line <= regular) {
            const auto last = static_cast<std::uint32_t>(regular);
            const JumpResult jump = Jump(t, B.line, last, n, finder_);
            readTo(r, t.Raw[jump.line + 1] + 1);
            if (jump.found) {
                result = stream[jump.position + n];
                next_ = jump.position + 1;
                nextInside_ = jump.position + n + 2 <= WindowEnd(t, jump.line, n) ? n : 0;
                finder_.Foresee(next_);
                const Buffer b{cur.Number(), jump.line};
                e_.linesRead_ += read;
                e_.CountHit(OriginInWindow(Named(book, b), Named(book, {b.text, b.line + 1}),
                                           jump.position - t.Start[b.line], n));
                break;
            }
            if (jump.clear == Book::Finder::None) {
                B = {cur.Number(), jump.line + 1};
                turn = jump.line != last;
                continue;
            }
            // Nothing is left to find in the text: its next step, the last,
            // finds nothing and reads the text to its end. Its last line was
            // the look-ahead, or is searched alone when empty lines follow.
            clear = {cur.Number(), jump.clear};
            B = AfterLastStep(cur.Number());
            readTo(r, t.RawCount);
            wrapped = WrapAtEnd();
        } else if (const std::uint32_t j = e_.runState_ == rsRunning && B.text != cur.Number() &&
                                                   (!B.text || clear.Covers(book, B))
                                               ? FindsNothingFrom(cur.Number(), r, B, n)
                                               : Book::Finder::None;
                   j != Book::Finder::None) {
            // The step that joins the text's next line to the buffer, the jump
            // from there and the text's last step find nothing, and read it to its end.
            clear = {cur.Number(), t.Start[j]};
            B = AfterLastStep(cur.Number());
            readTo(r, t.RawCount);
            wrapped = WrapAtEnd();
        } else {
            // One step as the line search takes it.
            Buffer L;
            const std::uint32_t next = t.FirstAtOrAfter(r);
            if (next < t.Lines()) {
                readTo(r, t.Raw[next] + 1);
                L = {cur.Number(), next};
            } else {
                readTo(r, t.RawCount);
            }
            wrapped = WrapAtEnd();
            const StepMatch match = MatchStep(B, L, n, clear.Covers(book, B));
            if (match.found) {
                result = match.c;
                next_ = match.next;
                finder_.Foresee(next_);
                e_.linesRead_ += read;
                e_.CountHit(OriginInWindow(Named(book, B), Named(book, L), match.p, n));
                break;
            }
            B = L;
        }
        // A Stop seen in the last turn ends the search after this step.
        if (e_.runState_ != rsRunning) break;
        if (e_.RoundCompleted()) {
            // Known to occur, the context asks the dead-end check nothing; the next round begins.
            if (occurs || (occurs = InsideWhereLeft(context)))
                e_.StartRound();
            else if (e_.ContextOccursNowhere(context))
                return std::nullopt;
        }
        turn = wrapped;
    }
    return e_.SearchResult(result);
}

}  // namespace quillor
