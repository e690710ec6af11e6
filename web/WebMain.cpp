// What the page's script calls: the window's commands on the one engine, the
// own texts' conversion and the settings file, kept by the page in the
// browser's storage and handed over as the file's text.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "WebHost.h"
#include "cli/Cp1252Utf8.h"
#include "degrees.h"
#include "engine.h"
#include "maxlength.h"
#include "owntexts.h"
#include "settings/Settings.h"

namespace {

using namespace quillor;

WebHost host;
Engine engine(host);

// Own texts chosen in the page, converted, until the engine takes them.
std::vector<OwnText> chosen;
// The own texts in use, as the too-small rule asks them.
struct TextInUse {
    std::string Name;
    OwnTextMeasure Measure;
};
std::vector<TextInUse> inUse;
OwnTextRefusal refusal;
std::string lastError;
std::string returned;  // what a function handed back as text lives until the next call

const char* Hand(std::string text)
{
    returned = std::move(text);
    return returned.c_str();
}

// The settings file of the page: the window's keys, read and written by the
// settings layer in the page's own file system.
constexpr const char* SettingsFile = "/Quillor.ini";

std::string JsonString(const std::string& utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            static const char* const hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_form_show(std::uint32_t seed)
{
    host.SetEngine(engine);
    host.SetWindowCaption(text::CaptionReady);
    engine.FormShow(seed);
}

// The options dialog was closed: the gauge takes the length field's maximum.
EMSCRIPTEN_KEEPALIVE void web_options_closed() { host.SetGaugeMax(ReadMaxLength(host.MaxLengthText())); }

// Installation: 0 intact, 1 texts not found, 2 texts changed.
EMSCRIPTEN_KEEPALIVE int web_start()
{
    const Installation installation = engine.StartGeneration();
    host.ShowPending();  // a run ended by a close or a broken text has shown its last
    return static_cast<int>(installation);
}
EMSCRIPTEN_KEEPALIVE void web_stop_continue() { engine.StopContinue(); }
EMSCRIPTEN_KEEPALIVE void web_paused_degree_rule() { engine.PausedDegreeRule(); }
EMSCRIPTEN_KEEPALIVE int web_run_state() { return engine.RunState(); }
EMSCRIPTEN_KEEPALIVE int web_order() { return engine.Order(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t web_run_seed() { return host.RunSeed(); }
EMSCRIPTEN_KEEPALIVE int web_dead_end() { return engine.EndedAtDeadEnd() ? 1 : 0; }
// Where the run that could only repeat itself ended; empty for any other end.
EMSCRIPTEN_KEEPALIVE const char* web_circle_message() { return Hand(Cp1252ToUtf8(engine.CircleMessage())); }
EMSCRIPTEN_KEEPALIVE const char* web_installation_message(int installation)
{
    const char* message = InstallationMessage(static_cast<Installation>(installation));
    return Hand(message ? Cp1252ToUtf8(text::BrokenInstallation(message)) : std::string());
}

// --- own texts ---------------------------------------------------------------
EMSCRIPTEN_KEEPALIVE void web_own_begin() { chosen.clear(); }

// 1 taken; 0 refused, web_refusal_kind and the functions below say why.
EMSCRIPTEN_KEEPALIVE int web_own_add(const char* name, const char* bytes, int size)
{
    OwnText text;
    refusal = {};
    lastError.clear();
    if (!ConvertOwnText(name, std::string_view(bytes, static_cast<std::size_t>(size)), text, lastError, &refusal))
        return 0;
    chosen.push_back(std::move(text));
    return 1;
}

// What the conversion refused, by name, for the page to say it in German.
EMSCRIPTEN_KEEPALIVE const char* web_refusal_kind()
{
    switch (refusal.What) {
    case OwnTextRefusal::Kind::TooLarge: return "TooLarge";
    case OwnTextRefusal::Kind::Character: return "Character";
    case OwnTextRefusal::Kind::Control: return "Control";
    case OwnTextRefusal::Kind::NotUtf8: return "NotUtf8";
    case OwnTextRefusal::Kind::NotUtf16: return "NotUtf16";
    case OwnTextRefusal::Kind::None: break;
    }
    return "";
}
EMSCRIPTEN_KEEPALIVE int web_refusal_line() { return refusal.Line; }
EMSCRIPTEN_KEEPALIVE int web_refusal_column() { return refusal.Column; }
EMSCRIPTEN_KEEPALIVE std::uint32_t web_refusal_code_point() { return refusal.CodePoint; }
EMSCRIPTEN_KEEPALIVE const char* web_last_error() { return lastError.c_str(); }
EMSCRIPTEN_KEEPALIVE int web_own_max_bytes() { return static_cast<int>(OwnTextMaxBytes); }

EMSCRIPTEN_KEEPALIVE int web_own_blank(int i) { return OwnTextIsBlank(chosen.at(static_cast<std::size_t>(i))) ? 1 : 0; }

// The chosen texts take the place of those in use: 1 done, 0 not (web_last_error says why).
EMSCRIPTEN_KEEPALIVE int web_own_use()
{
    lastError.clear();
    if (!engine.UseOwnTexts(chosen, lastError)) return 0;
    inUse.clear();
    for (const OwnText& text : chosen) inUse.push_back({text.Name, MeasureOwnText(text)});
    return 1;
}
EMSCRIPTEN_KEEPALIVE void web_shipped_texts()
{
    engine.UseShippedTexts();
    inUse.clear();
}

// Why the own texts in use cannot serve a run of this degree, for the page to
// say it in German: a JSON object with "book" (the degree has a number and
// reads texts) and one entry in "texts" for each text that falls short, with
// what it has and what a line must exceed. Empty when they can serve it.
EMSCRIPTEN_KEEPALIVE const char* web_own_too_small(int degree)
{
    std::string texts;
    for (const TextInUse& t : inUse) {
        const OwnTextShortfall shortfall = OwnTextTooSmall(t.Measure, degree);
        const char* kind = nullptr;
        std::uint32_t has = 0;
        switch (shortfall.What) {
        case OwnTextShortfall::Kind::NoText: kind = "NoText"; break;
        case OwnTextShortfall::Kind::LinesTooShort:
            kind = "LinesTooShort";
            has = shortfall.LongestLine;
            break;
        case OwnTextShortfall::Kind::TooFewWords:
            kind = "TooFewWords";
            has = shortfall.MostWords;
            break;
        case OwnTextShortfall::Kind::None: continue;
        }
        texts += std::string(texts.empty() ? "" : ",") + "{\"name\":" + JsonString(t.Name) + ",\"kind\":\"" + kind +
                 "\",\"has\":" + std::to_string(has) + ",\"needs\":" + std::to_string(shortfall.Needed) + "}";
    }
    if (texts.empty()) return Hand({});
    const bool book = degree >= MinBookDegree;
    return Hand(std::string("{\"book\":") + (book ? "true" : "false") + ",\"texts\":[" + texts + "]}");
}

// --- degrees -------------------------------------------------------------------
EMSCRIPTEN_KEEPALIVE int web_max_degree() { return MaxDegree; }
EMSCRIPTEN_KEEPALIVE int web_reads_texts(int degree) { return ReadsTexts(degree) ? 1 : 0; }

// --- settings ------------------------------------------------------------------
// The file's keys as a JSON object, text in UTF-8; a missing key has its default.
// The font's size and colour come as the text area shows them: points, or
// pixels, or neither (0); a colour "#rrggbb", or empty for a system colour.
EMSCRIPTEN_KEEPALIVE const char* web_settings_load()
{
    const Settings s = LoadSettings(SettingsFile);
    const ShownSize size = SizeToShow(s.FontSize);
    std::string color;
    if (const std::optional<Rgb> rgb = ColorFromRef(s.FontColor)) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb->Red, rgb->Green, rgb->Blue);
        color = text;
    }
    const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
    return Hand("{\"degree\":" + std::to_string(s.Degree) + ",\"maxLength\":" + JsonString(Cp1252ToUtf8(s.MaxLength)) +
                ",\"endWithPoint\":" + flag(s.EndWithPoint) + ",\"caseSensitive\":" + flag(s.CaseSensitive) +
                ",\"printTitle\":" + JsonString(Cp1252ToUtf8(s.PrintTitle)) +
                ",\"fontName\":" + JsonString(Cp1252ToUtf8(s.FontName)) + ",\"fontColor\":" + std::to_string(s.FontColor) +
                ",\"fontSize\":" + std::to_string(s.FontSize) + ",\"fontPoints\":" + std::to_string(size.Points) +
                ",\"fontPixels\":" + std::to_string(size.Pixels) + ",\"fontCss\":" + JsonString(color) +
                ",\"slowMotion\":" + std::to_string(s.SlowMotion) +
                ",\"slowMotionPace\":" + std::to_string(SlowMotionPace(s.SlowMotion)) + "}");
}

// Writes the file; 1 done. The page keeps what the file then holds.
EMSCRIPTEN_KEEPALIVE int web_settings_save(int degree, const char* maxLength, int endWithPoint, int caseSensitive,
                                           const char* printTitle, const char* fontName, int fontColor, int fontSize,
                                           int slowMotion)
{
    Settings s;
    s.Degree = degree;
    s.MaxLength = Utf8ToCp1252(maxLength);
    s.EndWithPoint = endWithPoint != 0;
    s.CaseSensitive = caseSensitive != 0;
    s.PrintTitle = Utf8ToCp1252(printTitle);
    s.FontName = Utf8ToCp1252(fontName);
    s.FontColor = fontColor;
    s.FontSize = fontSize;
    s.SlowMotion = slowMotion;
    return SaveSettings(SettingsFile, s) ? 1 : 0;
}

}  // extern "C"
