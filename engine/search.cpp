#include "search.h"

#include "window.h"

namespace quillor {

std::optional<char> Engine::FindNextChar(const std::string& context)
{
    StartRound();
    deadEnd_ = false;
    FoldInto(foldedContext_, context);
    return search_->Find(context);
}

// A search that has read every text to its end asks whether it can still end at
// all; it does so again after each further round, as the texts may have been
// changed meanwhile.
bool Engine::NoLineLeft()
{
    if (!RoundCompleted()) return false;
    StartRound();
    if (search_->AnyLine()) return false;
    deadEnd_ = true;
    return true;
}

bool Engine::ContextOccursNowhere(const std::string& context)
{
    if (!RoundCompleted()) return false;
    StartRound();
    // The round ended with a wrap: the text just ended and the one rotated to
    // say where the rotation can still go.
    const RotationReach reach(texts_.size(), prevText_.Index(), curText_.Index());
    if (context.empty() || search_->ContextOccurs(context, host_.CaseSensitive(), reach)) return false;
    deadEnd_ = true;
    return true;
}

void Engine::CountHit()
{
    ++hits_[curText_.Index()];
    host_.ShowHits(hits_);
}

// A search loop ends with the run still going only on a match.
std::optional<char> Engine::SearchResult(char result)
{
    if (runState_ != rsRunning) return std::nullopt;
    return result;
}

std::optional<char> Engine::LineSearch::Find(const std::string& context)
{
    const std::size_t n = context.size();
    std::string& B = buffer_;
    std::string& L = lookAhead_;
    e_.NextBaseText();
    do {
        e_.WrapAtEnd();
        // Nothing is handled here, so texts with no line at all would hold the
        // window for good; whatever the context, there is nothing to find.
        if (e_.NoLineLeft()) return std::nullopt;
        e_.Reader(e_.curText_).ReadLine(B);
    } while (B.empty());

    char result = 0;
    for (;;) {
        e_.host_.ProcessEvents();

        BaseTextReader& reader = e_.Reader(e_.curText_);
        do {
            reader.ReadLine(L);
        } while (L.empty() && !reader.AtEnd());
        e_.WrapAtEnd();
        if (!L.empty()) {
            B += ' ';
            B.append(L, 0, n + 1);
        }

        const std::size_t p = MatchInWindow(B, context, e_.foldedContext_, e_.host_.CaseSensitive(), folded_);
        const bool found = p != std::string::npos;
        if (found) {
            result = B[p + n];
            e_.CountHit();
        } else {
            B.swap(L);
        }
        if (found || e_.runState_ != rsRunning) break;
        if (e_.ContextOccursNowhere(context)) return std::nullopt;
    }
    return e_.SearchResult(result);
}

}  // namespace quillor
