#include "engine.h"
#include "letters.h"

namespace quillor {

Installation Engine::GenerateFromContext()
{
    if (const Installation found = OpenBaseTexts(); found != Installation::Intact) return found;
    if (!RunGoesOn()) {  // closed while a text did not answer
        CloseBaseTexts();
        return Installation::Intact;
    }
    curText_ = TextNumber(rng_.Uniform(1, static_cast<int>(texts_.size())));
    prevText_ = TextNumber();
    charCount_ = order_;
    ForgetForcedHits();
    Origin opening;
    context_ = PickSeed(&opening);

    if (!context_.empty()) {
        std::string shown = context_;  // only the displayed copy is capitalised
        shown[0] = UpperAscii(shown[0]);
        if (keepOrigins_) {
            for (std::size_t i = 0; i < shown.size(); ++i) {
                opening.shown = shown[i];
                opening.found = context_[i];
                opening.column = static_cast<std::uint32_t>(i + 1);
                origins_.push_back(opening);
                opening.linesRead = 0;  // all were read for the first
            }
        }
        host_.InsertText(shown);
    }
    host_.ShowProgress(charCount_, context_);

    while (MaxLength() > charCount_ && (runState_ == rsRunning || runState_ == rsPaused)) {
        CheckPause();
        if (runState_ != rsRunning) continue;
        const std::optional<char> found = FindNextChar(context_);
        if (found && HitClosesCircle(context_)) break;  // ends as if the length were reached
        // An "@" in a shipped text is dropped as designed; an own text may hold any byte.
        if (!found || (*found == '@' && !OwnTextsInUse())) {
            if (deadEnd_) break;  // ends as if the length were reached
            continue;  // nothing found this time: search again
        }
        char next = *found;
        if (EndWithPoint()) {
            // 64 bits, so that an absurd negative maximum cannot wrap around.
            if ((next == ' ' || next == ',' || next == '.') &&
                static_cast<long long>(MaxLength()) - 5 < charCount_) {
                runState_ = rsEndedAtPeriod;
                next = '.';
                host_.FillGauge();
            }
            if (static_cast<long long>(MaxLength()) - 1 == charCount_) {
                next = '.';
                host_.FillGauge();
            }
        }
        // A period in place of what was found leads elsewhere than the texts do.
        if (next != *found) ForgetForcedHits();
        if (keepOrigins_) {
            origins_.push_back(hitOrigin_);
            origins_.back().found = *found;
            origins_.back().shown = next;
        }
        if (context_.empty()) {
            context_ += next;
        } else {
            // The context moves on by one in place: a few bytes, no call.
            for (std::size_t i = 1; i < context_.size(); ++i) context_[i - 1] = context_[i];
            context_.back() = next;
        }
        ++charCount_;
        host_.ShowProgress(charCount_, context_);
        host_.InsertChar(next);
    }
    CloseBaseTexts();
    return Installation::Intact;
}

std::string Engine::PickSeed(Origin* where)
{
    const std::string line = PickSeedLine(
        OpeningSkipRange(), [this](const std::string& l) { return static_cast<long long>(l.size()) > order_; }, where);
    return order_ - 1 > 0 ? line.substr(0, static_cast<std::size_t>(order_ - 1)) : std::string();
}

std::string Engine::PickSeedLine(int skipRange, const std::function<bool(const std::string&)>& longEnough,
                                 Origin* where)
{
    BaseTextReader& reader = Reader(curText_);
    const int k = rng_.Uniform(0, skipRange);
    std::string line;
    std::uint32_t linesRead = 0;
    for (int i = 0; i < k; ++i) {
        reader.ReadLine(line);
        ++linesRead;
        Turn();
    }

    // The shipped texts always have a long enough line before their end. Should
    // one not, the search goes on from the first line once, and then takes what
    // it has rather than loop for ever.
    bool wrapped = false;
    for (;;) {
        reader.ReadLine(line);
        ++linesRead;
        if (longEnough(line)) break;
        if (reader.AtEnd()) {
            if (wrapped) break;
            wrapped = true;
            reader.Rewind();
        }
    }
    if (where) {
        where->way = Origin::Way::Opening;
        where->text = curText_;
        where->line = reader.LineNumber();
        where->linesRead = linesRead;
    }
    reader.Rewind();
    return line;
}

}  // namespace quillor
