#include "WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "cli/Cp1252Utf8.h"
#include "codepage.h"
#include "engine.h"
#include "settings/Settings.h"

// The page's side of each operation is a method of Module.page (web/page/host.js).
// Text crosses as UTF-8, counters as a pointer and a count.

// clang-format off
EM_JS(void, page_caption, (const char* caption), { Module.page.caption(UTF8ToString(caption)); });
EM_JS(void, page_control_caption, (const char* name, const char* caption),
      { Module.page.controlCaption(UTF8ToString(name), UTF8ToString(caption)); });
EM_JS(void, page_control_enabled, (const char* name, int enabled),
      { Module.page.controlEnabled(UTF8ToString(name), enabled !== 0); });
EM_JS(void, page_focus_stop, (), { Module.page.focusStop(); });
EM_JS(void, page_clear_text, (), { Module.page.clearText(); });
EM_JS(void, page_insert_text, (const char* text), { Module.page.insertText(UTF8ToString(text)); });
EM_JS(int, page_degree, (), { return Module.page.degree(); });
EM_JS(void, page_max_length, (char* out, int size), { stringToUTF8(Module.page.maxLengthText(), out, size); });
EM_JS(int, page_case_sensitive, (), { return Module.page.caseSensitive() ? 1 : 0; });
EM_JS(int, page_end_with_point, (), { return Module.page.endWithPoint() ? 1 : 0; });
EM_JS(int, page_zeitlupe, (), { return Module.page.zeitlupe(); });
EM_JS(int, page_gauge_max, (int maximum, const char* refusal),
      { return Module.page.gaugeMax(maximum, UTF8ToString(refusal)) ? 1 : 0; });
EM_JS(void, page_fill_gauge, (), { Module.page.fillGauge(); });
EM_JS(void, page_progress, (int count, const char* context),
      { Module.page.progress(count, UTF8ToString(context)); });
EM_JS(void, page_counters, (int passes, const double* values, int count),
      { Module.page.counters(passes !== 0, Array.from(HEAPF64.subarray(values >> 3, (values >> 3) + count))); });
EM_JS(void, page_flush, (), { Module.page.flush(); });
EM_ASYNC_JS(void, page_turn, (), { await Module.page.turn(); });
EM_ASYNC_JS(void, page_wait, (), { await Module.page.waitForEvent(); });
EM_ASYNC_JS(void, page_sleep, (double ms), { await Module.page.sleep(ms); });
EM_ASYNC_JS(void, page_end_message, (const char* message), { await Module.page.endMessage(UTF8ToString(message)); });
// clang-format on

