#include "TerminalHost.h"

#include <algorithm>

#include "Cp1252Utf8.h"

namespace quillor {

TerminalHost::TerminalHost(RunOptions options, std::ostream& err) : options_(std::move(options)), err_(err) {}

void TerminalHost::ClearText()
{
    text_.clear();
    caret_ = 0;
}

void TerminalHost::InsertText(const std::string& text)
{
    text_.insert(caret_, text);
    caret_ += text.size();
}

void TerminalHost::SetCaret(int position)
{
    caret_ = position <= 0 ? 0 : std::min(static_cast<std::size_t>(position), text_.size());
}

bool TerminalHost::SetGaugeMax(int maximum)
{
    if (maximum >= 0) return true;
    gaugeRefused_ = true;
    err_ << Cp1252ToUtf8(GaugeRangeMessage) << '\n';
    return false;
}

void TerminalHost::FatalInstallError(const std::string& message)
{
    err_ << "Achtung: " << Cp1252ToUtf8(message) << " Quillor muss neu installiert werden.\n" << std::flush;
    throw InstallBroken(message);
}

}  // namespace quillor
