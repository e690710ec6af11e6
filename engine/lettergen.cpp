#include "engine.h"
#include "letters.h"

namespace quillor {

char Engine::PickLetter()
{
    if (Order < 1) return Letters[Rng.IntBelow(29)];  // X (the 30th) is never drawn here

    // The second character of a text may not be a space: the walk then starts
    // with the space's share already counted, which goes to E.
    std::size_t i = 0;
    double sum = 0.0;
    if (CharCount == 1) {
        i = 1;
        sum = LetterFreq[0];
    }
    const double r = Rng.Real();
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
        if (!(MaxLength() > CharCount) || (RunState != rsRunning && RunState != rsPaused)) return;
        char letter = PickLetter();
        if (CapitalizeNext)
            CapitalizeNext = false;
        else
            letter = LowerCp1252(letter);
        if (letter == ' ') CapitalizeNext = true;
        Context.assign(1, letter);
        host_.InsertText(Context);
        ++CharCount;
        host_.ShowProgress(CharCount, Context);
        CheckPause();
    }
}

}  // namespace quillor
