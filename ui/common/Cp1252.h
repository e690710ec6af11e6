// The engine, the base texts and the settings file speak Windows-1252; Qt speaks
// UTF-16. These two functions are the whole border between them.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quillor {

QString FromCp1252(std::string_view bytes);
QChar FromCp1252(char byte);
// A character that Windows-1252 lacks becomes "?".
std::string ToCp1252(const QString& text);

}  // namespace quillor
