#pragma once

#include <string_view>

namespace quillor {

// Parses the length field the forgiving way the field has always been read:
// never fails, stops at the first character that does not fit.
int ReadMaxLength(std::string_view text);

}  // namespace quillor
