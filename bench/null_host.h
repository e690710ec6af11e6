// A window that does nothing, so the engine's own cost can be measured.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host.h"

namespace quillor {

class NullHost : public Host {
public:
    int degree = 3;
    std::string length = "300";
    bool caseSensitive = true;
    long inserts = 0;
    std::string text;  // what was inserted, when keepText is set
    bool keepText = false;
    std::chrono::steady_clock::time_point firstGenerated{};

    void SetWindowCaption(const std::string&) override {}
    void SetControlCaption(Control, const std::string&) override {}
    void SetControlEnabled(Control, bool) override {}
    void FocusStopButton() override {}
    void ClearText() override
    {
        text.clear();
        inserts = 0;
    }
    void InsertText(const std::string& t) override
    {
        if (keepText) text += t;
        if (++inserts == 2) firstGenerated = std::chrono::steady_clock::now();  // the first after the opening
    }
    void SetCaret(int) override {}
    int DegreeIndex() override { return degree; }
    std::string MaxLengthText() override { return length; }
    bool CaseSensitive() override { return caseSensitive; }
    bool EndWithPoint() override { return false; }
    bool SetGaugeMax(int m) override { return m >= 0; }
    void FillGauge() override {}
    void ShowProgress(int, const std::string&) override {}
    void ShowHits(const Counters&) override {}
    void ShowPasses(const Counters&) override {}
    void ShowEndMessage() override {}
    bool ConfirmClose() override { return true; }
    void ProcessEvents() override {}
    void WaitForEvents() override {}
    void FatalInstallError(const std::string& m) override
    {
        std::fprintf(stderr, "base texts: %s\n", m.c_str());
        std::exit(3);
    }
};

}  // namespace quillor
