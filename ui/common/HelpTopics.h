// The help file, and the topics the program opens in it by context number.
#pragma once

#include <QString>

namespace quillor {

inline const QString HelpFile = QStringLiteral("QUILLOR.HLP");

inline constexpr int MainWindowHelpContext = 2;          // the main window and its controls
inline constexpr int OptionsHelpContext = 4;             // the options dialog
inline constexpr int BrokenInstallationHelpContext = 7;  // the fatal error's "&Hilfe"

}  // namespace quillor
