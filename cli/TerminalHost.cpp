#include "TerminalHost.h"

#include "Cp1252Utf8.h"
#include "texts.h"

namespace quillor {

TerminalHost::TerminalHost(RunOptions options, TextOutput& out, std::ostream& err)
    : HeadlessHost(std::move(options)), out_(out), err_(err)
{
    SetTurnFlag(out_.TurnDue());
}

bool TerminalHost::SetGaugeMax(int maximum)
{
    if (HeadlessHost::SetGaugeMax(maximum)) return true;
    err_ << Cp1252ToUtf8(text::GaugeRange) << ".\n";  // with the period of the window's error box
    return false;
}

}  // namespace quillor
