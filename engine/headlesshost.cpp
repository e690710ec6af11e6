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
    text_.insert(caret_, text);
    caret_ += text.size();
}

// The caret stands at the end during a run, which adds a character at a time.
void HeadlessHost::InsertChar(char c)
{
    if (caret_ == text_.size())
        text_.push_back(c);
    else
        text_.insert(caret_, 1, c);
    ++caret_;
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
