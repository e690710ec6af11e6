// The views' own engine beside the window's: its runs (the samples of every
// degree) and its counts (the information per character) never touch the
// window's text, nor a run held in a pause. It takes the window engine's texts
// before every use, so that it always works on the texts in use.
#pragma once

#include "engine.h"
#include "headlesshost.h"

namespace quillor {

class ViewEngine {
public:
    explicit ViewEngine(const Engine& window) : window_(window), engine_(host_) {}
    ViewEngine(const ViewEngine&) = delete;
    ViewEngine& operator=(const ViewEngine&) = delete;

    // The window engine's texts, shipped or own; false when its own texts cannot be held here.
    bool TakeTexts();
    Engine& Views() { return engine_; }
    const Engine& Views() const { return engine_; }
    HeadlessHost& Host() { return host_; }

private:
    const Engine& window_;
    HeadlessHost host_;
    Engine engine_;
};

}  // namespace quillor
