#include "engine.h"
#include "window.h"

namespace quillor {

char Engine::FindNextChar(const std::string& context)
{
    const std::size_t n = context.size();
    std::string& B = buffer_;
    std::string& L = lookAhead_;

    // A search that has read every text to its end asks whether it can still
    // end at all; it does so again after each further round, as the texts may
    // have been changed meanwhile.
    const auto deadEnd = [&](bool anyContext) {
        if (!RoundCompleted()) return false;
        wrappedThisCall_ = 0;
        if (anyContext ? wholePasses_.AnyLine(baseFiles_)
                       : n == 0 || wholePasses_.ContextOccurs(baseFiles_, context, host_.CaseSensitive()))
            return false;
        deadEnd_ = true;
        return true;
    };

    wrappedThisCall_ = 0;
    deadEnd_ = false;
    NextBaseText();
    do {
        WrapAtEnd();
        // Nothing is handled here, so texts with no line at all would hold the
        // window for good; whatever the context, there is nothing to find.
        if (deadEnd(true)) return '@';
        Reader(curText_).ReadLine(B);
    } while (B.empty());
    FoldInto(foldedContext_, context);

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
            ++hits_[curText_.Index()];
            host_.ShowHits(hits_);
        } else {
            B.swap(L);
        }
        if (found || runState_ != rsRunning) break;
        if (deadEnd(false)) return '@';
    }
    return runState_ != rsRunning ? '@' : result;
}

}  // namespace quillor
