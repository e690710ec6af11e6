#include "engine.h"
#include "window.h"

namespace quillor {

// A search that has read every text to its end asks whether it can still end at
// all; it does so again after each further round, as the texts may have been
// changed meanwhile.
bool Engine::SearchCannotEnd(const std::string& context, bool anyContext)
{
    if (!RoundCompleted()) return false;
    wrappedThisCall_ = 0;
    // The indexed search asks the texts it searches, as they were when the run began.
    if (anyContext) {
        if (bookActive_ ? BookHasLine() : wholePasses_.AnyLine(BaseFiles)) return false;
    } else if (context.empty() || (bookActive_ ? ContextOccursInBook(context, host_.CaseSensitive())
                                               : wholePasses_.ContextOccurs(BaseFiles, context, host_.CaseSensitive()))) {
        return false;
    }
    deadEnd_ = true;
    return true;
}

char Engine::FindNextChar(const std::string& context)
{
    wrappedThisCall_ = 0;
    deadEnd_ = false;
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
        BaseFile(CurText).ReadLine(B);
    } while (B.empty());

    char result = '@';
    for (;;) {
        host_.ProcessEvents();

        BaseTextReader& reader = BaseFile(CurText);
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
            ++Hits[CurText - 1];
            host_.ShowHits(Hits);
        } else {
            B.swap(L);
        }
        if (found || RunState != rsRunning) break;
        if (SearchCannotEnd(context, false)) return '@';
    }
    return RunState != rsRunning ? '@' : result;
}

}  // namespace quillor
