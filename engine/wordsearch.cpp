// The book method with words as units: the search steps of the characters'
// search, with a line's words as the buffer and the first m + 1 words of the
// next line with words as the look-ahead (m, the words of the context). Lines
// without a word count as empty ones. The indexed search takes the same steps
// through the word index, crossing the regular steps in the middle of a text in
// one jump, as the characters' indexed search does.
#include "wordsearch.h"

#include <algorithm>

#include "jump.h"
#include "search.h"
#include "window.h"

namespace quillor {

namespace {

// Whether a window given as text (lines joined by blanks) holds the context
// with a word after it.
bool WordWindowMatches(const std::string& window, const Words& context, bool caseSensitive)
{
    Words words;
    SplitWords(window, words);
    return MatchWords(words, context, caseSensitive) != std::string::npos;
}

// The first m + 1 words of `words` appended to `window`.
void AppendLookAhead(Words& window, const Words& words, std::size_t m)
{
    window.insert(window.end(), words.begin(), words.begin() + static_cast<long>(std::min(m + 1, words.size())));
}

}  // namespace

std::optional<std::string> Engine::FindNextWord(const Words& context)
{
    StartRound();
    deadEnd_ = false;
    if (search_ == indexSearch_.get()) return wordIndexSearch_->Find(context);
    return wordLineSearch_->Find(context);
}

bool Engine::WordSearchCannotEnd(const Words* context)
{
    if (!RoundCompleted()) return false;
    StartRound();
    WordSearch& search = search_ == indexSearch_.get() ? static_cast<WordSearch&>(*wordIndexSearch_) : *wordLineSearch_;
    // As for characters: the text just ended and the one rotated to say where the rotation can still go.
    const RotationReach reach(texts_.size(), prevText_.Index(), curText_.Index());
    if (context ? search.ContextOccurs(*context, CaseSensitive(), reach) : search.AnyLine()) return false;
    deadEnd_ = true;
    return true;
}

WordBook& Engine::WordIndex()
{
    if (!words_.book.Built()) words_.book.Build(book_, [this] { Turn(); });
    return words_.book;
}

// --- Line by line ------------------------------------------------------------------------

namespace {

// A text's lines of words as the line search reads them for contexts of m
// words, from its first line (ReadWordLine), and whether the last is searched
// alone: when lines without words are left behind it.
struct WordLines {
    std::vector<Words> lines;
    bool lastAlone = false;
};

WordLines GroupWordLines(const WholePassWindows::Text& t, std::size_t m)
{
    WordLines g;
    Words words;
    bool open = false;  // the last one still short of m + 1 words
    std::size_t lastRead = 0;  // of the non-empty lines, the one the last line of words ended with
    for (std::size_t k = 0; k < t.lines.size(); ++k) {
        SplitWords(t.lines[k], words);
        if (words.empty()) continue;
        if (!open) g.lines.emplace_back();
        g.lines.back().insert(g.lines.back().end(), words.begin(), words.end());
        open = g.lines.back().size() < m + 1;
        lastRead = k;
    }
    // One short of m + 1 words was read to the end; a full one leaves what follows it.
    g.lastAlone = !g.lines.empty() && !open && (t.endsWithEmptyLine || lastRead + 1 < t.lines.size());
    return g;
}

}  // namespace

// As for characters with fewer than four texts: the reader stops behind the
// line of words before the drawn one.
void Engine::WordLineSearch::OpenAtRandomLine(std::size_t m)
{
    const auto* texts = wholePasses_.Texts(e_.baseFiles_);
    if (!texts) return;
    const auto count = static_cast<std::uint32_t>(GroupWordLines((*texts)[e_.curText_.Index()], m).lines.size());
    if (count == 0) return;
    std::uint32_t skip = e_.rng_.IntBelow(count);
    BaseTextReader& reader = e_.Reader(e_.curText_);
    reader.Rewind();
    for (; skip > 0; --skip) ReadWordLine(reader, m, lookAhead_, line_);
}

std::optional<std::string> Engine::WordLineSearch::Find(const Words& context)
{
    const std::size_t m = context.size();
    Words& B = buffer_;
    Words& L = lookAhead_;
    e_.NextBaseText();
    if (e_.SearchOpensAtRandomLine()) OpenAtRandomLine(m);
    do {
        e_.WrapAtEnd();
        if (e_.WordSearchCannotEnd(nullptr)) return std::nullopt;
        ReadWordLine(e_.Reader(e_.curText_), m, B, line_);
    } while (B.empty());

    std::string result;
    for (;;) {
        e_.Turn();
        ReadWordLine(e_.Reader(e_.curText_), m, L, line_);
        e_.WrapAtEnd();
        AppendLookAhead(B, L, m);

        const std::size_t p = MatchWords(B, context, e_.CaseSensitive());
        const bool found = p != std::string::npos;
        if (found) {
            result = B[p + m];
            e_.CountHit({});  // a word's origin is not kept
        } else {
            B.swap(L);
        }
        if (found || e_.runState_ != rsRunning) break;
        if (e_.WordSearchCannotEnd(&context)) return std::nullopt;
    }
    if (e_.runState_ != rsRunning) return std::nullopt;
    return result;
}

bool Engine::WordLineSearch::AnyLine()
{
    const auto* texts = wholePasses_.Texts(e_.baseFiles_);
    if (!texts) return true;
    for (const auto& t : *texts)
        for (const std::string& line : t.lines)
            if (CountWords(line) > 0) return true;
    return false;
}

// The windows a search that has rewound every text can still see, as
// WholePassWindows asks it for characters.
bool Engine::WordLineSearch::ContextOccurs(const Words& context, bool caseSensitive, const RotationReach& reach)
{
    const auto* texts = wholePasses_.Texts(e_.baseFiles_);
    if (!texts) return true;
    const std::size_t m = context.size();
    Words window;
    std::vector<TextEnd> ends;
    for (const auto& t : *texts) {
        const WordLines g = GroupWordLines(t, m);
        for (std::size_t k = 0; k + 1 < g.lines.size(); ++k) {
            window = g.lines[k];
            AppendLookAhead(window, g.lines[k + 1], m);
            if (MatchWords(window, context, caseSensitive) != std::string::npos) return true;
        }
        if (g.lines.empty()) {
            ends.push_back({});
            continue;
        }
        ends.push_back({JoinWords(g.lines.back()), JoinWords(g.lines.front(), 0, m + 1), g.lastAlone});
    }
    return AnyEndWindow(ends, reach, [&](const std::string& w) { return WordWindowMatches(w, context, caseSensitive); });
}

// --- Through the index -----------------------------------------------------------------

bool Engine::WordIndexSearch::AnyLine()
{
    const WordBook& book = e_.WordIndex();
    for (int i = 1; i <= book.TextCount(); ++i)
        if (book.Text(i).Lines() > 0) return true;
    return false;
}

bool Engine::WordIndexSearch::ContextOccurs(const Words& context, bool caseSensitive, const RotationReach& reach)
{
    WordBook& book = e_.WordIndex();
    const auto m = static_cast<std::uint32_t>(context.size());
    WordBook::Finder finder;
    finder.Reset(book, context, caseSensitive);
    const auto lineWords = [&](const BookText& t, std::uint32_t j, std::uint32_t most) {
        Words words;
        for (std::uint32_t p = t.Start[j]; p < t.Start[j] + std::min(most, t.Length[j]); ++p)
            words.push_back(book.WordAt(p));
        return JoinWords(words);
    };
    std::vector<TextEnd> ends;
    for (int i = 1; i <= book.TextCount(); ++i) {
        const BookText& t = book.Lines(m, i);
        const std::uint32_t lines = t.Lines();
        if (lines == 0) {
            ends.push_back({});
            continue;
        }
        for (std::uint32_t j = 0; j + 2 <= lines;) {
            const JumpResult jump = Jump(t, j, lines - 2, m, finder);
            if (jump.found) return true;
            if (jump.line == lines - 2) break;
            j = jump.line + 1;
        }
        ends.push_back({lineWords(t, lines - 1, t.Length[lines - 1]), lineWords(t, 0, m + 1),
                        t.Raw[lines - 1] + 1 < t.RawCount});
    }
    return AnyEndWindow(ends, reach, [&](const std::string& w) { return WordWindowMatches(w, context, caseSensitive); });
}

const std::vector<std::uint32_t>& Engine::WordIndexSearch::Key(const Words& context, bool caseSensitive)
{
    KeyCache& cache = keys_[caseSensitive];
    if (!cache.valid || cache.context != context) {
        e_.WordIndex().Key(context, caseSensitive, cache.key);
        cache.context = context;
        cache.valid = true;
    }
    return cache.key;
}

void Engine::WordIndexSearch::KeepKeysFor(const Words& context, std::uint32_t found)
{
    const WordBook& book = e_.WordIndex();
    for (const bool caseSensitive : {false, true}) {
        KeyCache& cache = keys_[caseSensitive];
        if (!cache.valid || cache.context != context || context.empty()) {
            cache.valid = false;
            continue;
        }
        cache.context.erase(cache.context.begin());
        cache.context.push_back(book.WordAt(found));
        cache.key.erase(cache.key.begin());
        cache.key.push_back(book.Stream(caseSensitive)[found]);
    }
}

void Engine::WordIndexSearch::WrapAtEnd() { e_.WrapInMemory(line_); }

std::optional<std::string> Engine::WordIndexSearch::Find(const Words& context)
{
    const auto m = static_cast<std::uint32_t>(context.size());
    WordBook& book = e_.WordIndex();
    // The window of a buffer line and the look-ahead, as positions in the book.
    const auto makeWindow = [&](const Buffer& b, const Buffer& l) {
        window_.clear();
        if (b.text) {
            const BookText& t = book.Lines(m, b.text);
            for (std::uint32_t p = t.Start[b.line]; p < t.Start[b.line] + t.Length[b.line]; ++p) window_.push_back(p);
        }
        if (l.text) {
            const BookText& t = book.Lines(m, l.text);
            for (std::uint32_t p = t.Start[l.line]; p < t.Start[l.line] + std::min(m + 1, t.Length[l.line]); ++p)
                window_.push_back(p);
        }
    };

    e_.NextBaseText();
    if (e_.SearchOpensAtRandomLine()) {
        const BookText& t = book.Lines(m, e_.curText_.Number());
        // Behind the line before it, where the line search's reader stops.
        if (t.Lines() > 0) {
            const std::uint32_t j = e_.rng_.IntBelow(t.Lines());
            line_[e_.curText_.Index()] = j == 0 ? 0 : t.Raw[j - 1] + 1;
        }
    }
    Buffer B;
    for (;;) {
        WrapAtEnd();
        if (e_.WordSearchCannotEnd(nullptr)) return std::nullopt;
        const BookText& t = book.Lines(m, e_.curText_.Number());
        std::uint32_t& r = line_[e_.curText_.Index()];
        const std::uint32_t j = t.FirstAtOrAfter(r);
        if (j < t.Lines()) {
            r = t.Raw[j] + 1;
            B = {e_.curText_.Number(), j};
            break;
        }
        r = t.RawCount;  // only lines without words were left
    }

    // The context's occurrences and numbers, set up again only when the case switch changes.
    int finderMode = -1;
    int tableMode = -1;
    int keyMode = -1;
    const std::vector<std::uint32_t>* key = nullptr;
    const auto keyIn = [&](bool caseSensitive) -> const std::vector<std::uint32_t>& {
        if (keyMode != caseSensitive) {
            key = &Key(context, caseSensitive);
            keyMode = caseSensitive;
        }
        return *key;
    };
    std::string result;
    for (;;) {
        e_.Turn();
        // The first search of a number of words in a case mode builds its table
        // (asked again only when the mode changes: only a table of the other mode can put it out).
        if (tableMode != e_.CaseSensitive()) {
            for (bool caseSensitive; m > 0 && !book.HasTable(m, caseSensitive = e_.CaseSensitive());)
                book.Prepare(m, caseSensitive, [this] { e_.Turn(); });
            tableMode = e_.CaseSensitive();
        }
        const TextNumber cur = e_.curText_;
        const BookText& t = book.Lines(m, cur.Number());
        std::uint32_t& r = line_[cur.Index()];

        if (e_.runState_ == rsRunning && B.text == cur.Number() && B.line <= LastRegularLine(t)) {
            const bool caseSensitive = e_.CaseSensitive();
            if (finderMode != caseSensitive) {
                finder_.Reset(book, keyIn(caseSensitive), caseSensitive);
                finderMode = caseSensitive;
            }
            const JumpResult jump = Jump(t, B.line, static_cast<std::uint32_t>(LastRegularLine(t)), m, finder_);
            r = t.Raw[jump.line + 1] + 1;
            if (jump.found) {
                result = book.WordAt(jump.position + m);
                KeepKeysFor(context, jump.position + m);
                e_.CountHit({});  // a word's origin is not kept
                break;
            }
            B = {cur.Number(), jump.line + 1};
            continue;
        }

        // One step as the line search takes it.
        Buffer L;
        const std::uint32_t next = t.FirstAtOrAfter(r);
        if (next < t.Lines()) {
            r = t.Raw[next] + 1;
            L = {cur.Number(), next};
        } else {
            r = t.RawCount;
        }
        WrapAtEnd();
        makeWindow(B, L);
        const bool caseSensitive = e_.CaseSensitive();
        const std::vector<std::uint32_t>& stream = book.Stream(caseSensitive);
        const std::vector<std::uint32_t>& numbers = keyIn(caseSensitive);
        const auto occursAt = [&](std::size_t p) {
            for (std::uint32_t k = 0; k < m; ++k)
                if (stream[window_[p + k]] != numbers[k]) return false;
            return true;
        };
        std::size_t p = 0;
        while (m > 0 && p + m <= window_.size() && !occursAt(p)) ++p;
        // The first occurrence counts; with no word after it in the window there is no match.
        const bool found = m > 0 && p + m < window_.size();
        if (found) {
            result = book.WordAt(window_[p + m]);
            KeepKeysFor(context, window_[p + m]);
            e_.CountHit({});  // a word's origin is not kept
        } else {
            B = L;
        }
        if (found || e_.runState_ != rsRunning) break;
        if (e_.WordSearchCannotEnd(&context)) return std::nullopt;
    }
    if (e_.runState_ != rsRunning) return std::nullopt;
    return result;
}

}  // namespace quillor