namespace quillor {

namespace {

std::string Utf8(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// A turn is asked for after every character and every jump of the search; one
// a frame keeps the page as responsive as the window, and the clock is read at
// every 32nd call only.
constexpr double TurnInterval = 16;  // ms
constexpr unsigned TurnCheckEvery = 32;

}  // namespace

std::string Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : b >> 3 == 30 ? 4 : 1;
        char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        const int byte = cp > 0xFFFF ? -1 : UnicodeToCp1252(static_cast<char16_t>(cp));
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

void WebHost::SetWindowCaption(const std::string& caption)
{
    ShowPending();
    page_caption(Utf8(caption).c_str());
}

void WebHost::SetControlCaption(Control control, const std::string& caption)
{
    ShowPending();
    page_control_caption(ControlName(control), Utf8(caption).c_str());
}

void WebHost::SetControlEnabled(Control control, bool enabled)
{
    ShowPending();
    page_control_enabled(ControlName(control), enabled);
}

void WebHost::FocusStopButton()
{
    ShowPending();
    page_focus_stop();
}

void WebHost::ClearText(int)
{
    ShowPending();
    // The run has begun and drawn nothing yet: its seed reproduces it.
    if (engine_) runSeed_ = engine_->Seed();
    page_clear_text();
    owed_ = false;
    slowMotion_ = SlowMotionOn();
    lastShown_ = emscripten_get_now();
}

void WebHost::InsertText(const std::string& text)
{
    held_.Text(text);
    if (slowMotion_) owed_ = true;
}

// The page's text is not edited: new text always goes to its end.
void WebHost::SetCaret(int) {}

int WebHost::DegreeIndex() { return page_degree(); }

std::string WebHost::MaxLengthText()
{
    char text[256];  // the field holds four characters
    page_max_length(text, sizeof text);
    return Utf8ToCp1252(text);
}

bool WebHost::CaseSensitive() { return page_case_sensitive() != 0; }
bool WebHost::EndWithPoint() { return page_end_with_point() != 0; }
// A negative maximum is refused with the range message, the period of the
// window's error box added.
bool WebHost::SetGaugeMax(int maximum)
{
    ShowPending();
    return page_gauge_max(maximum, Utf8(std::string(text::GaugeRange) + ".").c_str()) != 0;
}
void WebHost::FillGauge()
{
    ShowPending();
    page_fill_gauge();
}

void WebHost::ShowProgress(int charCount, const std::string& context) { held_.Progress(charCount, context); }

// A page's numbers are doubles, whole up to 2^53: more than any run can count.
void WebHost::ShowCounters(bool passes, const Counters& values)
{
    shownCounters_.assign(values.begin(), values.end());
    page_counters(passes, shownCounters_.data(), static_cast<int>(shownCounters_.size()));
}

void WebHost::ShowHits(const Counters& hits) { held_.Hits(hits); }
void WebHost::ShowPasses(const Counters& passes) { held_.Passes(passes); }
void WebHost::ShowHit(const Counters& hits, std::size_t changed) { held_.Hit(hits, changed); }
void WebHost::ShowPass(const Counters& passes, std::size_t changed) { held_.Pass(passes, changed); }

void WebHost::ShowPending()
{
    held_.Release([](const std::string& text) { page_insert_text(Utf8(text).c_str()); },
                  [](int count, const std::string& context) { page_progress(count, Utf8(context).c_str()); },
                  [this](bool passes, const Counters& values) { ShowCounters(passes, values); });
}

void WebHost::ShowEndMessage() { ShowEnd(text::EndMessage); }

// The end message, and why the run ended where it did.
void WebHost::ShowCircleEndMessage(const std::string& circle) { ShowEnd(text::CircleEndMessage(circle)); }

void WebHost::ShowEnd(const std::string& message)
{
    ShowPending();
    page_end_message(Utf8(message).c_str());
    slowMotion_ = SlowMotionOn();
    owed_ = false;  // the last character owes no wait to the next run
    lastShown_ = emscripten_get_now();
}

// A page has no close to confirm: a tab closed ends it.
bool WebHost::ConfirmClose() { return true; }

bool WebHost::SlowMotionOn() { return page_zeitlupe() > 0; }

bool WebHost::ProcessEvents()
{
    if (owed_) {
        SlowMotionWait();
        lastTurn_ = emscripten_get_now();
        return true;
    }
    if (++turnCalls_ % TurnCheckEvery != 0) return false;
    const double now = emscripten_get_now();
    if (now - lastTurn_ < TurnInterval) return false;
    ShowPending();
    page_turn();
    slowMotion_ = SlowMotionOn();
    lastTurn_ = emscripten_get_now();
    return true;
}

// The character and its counters are shown at once; the next one waits for its
// time, while the page handles events. On schedule the pace does not drift by the
// timer's lateness; after a stop the next character is timed from then.
void WebHost::SlowMotionWait()
{
    owed_ = false;
    ShowPending();
    page_turn();
    const double period = 1000.0 / SlowMotionPace(page_zeitlupe());
    const double due = std::max(lastShown_ + period, emscripten_get_now());
    const auto going = [this] { return engine_ && engine_->RunState() == rsRunning && SlowMotionOn(); };
    for (double now = emscripten_get_now(); going() && now < due; now = emscripten_get_now()) page_sleep(due - now);
    const double now = emscripten_get_now();
    lastShown_ = now >= due && now - due < period ? due : now;
    slowMotion_ = SlowMotionOn();
}

void WebHost::WaitForEvents()
{
    ShowPending();
    page_wait();
    slowMotion_ = SlowMotionOn();
    lastTurn_ = emscripten_get_now();
}

}  // namespace quillor
