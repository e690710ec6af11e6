#include "engine.h"
#include "letters.h"

namespace quillor {

char Engine::PickLetter()
{
    if (order_ < 1) return Letters[rng_.IntBelow(UniformLetters)];  // X (the 30th) is never drawn here

    // The second character of a text may not be a space: the walk then starts
    // with the space's share already counted, which goes to E.
    std::size_t i = 0;
    double sum = 0.0;
    if (charCount_ == 1) {
        i = 1;
        sum = LetterFreq[0];
    }
    const double r = rng_.Real();
    for (;;) {
        sum += LetterFreq[i];
        if (LetterFreqTotal - sum > r && i + 1 < LetterFreq.size())
            ++i;
        else
            break;
    }
    return Letters[i];
}

void Engine::GenerateLetters()
{
    for (;;) {
        if (!(MaxLength() > charCount_) || (runState_ != rsRunning && runState_ != rsPaused)) return;
        const bool second = charCount_ == 1;
        char letter = PickLetter();
        if (keepOrigins_) {
            Origin drawn;
            drawn.way = order_ < 1 ? Origin::Way::Uniform : Origin::Way::Frequency;
            drawn.found = letter;
            drawn.chance = order_ < 1 ? 1.0f / UniformLetters : LetterChance(letter, second);
            origins_.push_back(drawn);
        }
        if (capitalizeNext_)
            capitalizeNext_ = false;
        else
            letter = LowerCp1252(letter);
        if (letter == ' ') capitalizeNext_ = true;
        if (keepOrigins_) origins_.back().shown = letter;
        context_.assign(1, letter);
        host_.InsertChar(letter);
        ++charCount_;
        host_.ShowProgress(charCount_, context_);
        CheckPause();
    }
}

}  // namespace quillor
