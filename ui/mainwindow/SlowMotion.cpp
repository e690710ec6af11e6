#include "SlowMotion.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace quillor {

void SlowMotion::SetPace(int charactersPerSecond)
{
    pace_ = charactersPerSecond;
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / std::max(1, charactersPerSecond);
}

void SlowMotion::Restart()
{
    owed_ = false;
    last_ = Clock::now();
}

void SlowMotion::Wait(const std::function<bool()>& going)
{
    owed_ = false;
    // The character and its counters reach the screen at once. A search that took
    // longer than the period has used up the wait already.
    QCoreApplication::processEvents();
    const Clock::time_point due = std::max(last_ + period_, Clock::now());
    QTimer wake;  // its tick ends the blocking wait below
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    wake.start(int(std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count()));
    while (going() && Clock::now() < due) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // On schedule the pace does not drift by the timer's lateness; after a
    // stop or a dialog held the run, the next character is timed from now.
    const Clock::time_point now = Clock::now();
    last_ = now >= due && now - due < period_ ? due : now;
}

}  // namespace quillor
