// The window program's command line: --help and --version, the texts to start
// with, and Qt's own options, which go on to QApplication. Read before
// QApplication exists, so that --help, --version and a wrong option answer on
// the terminal without a display.
#pragma once

#include <string>
#include <vector>

namespace quillor {

struct CommandLine {
    enum class Outcome { Run, Help, Version, Error };
    Outcome Result = Outcome::Run;
    std::string Error;                     // one line, without the program's name
    std::vector<std::string> QtArguments;  // Qt's options with their values, as given
    std::vector<std::string> Files;        // absolute: the own texts to start with
};

// The arguments after the program's name. Relative file names are taken from
// the caller's directory: the one the launcher names by --caller-directory=DIR
// (it starts the program elsewhere), else currentDirectory.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& currentDirectory);

std::string HelpText();
std::string VersionText();

}  // namespace quillor
