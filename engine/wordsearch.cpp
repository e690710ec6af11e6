// The book method with words as units: the search steps of the characters'
// search, with a line's words as the buffer and the first m + 1 words of the
// next line with words as the look-ahead (m, the words of the context). Lines
// without a word count as empty ones. The line search reads the texts through
// their readers; the indexed one takes the same steps through the word index,
// crossing the regular steps in the middle of a text in one jump, as the
// characters' indexed search does.
#include <algorithm>

#include "engine.h"
#include "jump.h"
#include "window.h"

namespace quillor {

namespace {

// Whether a window given as text (lines joined by blanks) holds the context
// with a word after it.
bool WordWindowMatches(const std::string& window, const Words& context, bool caseSensitive, Words& scratch)
{
    SplitWords(window, scratch);
    return MatchWords(scratch, context, caseSensitive) != std::string::npos;
}

}  // namespace

bool Engine::WordSearchCannotEnd(const Words& context, bool anyContext)
{
    if (!RoundCompleted()) return false;
    StartRound();
    if (anyContext ? AnyWordLine() : WordContextOccurs(context, host_.CaseSensitive())) return false;
    deadEnd_ = true;
    return true;
}

bool Engine::AnyWordLine()
{
    if (bookActive_) {
        const WordBook& book = WordIndex();
        for (int i = 1; i <= book.TextCount(); ++i)
            if (book.Text(i).Lines() > 0) return true;
        return false;
    }
    const auto* texts = wholePasses_.Texts(baseFiles_);
    if (!texts) return true;
    for (const auto& t : *texts)
        for (const std::string& line : t.lines)
            if (CountWords(line) > 0) return true;
    return false;
}

// The windows a search that has rewound every text can still see, as
// WholePassWindows asks it for characters.
bool Engine::WordContextOccurs(const Words& context, bool caseSensitive)
{
    if (bookActive_) return WordContextOccursInBook(context, caseSensitive);
    const auto* texts = wholePasses_.Texts(baseFiles_);
    if (!texts) return true;
    const std::size_t m = context.size();
    Words window, next;  // not the search's buffers: the search goes on from them
    std::vector<TextEnd> ends;
    for (const auto& t : *texts) {
        std::vector<const std::string*> lines;
        for (const std::string& line : t.lines)
            if (CountWords(line) > 0) lines.push_back(&line);
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            SplitWords(*lines[k], window);
            SplitWords(*lines[k + 1], next);
            window.insert(window.end(), next.begin(), next.begin() + static_cast<long>(std::min(m + 1, next.size())));
            if (MatchWords(window, context, caseSensitive) != std::string::npos) return true;
        }
        if (lines.empty()) {
            ends.push_back({});
            continue;
        }
        SplitWords(*lines.front(), next);
        // A last line of words followed by blanks only is searched alone, as before empty lines.
        const bool alone = t.endsWithEmptyLine || lines.back() != &t.lines.back();
        ends.push_back({*lines.back(), JoinWords(next, 0, m + 1), alone});
    }
    return AnyEndWindow(ends, [&](const std::string& w) {
        return WordWindowMatches(w, context, caseSensitive, words_.scratch);
    });
}

bool Engine::WordContextOccursInBook(const Words& context, bool caseSensitive)
{
    WordBook& book = WordIndex();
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
        const BookText& t = book.Text(i);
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
    return AnyEndWindow(ends, [&](const std::string& w) {
        return WordWindowMatches(w, context, caseSensitive, words_.scratch);
    });
}

WordBook& Engine::WordIndex()
{
    if (!words_.book.Built()) words_.book.Build(book_, [this] { host_.ProcessEvents(); });
    return words_.book;
}

bool Engine::FindNextWord(const Words& context, std::string& word)
{
    StartRound();
    deadEnd_ = false;
    found_ = false;
    if (bookActive_) return FindWordInBook(context, word);

    const std::size_t m = context.size();
    Words& B = words_.buffer;
    Words& L = words_.lookAhead;
    std::string& line = words_.line;
    NextBaseText();
    do {
        WrapAtEnd();
        if (WordSearchCannotEnd(context, true)) return false;
        Reader(curText_).ReadLine(line);
        SplitWords(line, B);
    } while (B.empty());

    for (;;) {
        host_.ProcessEvents();

        BaseTextReader& reader = Reader(curText_);
        do {
            reader.ReadLine(line);
            SplitWords(line, L);
        } while (L.empty() && !reader.AtEnd());
        WrapAtEnd();
        B.insert(B.end(), L.begin(), L.begin() + static_cast<long>(std::min(m + 1, L.size())));

        const std::size_t p = MatchWords(B, context, host_.CaseSensitive());
        const bool found = p != std::string::npos;
        if (found) {
            word = B[p + m];
            CountHit();
        } else {
            B.swap(L);
        }
        if (found || runState_ != rsRunning) break;
        if (WordSearchCannotEnd(context, false)) return false;
    }
    if (runState_ != rsRunning) return false;
    found_ = true;
    return true;
}

