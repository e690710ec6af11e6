// The engine's window, as far as a terminal has one: what a window would show
// in a box goes to the error stream.
#pragma once

#include <ostream>

#include "headlesshost.h"

namespace quillor {

class TerminalHost final : public HeadlessHost {
public:
    // Messages go to err as UTF-8.
    TerminalHost(RunOptions options, std::ostream& err);

    bool SetGaugeMax(int maximum) override;

private:
    std::ostream& err_;
};

}  // namespace quillor
