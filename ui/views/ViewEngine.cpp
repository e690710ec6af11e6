/*
 * Copies the window engine's text folder and choice of texts to the views' engine; an empty own
 * list counts as failure.
 */
#include "ViewEngine.h"

namespace quillor {

bool ViewEngine::TakeTexts()
{
    engine_.SetTextFolder(window_.TextFolder());
    if (!window_.OwnTextsInUse()) {
        engine_.UseShippedTexts();
        return true;
    }
    const std::vector<OwnText> texts = window_.HeldOwnTexts();
    std::string error;
    return !texts.empty() && engine_.UseOwnTexts(texts, error);
}

}  // namespace quillor
