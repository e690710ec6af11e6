#include "search.h"

#include "window.h"

namespace quillor {

std::optional<char> Engine::FindNextChar(const std::string& context)
{
    StartRound();
    deadEnd_ = false;
    linesRead_ = 0;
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
    if (context.empty() || search_->ContextOccurs(context, CaseSensitive(), reach)) return false;
    deadEnd_ = true;
    return true;
}

// A reader's next line, counted among the lines the search read.
WindowLine Engine::ReadCounted(TextNumber text, std::string& line)
{
    BaseTextReader& reader = Reader(text);
    const std::uint32_t before = reader.LineNumber();
    reader.ReadLine(line);
    linesRead_ += reader.LineNumber() - before;
    return {text, reader.LineNumber(), static_cast<std::uint32_t>(line.size())};
}

// A search loop ends with the run still going only on a match.
std::optional<char> Engine::SearchResult(char result)
{
    if (runState_ != rsRunning) return std::nullopt;
    return result;
}

// The text's non-empty lines as the dead-end check last read them; the reader
// stops behind the one before the drawn line.
void Engine::LineSearch::OpenAtRandomLine()
{
    const std::size_t text = e_.curText_.Index();
    const std::size_t lines = wholePasses_.LineCount(e_.baseFiles_, text);
    if (lines == 0) return;
    std::uint32_t skip = e_.rng_.IntBelow(static_cast<std::uint32_t>(lines));
    BaseTextReader& reader = e_.Reader(e_.curText_);
    reader.Rewind();
    for (std::string& line = buffer_; skip > 0 && !reader.AtEnd();) {
        reader.ReadLine(line);
        skip -= !line.empty();
    }
}

std::optional<char> Engine::LineSearch::Find(const std::string& context)
{
    const std::size_t n = context.size();
    std::string& B = buffer_;
    std::string& L = lookAhead_;
    FoldInto(foldedContext_, context);
    e_.NextBaseText();
    if (e_.SearchOpensAtRandomLine()) OpenAtRandomLine();
    WindowLine bLine;  // where B's line stands
    do {
        e_.WrapAtEnd();
        // Nothing is handled here, so texts with no line at all would hold the
        // window for good; whatever the context, there is nothing to find.
        if (e_.NoLineLeft()) return std::nullopt;
        bLine = e_.ReadCounted(e_.curText_, B);
    } while (B.empty());

    char result = 0;
    for (;;) {
        e_.Turn();

        const TextNumber read = e_.curText_;
        WindowLine lLine;
        do {
            lLine = e_.ReadCounted(read, L);
        } while (L.empty() && !e_.Reader(read).AtEnd());
        e_.WrapAtEnd();
        if (!L.empty()) {
            B += ' ';
            B.append(L, 0, n + 1);
        } else {
            lLine = {};
        }

        const std::size_t p = MatchInWindow(B, context, foldedContext_, e_.CaseSensitive(), folded_);
        const bool found = p != std::string::npos;
        if (found) {
            result = B[p + n];
            e_.CountHit(OriginInWindow(bLine, lLine, p, n));
        } else {
            B.swap(L);
            bLine = lLine;
        }
        if (found || e_.runState_ != rsRunning) break;
        if (e_.ContextOccursNowhere(context)) return std::nullopt;
    }
    return e_.SearchResult(result);
}

}  // namespace quillor
