#include "engine.h"

namespace quillor {

std::string Engine::TextPath(TextNumber text) const
{
    const std::string name = BaseTextOf(text).FileName;
    return textFolder_.empty() ? name : textFolder_ + "/" + name;
}

// As designed, a changed text closes every text read so far, itself included:
// the error box waits for the user, and our read locks must not keep a
// reinstall from replacing the texts meanwhile. A missing text has nothing to
// close, and the texts before it, found intact, stay open until the process
// ends when the box is closed.
Installation Engine::OpenBaseTexts()
{
    for (TextNumber text : AllTexts) {
        if (!Reader(text).Open(TextPath(text))) return Installation::TextsNotFound;
        if (TextChecksum(Reader(text)) != BaseTextOf(text).Checksum) {
            for (TextNumber read : AllTexts) {
                Reader(read).Close();
                if (read == text) break;
            }
            return Installation::TextsChanged;
        }
        Reader(text).Rewind();
        passes_[text.Index()] = 0;
        hits_[text.Index()] = 0;
    }
    return Installation::Intact;
}

void Engine::CloseBaseTexts()
{
    for (TextNumber text : AllTexts) {
        Reader(text).Close();
        passes_[text.Index()] = 0;
        hits_[text.Index()] = 0;
    }
}

void Engine::NextBaseText()
{
    TextNumber next;
    do {
        next = TextNumber(rng_.Uniform(1, 4));
    } while (next == curText_ || next == prevText_);
    prevText_ = curText_;
    curText_ = next;
}

void Engine::WrapAtEnd()
{
    if (!Reader(curText_).AtEnd()) return;
    ++passes_[curText_.Index()];
    wrappedThisCall_ |= 1u << curText_.Index();
    host_.ShowPasses(passes_);
    Reader(curText_).Rewind();
    NextBaseText();
}

}  // namespace quillor
