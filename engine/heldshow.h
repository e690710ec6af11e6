// What a run shows between two event turns, held for a host whose window draws
// only in a turn: the text inserted since the last turn and the latest value of
// each display. The host releases it into its window before the next turn that
// handles events, and before anything else it is asked to do, so that the
// window gets every change in the engine's order and only the writes that
// nobody could have seen are saved.
#pragma once

#include <string>

#include "host.h"

namespace quillor {

class HeldShow {
public:
    void Text(const std::string& text) { text_ += text; }
    void Progress(int charCount, const std::string& context)
    {
        count_ = charCount;
        context_ = context;
        progress_ = true;
    }
    void Hits(const Counters& hits) { Hold(hits_, hitsHeld_, hits); }
    void Passes(const Counters& passes) { Hold(passes_, passesHeld_, passes); }
    // Only the one that changed is copied: the others are held as they are.
    void Hit(const Counters& hits, std::size_t changed) { HoldOne(hits_, hitsHeld_, hits, changed); }
    void Pass(const Counters& passes, std::size_t changed) { HoldOne(passes_, passesHeld_, passes, changed); }

    // Hands what is held on, the text first, and holds nothing more:
    // text(const std::string&), progress(int, const std::string&) and
    // counters(bool passes, const Counters&).
    template <class TextTo, class ProgressTo, class CountersTo>
    void Release(TextTo&& text, ProgressTo&& progress, CountersTo&& counters)
    {
        if (!text_.empty()) {
            text(text_);
            text_.clear();
        }
        if (progress_) {
            progress(count_, context_);
            progress_ = false;
        }
        if (hitsHeld_) {
            counters(false, hits_);
            hitsHeld_ = false;
        }
        if (passesHeld_) {
            counters(true, passes_);
            passesHeld_ = false;
        }
    }

private:
    static void Hold(Counters& held, bool& flag, const Counters& values)
    {
        held = values;
        flag = true;
    }
    static void HoldOne(Counters& held, bool& flag, const Counters& values, std::size_t changed)
    {
        if (held.size() == values.size())
            held[changed] = values[changed];
        else
            held = values;
        flag = true;
    }

    std::string text_;  // Windows-1252
    bool progress_ = false;
    int count_ = 0;
    std::string context_;
    bool hitsHeld_ = false;
    bool passesHeld_ = false;
    Counters hits_;
    Counters passes_;
};

}  // namespace quillor
