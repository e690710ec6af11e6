// The engine's text is Windows-1252; a terminal wants UTF-8. Plain C++, so that
// quillor-gen needs no Qt for it.
#pragma once

#include <string>
#include <string_view>

namespace quillor {

// The five codes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// become the C1 control of the same number, as in the window.
std::string Cp1252ToUtf8(std::string_view bytes);
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);

}  // namespace quillor