bool Engine::FindWordInBook(const Words& context, std::string& word)
{
    const auto m = static_cast<std::uint32_t>(context.size());
    WordBook& book = WordIndex();
    std::vector<std::uint32_t>& window = words_.window;
    // The window of a buffer line and the look-ahead, as positions in the book.
    const auto makeWindow = [&](const Buffer& b, const Buffer& l) {
        window.clear();
        if (b.text) {
            const BookText& t = book.Text(b.text);
            for (std::uint32_t p = t.Start[b.line]; p < t.Start[b.line] + t.Length[b.line]; ++p) window.push_back(p);
        }
        if (l.text) {
            const BookText& t = book.Text(l.text);
            for (std::uint32_t p = t.Start[l.line]; p < t.Start[l.line] + std::min(m + 1, t.Length[l.line]); ++p)
                window.push_back(p);
        }
    };

    NextBaseText();
    Buffer B;
    for (;;) {
        WrapInBook();
        if (WordSearchCannotEnd(context, true)) return false;
        const BookText& t = book.Text(curText_.Number());
        std::uint32_t& r = bookLine_[curText_.Index()];
        const std::uint32_t j = t.FirstAtOrAfter(r);
        if (j < t.Lines()) {
            r = t.Raw[j] + 1;
            B = {curText_.Number(), j};
            break;
        }
        r = t.RawCount;  // only lines without words were left
    }

    WordBook::Finder& finder = words_.finder;
    int finderMode = -1;
    for (;;) {
        host_.ProcessEvents();
        // The first search of a number of words in a case mode builds its table.
        while (m > 0 && !book.HasTable(m, host_.CaseSensitive()))
            book.Prepare(m, host_.CaseSensitive(), [this] { host_.ProcessEvents(); });
        const BookText& t = book.Text(curText_.Number());
        std::uint32_t& r = bookLine_[curText_.Index()];

        if (runState_ == rsRunning && B.text == curText_.Number() && B.line <= LastRegularLine(t)) {
            const bool caseSensitive = host_.CaseSensitive();
            if (finderMode != caseSensitive) {
                finder.Reset(book, context, caseSensitive);
                finderMode = caseSensitive;
            }
            const JumpResult jump = Jump(t, B.line, static_cast<std::uint32_t>(LastRegularLine(t)), m, finder);
            r = t.Raw[jump.line + 1] + 1;
            if (jump.found) {
                word = book.WordAt(jump.position + m);
                CountHit();
                break;
            }
            B = {curText_.Number(), jump.line + 1};
            continue;
        }

        // One step as the line search takes it.
        Buffer L;
        const std::uint32_t next = t.FirstAtOrAfter(r);
        if (next < t.Lines()) {
            r = t.Raw[next] + 1;
            L = {curText_.Number(), next};
        } else {
            r = t.RawCount;
        }
        WrapInBook();
        makeWindow(B, L);
        const bool caseSensitive = host_.CaseSensitive();
        const std::vector<std::uint32_t>& stream = book.Stream(caseSensitive);
        book.Key(context, caseSensitive, words_.key);
        const auto at = [&](std::size_t p) {
            for (std::uint32_t k = 0; k < m; ++k)
                if (stream[window[p + k]] != words_.key[k]) return false;
            return true;
        };
        std::size_t p = 0;
        while (m > 0 && p + m <= window.size() && !at(p)) ++p;
        // The first occurrence counts; with no word after it in the window there is no match.
        const bool found = m > 0 && p + m < window.size();
        if (found) {
            word = book.WordAt(window[p + m]);
            CountHit();
        } else {
            B = L;
        }
        if (found || runState_ != rsRunning) break;
        if (WordSearchCannotEnd(context, false)) return false;
    }
    if (runState_ != rsRunning) return false;
    found_ = true;
    return true;
}

}  // namespace quillor
