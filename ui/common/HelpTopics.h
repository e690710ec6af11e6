// The help file, and the topics the program opens in it by context number.
#pragma once

#include <QString>

namespace quillor {

inline const QString HelpFile = QStringLiteral("QUILLOR.HLP");

// The property that gives a control the topic Shift+F1 opens for it.
inline constexpr const char* HelpContextProperty = "helpContext";

inline constexpr int MainWindowHelpContext = 2;          // the main window and its controls
inline constexpr int OptionsHelpContext = 4;             // the options dialog
inline constexpr int BrokenInstallationHelpContext = 7;  // the fatal error's "&Hilfe"
inline constexpr int OriginHelpContext = 10;             // "Herkunft": where a character came from
inline constexpr int AllDegreesHelpContext = 11;         // "Alle Stufen"
inline constexpr int InformationHelpContext = 12;        // "Informationsgehalt"

}  // namespace quillor
