// Zeitlupe: the host's side of watching the text grow one character at a time.
// The engine gives the event loop a turn after every character; in slow motion
// the first turn after a character lasts until that character's time is up,
// handling events all the while. The engine's logic does not change.
#pragma once

#include <chrono>
#include <functional>

namespace quillor {

class SlowMotion {
public:
    using Clock = std::chrono::steady_clock;

    // Characters a second, 0 for off.
    void SetPace(int charactersPerSecond);
    int Pace() const { return pace_; }
    Clock::duration Period() const { return period_; }

    // A character has just been appended: the next turn waits for it.
    void CharacterShown() { owed_ = true; }
    bool Owed() const { return owed_; }
    // A new text begins: its first character is timed from now, and nothing is owed.
    void Restart();

    // Handles events until the owed character's time is up, or at once no more
    // when going() says the run was stopped, restarted or closed meanwhile.
    void Wait(const std::function<bool()>& going);

private:
    int pace_ = 0;
    Clock::duration period_{};
    Clock::time_point last_{};  // when the character before appeared
    bool owed_ = false;
};

}  // namespace quillor
