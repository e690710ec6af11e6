// The engine's window, as far as a terminal has one: what a window would show
// in a box goes to the error stream.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

#include "headlesshost.h"

namespace quillor {

// Thrown by FatalInstallError once its message is out, to unwind the run.
class InstallBroken : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TerminalHost final : public HeadlessHost {
public:
    // Messages go to err as UTF-8.
    TerminalHost(RunOptions options, std::ostream& err);

    bool SetGaugeMax(int maximum) override;
    [[noreturn]] void FatalInstallError(const std::string& message) override;

private:
    std::ostream& err_;
};

}  // namespace quillor
