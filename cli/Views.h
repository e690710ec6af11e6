// The views of the method that quillor-gen writes besides or instead of a text:
// where each character came from, a sample of every degree, the information
// per character.
#pragma once

#include <vector>

#include "TextOutput.h"
#include "engine.h"

namespace quillor {

// One tab-separated row per character of the engine's last run (which kept its origins).
void WriteOriginRows(const Engine& engine, TextOutput& out);

// The table of F0 to F12: n, bits, distinct contexts, contexts seen once.
void WriteEntropyRows(const std::vector<EntropyRow>& rows, TextOutput& out);

}  // namespace quillor
