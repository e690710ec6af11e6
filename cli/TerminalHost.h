// The engine's window, as far as a terminal has one: the text area becomes the
// output, written as the text is made, and what a window would show in a box
// goes to the error stream.
#pragma once

#include <ostream>

#include "TextOutput.h"
#include "headlesshost.h"

namespace quillor {

class TerminalHost final : public HeadlessHost {
public:
    // The text goes to out as it is made; messages go to err as UTF-8.
    TerminalHost(RunOptions options, TextOutput& out, std::ostream& err);

    // Nobody can pause here, so the caret never leaves the end of the text, and
    // the text is cleared only at the start of the run, before anything is out.
    // The buffer of the base class stays empty.
    void ClearText(int) override {}
    void InsertText(const std::string& text) override { out_.Write(text); }
    void InsertChar(char c) override { out_.Put(c); }
    void SetCaret(int) override {}
    // The only event here is the output's: text that has waited long enough,
    // whose flag tells the engine when to ask. The run options stay as they were given.
    bool ProcessEvents() override
    {
        out_.Turn();
        return false;
    }

    bool SetGaugeMax(int maximum) override;

private:
    TextOutput& out_;
    std::ostream& err_;
};

}  // namespace quillor
