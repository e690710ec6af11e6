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
    // The round ended with a wrap: the text just ended and the one rotated to
    // say where the rotation can still go.
    const RotationReach reach(texts_.size(), prevText_.Index(), curText_.Index());
    if (anyContext) {
        if (bookActive_ ? BookHasLine() : wholePasses_.AnyLine(baseFiles_)) return false;
    } else if (context.empty() ||
               (bookActive_ ? ContextOccursInBook(context, host_.CaseSensitive(), reach)
                            : wholePasses_.ContextOccurs(baseFiles_, context, host_.CaseSensitive(), reach))) {
        return false;
    }
    deadEnd_ = true;
    return true;
}

void Engine::CountHit()
{
    ++hits_[curText_.Index()];
    host_.ShowHits(hits_);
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
    FoldInto(foldedContext_, context);
    if (bookActive_) return FindInBook(context);

    const std::size_t n = context.size();
    std::string& B = buffer_;
    std::string& L = lookAhead_;
    NextBaseText();
    do {
        WrapAtEnd();
        // Nothing is handled here, so texts with no line at all would hold the
        // window for good; whatever the context, there is nothing to find.
        if (SearchCannotEnd(context, true)) return '@';
        Reader(curText_).ReadLine(B);
    } while (B.empty());

    char result = '@';
    for (;;) {
        host_.ProcessEvents();

        BaseTextReader& reader = Reader(curText_);
        do {
            reader.ReadLine(L);
        } while (L.empty() && !reader.AtEnd());
        WrapAtEnd();
        if (!L.empty()) {
            B += ' ';
            B.append(L, 0, n + 1);
        }

        const std::size_t p = MatchInWindow(B, context, foldedContext_, host_.CaseSensitive(), folded_);
        const bool found = p != std::string::npos;
        if (found) {
            result = B[p + n];
            CountHit();
        } else {
            B.swap(L);
        }
        if (found || runState_ != rsRunning) break;
        if (SearchCannotEnd(context, false)) return '@';
    }
    return SearchResult(result);
}

}  // namespace quillor
