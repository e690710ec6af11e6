#include "TerminalHost.h"

#include "Cp1252Utf8.h"

namespace quillor {

TerminalHost::TerminalHost(RunOptions options, TextOutput& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err)
{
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
