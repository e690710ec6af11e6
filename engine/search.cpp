#include "engine.h"
#include "window.h"

namespace quillor {

// A search that has read every text to its end asks whether it can still end at
// all; it does so again after each further round, as the texts may have been
// changed meanwhile. The indexed search asks the texts it searches, as they
// were when the run began.
bool Engine::SearchCannotEnd(const std::string& context, bool anyContext)
{
    if (!RoundCompleted()) return false;
    StartRound();
    if (anyContext) {
        if (bookActive_ ? BookHasLine() : wholePasses_.AnyLine(baseFiles_)) return false;
    } else if (context.empty() || (bookActive_ ? ContextOccursInBook(context, host_.CaseSensitive())
                                               : wholePasses_.ContextOccurs(baseFiles_, context, host_.CaseSensitive()))) {
        return false;
    }
    deadEnd_ = true;
    return true;
}

// The hit is counted where the search found it, with where the occurrence stood.
void Engine::CountHit(const Origin& origin)
{
    hitOrigin_ = origin;
    hitOrigin_.linesRead = linesRead_;
    ++hits_[curText_.Index()];
    host_.ShowHits(hits_);
}

WindowLine Engine::ReadCounted(TextNumber text, std::string& line)
{
    BaseTextReader& reader = Reader(text);
    const std::uint32_t before = reader.LineNumber();
    reader.ReadLine(line);
    linesRead_ += reader.LineNumber() - before;
    return {text, reader.LineNumber(), static_cast<std::uint32_t>(line.size())};
}

// A search loop ends with the run still going only on a match.
char Engine::SearchResult(char result)
{
    if (runState_ != rsRunning) return '@';
    found_ = true;
    return result;
}

char Engine::FindNextChar(const std::string& context)
{
    StartRound();
    deadEnd_ = false;
    found_ = false;
    linesRead_ = 0;
    FoldInto(foldedContext_, context);
    if (bookActive_) return FindInBook(context);

    const std::size_t n = context.size();
    std::string& B = buffer_;
    std::string& L = lookAhead_;
    NextBaseText();
    WindowLine bLine;
    do {
        WrapAtEnd();
        // Nothing is handled here, so texts with no line at all would hold the
        // window for good; whatever the context, there is nothing to find.
        if (SearchCannotEnd(context, true)) return '@';
        bLine = ReadCounted(curText_, B);
    } while (B.empty());

    char result = '@';
    for (;;) {
        host_.ProcessEvents();

        const TextNumber read = curText_;
        WindowLine lLine;
        do {
            lLine = ReadCounted(read, L);
        } while (L.empty() && !Reader(read).AtEnd());
        WrapAtEnd();
        if (!L.empty()) {
            B += ' ';
            B.append(L, 0, n + 1);
        } else {
            lLine = {};
        }

        const std::size_t p = MatchInWindow(B, context, foldedContext_, host_.CaseSensitive(), folded_);
        const bool found = p != std::string::npos;
        if (found) {
            result = B[p + n];
            CountHit(OriginInWindow(bLine, lLine, p, n));
        } else {
            B.swap(L);
            bLine = lLine;
        }
        if (found || runState_ != rsRunning) break;
        if (SearchCannotEnd(context, false)) return '@';
    }
    return SearchResult(result);
}

}  // namespace quillor
