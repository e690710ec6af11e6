#include <cstdlib>

#include "engine.h"

namespace quillor {

std::string Engine::TextPath(int i) const
{
    const std::string name = BaseTexts[i - 1].FileName;
    return textFolder_.empty() ? name : textFolder_ + "/" + name;
}

void Engine::OpenBaseTexts()
{
    for (int i = 1; i <= 4; ++i) {
        if (!BaseFile(i).Open(TextPath(i))) {
            host_.FatalInstallError(text::TextsNotFound);
            std::_Exit(3);  // the host's exit, should it ever come back
        }
        if (TextChecksum(BaseFile(i)) != BaseTexts[i - 1].Checksum) {
            for (int j = 1; j <= i; ++j) BaseFile(j).Close();
            host_.FatalInstallError(text::TextsChanged);
            std::_Exit(3);
        }
        BaseFile(i).Rewind();
        Passes[i - 1] = 0;
        Hits[i - 1] = 0;
    }
}

void Engine::CloseBaseTexts()
{
    for (int i = 1; i <= 4; ++i) {
        BaseFile(i).Close();
        Passes[i - 1] = 0;
        Hits[i - 1] = 0;
    }
}

void Engine::NextBaseText()
{
    int i;
    do {
        i = Rng.Uniform(1, 4);
    } while (i == CurText || i == PrevText);
    PrevText = CurText;
    CurText = i;
}

void Engine::WrapAtEnd()
{
    if (!BaseFile(CurText).AtEnd()) return;
    ++Passes[CurText - 1];
    wrappedThisCall_ |= 1u << (CurText - 1);
    host_.ShowPasses(Passes);
    BaseFile(CurText).Rewind();
    NextBaseText();
}

}  // namespace quillor
