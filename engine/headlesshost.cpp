#include "headlesshost.h"

#include <algorithm>

namespace quillor {

void HeadlessHost::ClearText(int)
{
    text_.clear();
    caret_ = 0;
}

void HeadlessHost::InsertText(const std::string& text)
{
    // The caret stands at the end during a run, which adds a character at a time.
    if (caret_ != text_.size())
        text_.insert(caret_, text);
    else if (text.size() == 1)
        text_.push_back(text[0]);
    else
        text_ += text;
    caret_ += text.size();
}

void HeadlessHost::SetCaret(int position)
{
    caret_ = position <= 0 ? 0 : std::min(static_cast<std::size_t>(position), text_.size());
}

bool HeadlessHost::SetGaugeMax(int maximum)
{
    if (maximum >= 0) return true;
    gaugeRefused_ = true;
    return false;
}

}  // namespace quillor
