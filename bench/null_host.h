// A window that does nothing, so the engine's own cost can be measured.
#pragma once

#include <chrono>
#include <string>

#include "headlesshost.h"

namespace quillor {

class NullHost : public HeadlessHost {
public:
    NullHost() : HeadlessHost({3, "300", true, false}) {}

    long inserts = 0;
    bool keepText = false;  // what was inserted kept as Text()
    std::chrono::steady_clock::time_point firstGenerated{};

    void ClearText(int order) override
    {
        HeadlessHost::ClearText(order);
        inserts = 0;
    }
    void InsertText(const std::string& text) override
    {
        if (keepText) HeadlessHost::InsertText(text);
        if (++inserts == 2) firstGenerated = std::chrono::steady_clock::now();  // the first after the opening
    }
};

}  // namespace quillor
