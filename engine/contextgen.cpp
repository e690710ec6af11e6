#include "engine.h"
#include "letters.h"

namespace quillor {

void Engine::GenerateFromContext()
{
    OpenBaseTexts();
    CurText = Rng.Uniform(1, 4);
    PrevText = 0;
    CharCount = Order;
    Context = PickSeed();

    if (!Context.empty()) {
        std::string shown = Context;  // only the displayed copy is capitalised
        shown[0] = UpperAscii(shown[0]);
        host_.InsertText(shown);
    }
    host_.ShowProgress(CharCount, Context);

    while (MaxLength() > CharCount && (RunState == rsRunning || RunState == rsPaused)) {
        CheckPause();
        if (RunState != rsRunning) continue;
        char next = FindNextChar(Context);
        if (next == '@') {
            if (deadEnd_) break;  // ends as if the length were reached
            continue;  // nothing found this time: search again
        }
        if (host_.EndWithPoint()) {
            // 64 bits, so that an absurd negative maximum cannot wrap around.
            if ((next == ' ' || next == ',' || next == '.') &&
                static_cast<long long>(MaxLength()) - 5 < CharCount) {
                RunState = rsEndedAtPeriod;
                next = '.';
                host_.FillGauge();
            }
            if (static_cast<long long>(MaxLength()) - 1 == CharCount) {
                next = '.';
                host_.FillGauge();
            }
        }
        if (!Context.empty()) Context.erase(0, 1);
        Context += next;
        ++CharCount;
        host_.ShowProgress(CharCount, Context);
        host_.InsertText(std::string(1, next));
    }
    CloseBaseTexts();
}

std::string Engine::PickSeed()
{
    BaseTextReader& reader = BaseFile(CurText);
    const int k = Rng.Uniform(0, BaseTexts[CurText - 1].LineCount - 21);
    std::string line;
    for (int i = 0; i < k; ++i) {
        reader.ReadLine(line);
        host_.ProcessEvents();
    }

    // The shipped texts always have a long enough line before their end. Should
    // one not, the search goes on from the first line once, and then takes what
    // it has rather than loop for ever.
    bool wrapped = false;
    for (;;) {
        reader.ReadLine(line);
        if (static_cast<long long>(line.size()) > Order) break;
        if (reader.AtEnd()) {
            if (wrapped) break;
            wrapped = true;
            reader.Rewind();
        }
    }
    std::string opening = Order - 1 > 0 ? line.substr(0, static_cast<std::size_t>(Order - 1)) : std::string();
    reader.Rewind();
    return opening;
}

}  // namespace quillor
