// FindNextChar over the texts in memory. It takes the same steps as the line
// search, with the same rotations, passes and hits, but crosses the steps in the
// middle of a text (a line, a space and the start of the next line, all of one
// text) in one jump through the index. The steps at a text's end, where the
// buffer can join two texts or stand alone, are taken one by one as written.
//
// Events are handled once per jump instead of once per step. The options can
// change only in an event turn, so reading the case switch once per jump sees
// what every step of it would have seen; a Stop in a turn ends the search after
// the one step that follows, as it does in the line search.
#include <algorithm>

#include "jump.h"
#include "search.h"
#include "window.h"

namespace quillor {

namespace {

// The buffer's line as an origin names it.
WindowLine Named(const Book& book, const Buffer& b)
{
    if (!b.text) return {};
    const BookText& t = book.Text(b.text);
    return {TextNumber(b.text), t.Raw[b.line] + 1, t.Length[b.line]};
}

}  // namespace

// The dead-end check's question over the texts in memory, window for window as
// WholePassWindows asks it of the files: the windows inside each text through
// the index, the few at its end one by one.
bool Engine::IndexSearch::ContextOccurs(const std::string& context, bool caseSensitive, const RotationReach& reach)
{
    const Book& book = e_.book_;
    const auto n = static_cast<std::uint32_t>(context.size());
    const std::string& stream = book.Stream();
    Book::Finder finder;
    finder.Reset(e_.book_, context, caseSensitive);
    const auto line = [&](const BookText& t, std::uint32_t j, std::uint32_t length) {
        return stream.substr(t.Start[j], std::min(length, t.Length[j]));
    };
    const auto matches = [&](const std::string& window) {
        return MatchInWindow(window, context, e_.foldedContext_, caseSensitive, folded_) != std::string::npos;
    };
    std::vector<TextEnd> ends;
    for (int i = 1; i <= book.TextCount(); ++i) {
        const BookText& t = book.Text(i);
        const std::uint32_t m = t.Lines();
        if (m == 0) {
            ends.push_back({});
            continue;
        }
        for (std::uint32_t j = 0; j + 2 <= m;) {
            const JumpResult jump = Jump(t, j, m - 2, n, finder);
            if (jump.found) return true;
            if (jump.line == m - 2) break;
            j = jump.line + 1;
        }
        ends.push_back({line(t, m - 1, t.Length[m - 1]), line(t, 0, n + 1), t.Raw[m - 1] + 1 < t.RawCount});
    }
    return AnyEndWindow(ends, reach, matches);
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
void Engine::IndexSearch::Prepare(std::uint32_t n)
{
    if (n == 0) return;
    for (bool caseSensitive; !e_.book_.HasTable(n, caseSensitive = e_.CaseSensitive());)
        e_.book_.Prepare(n, caseSensitive, [this] { e_.Turn(); });
}

void Engine::IndexSearch::WrapAtEnd() { e_.WrapInMemory(line_); }

// WrapAtEnd for a search of the texts in memory, whose readers stand at `line`:
// the lines each has read since its rewind.
void Engine::WrapInMemory(std::vector<std::uint32_t>& line)
{
    const TextNumber cur = curText_;
    std::uint32_t& r = line[cur.Index()];
    if (r != book_.Text(cur.Number()).RawCount) return;
    ++passes_[cur.Index()];
    MarkWrapped(cur);
    host_.ShowPass(passes_, cur.Index());
    r = 0;
    NextBaseText();
    if (SearchOpensAtRandomLine()) line[curText_.Index()] = 0;
}

std::optional<char> Engine::IndexSearch::Find(const std::string& context)
{
    const Book& book = e_.book_;
    const auto n = static_cast<std::uint32_t>(context.size());
    const std::string& stream = book.Stream();
    // A window made of the buffer line and the look-ahead, from the texts as read
    // or as folded (the one to compare, when case is ignored).
    const auto makeWindow = [&](std::string& window, const std::string& from, const Buffer& b, const Buffer& l) {
        window.clear();
        if (b.text) {
            const BookText& t = book.Text(b.text);
            window.append(from, t.Start[b.line], t.Length[b.line]);
        }
        if (l.text) {
            const BookText& t = book.Text(l.text);
            window += ' ';
            window.append(from, t.Start[l.line], std::min(n + 1, t.Length[l.line]));
        }
    };

    // A reader's move on through its text, counted as the lines it reads.
    const auto readTo = [this](std::uint32_t& r, std::uint32_t to) {
        e_.linesRead_ += to - r;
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

    // The context's occurrences, set up again only when the case switch changes.
    Book::Finder& finder = finder_;
    int finderMode = -1;

    char result = 0;
    for (;;) {
        e_.Turn();
        Prepare(n);
        const TextNumber cur = e_.curText_;
        const BookText& t = book.Text(cur.Number());
        std::uint32_t& r = line_[cur.Index()];

        if (e_.runState_ == rsRunning && B.text == cur.Number() && B.line <= LastRegularLine(t)) {
            const bool caseSensitive = e_.CaseSensitive();
            if (finderMode != caseSensitive) {
                finder.Reset(e_.book_, context, caseSensitive);
                finderMode = caseSensitive;
            }
            const auto last = static_cast<std::uint32_t>(LastRegularLine(t));
            const JumpResult jump = Jump(t, B.line, last, n, finder);
            readTo(r, t.Raw[jump.line + 1] + 1);
            if (jump.found) {
                result = stream[jump.position + n];
                const Buffer b{cur.Number(), jump.line};
                e_.CountHit(OriginInWindow(Named(book, b), Named(book, {b.text, b.line + 1}),
                                           jump.position - t.Start[b.line], n));
                break;
            }
            B = {cur.Number(), jump.line + 1};
            continue;
        }

        // One step as the line search takes it.
        Buffer L;
        const std::uint32_t next = t.FirstAtOrAfter(r);
        if (next < t.Lines()) {
            readTo(r, t.Raw[next] + 1);
            L = {cur.Number(), next};
        } else {
            readTo(r, t.RawCount);
        }
        WrapAtEnd();
        std::string& window = window_;
        makeWindow(window, stream, B, L);
        const bool caseSensitive = e_.CaseSensitive();
        if (!caseSensitive) makeWindow(folded_, e_.book_.Stream(false), B, L);
        const std::size_t p = FindFirst(caseSensitive ? window : folded_, caseSensitive ? context : e_.foldedContext_);
        // An occurrence that ends at the window's last character has nothing behind it.
        const bool found = p != std::string::npos && p + n < window.size();
        if (found) {
            result = window[p + n];
            e_.CountHit(OriginInWindow(Named(book, B), Named(book, L), p, n));
        } else {
            B = L;
        }
        if (found || e_.runState_ != rsRunning) break;
        if (e_.ContextOccursNowhere(context)) return std::nullopt;
    }
    return e_.SearchResult(result);
}

}  // namespace quillor
