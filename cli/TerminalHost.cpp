#include "TerminalHost.h"

#include "Cp1252Utf8.h"

namespace quillor {

TerminalHost::TerminalHost(RunOptions options, std::ostream& err) : HeadlessHost(std::move(options)), err_(err) {}

bool TerminalHost::SetGaugeMax(int maximum)
{
    if (HeadlessHost::SetGaugeMax(maximum)) return true;
    err_ << Cp1252ToUtf8(GaugeRangeMessage) << '\n';
    return false;
}

void TerminalHost::FatalInstallError(const std::string& message)
{
    err_ << "Achtung: " << Cp1252ToUtf8(message) << " Quillor muss neu installiert werden.\n" << std::flush;
    throw InstallBroken(message);
}

}  // namespace quillor
