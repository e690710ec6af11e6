// The program's own texts that the engine and both of its hosts share:
// captions and messages, Windows-1252.
#pragma once

#include <string>
#include <string_view>

#include "degrees.h"

// The version is the project's (CMakeLists.txt), handed in by the build.
#ifndef QUILLOR_VERSION
#error "QUILLOR_VERSION comes from the build"
#endif
#define QUILLOR_TITLE "Quillor " QUILLOR_VERSION

namespace quillor::text {

// The product and its version, as every title shows them.
inline constexpr const char* ProductTitle = QUILLOR_TITLE;

// What a program's --version prints, in the GNU form: the program, the
// package and its version on the first line (help2man takes it from there).
inline std::string VersionText(std::string_view program)
{
    return std::string(program) + " (Quillor) " QUILLOR_VERSION "\nCopyright (C) 2026 Quillor-Projekt\n";
}

// The window's caption in each state of the run control.
inline constexpr const char* CaptionReady = QUILLOR_TITLE " - [bereit]";
inline constexpr const char* CaptionRunning = QUILLOR_TITLE " - [l\xE4uft]";
inline constexpr const char* CaptionPaused = QUILLOR_TITLE " - [angehalten]";
inline constexpr const char* CaptionResumed = QUILLOR_TITLE " - [l\xE4uft weiter]";
inline constexpr const char* CaptionEnded = QUILLOR_TITLE " - [beendet]";

inline constexpr const char* EndMessage = "Die Textgenerierung ist beendet.";
// The end of a run that could only repeat itself, with the place (CircleMessage).
inline std::string CircleEndMessage(const std::string& circle) { return std::string(EndMessage) + "\n\n" + circle; }
inline constexpr const char* CloseQuestion = QUILLOR_TITLE " beenden ?";

// What is wrong with the base texts, and the whole message of a broken installation.
inline constexpr const char* TextsNotFound = "Basistexte nicht gefunden.";
inline constexpr const char* TextsChanged = "Die Basistexte sind ver\xE4ndert worden.";
inline std::string BrokenInstallation(std::string_view whatIsWrong)
{
    return "Achtung: " + std::string(whatIsWrong) + " Quillor muss neu installiert werden.";
}

// The name of each degree's approximation, as the help names them.
inline std::string DegreeName(int degree)
{
    static constexpr const char* Ordinal[] = {
        "nullte", "erste",  "zweite", "dritte", "vierte", "f\xFCnfte",  "sechste",
        "siebte", "achte", "neunte", "zehnte", "elfte",  "zw\xF6lfte",
    };
    if (degree < 0 || degree > MaxDegree) return {};
    const std::string head = "Grad " + std::to_string(degree) + " \x96 " + Ordinal[degree] + " N\xE4herung: ";
    if (degree == 0) return head + "alle Zeichen gleich wahrscheinlich";
    if (degree == 1) return head + "Buchstabenh\xE4ufigkeiten";
    return head + "Buchmethode, Analyseeinheit " + std::to_string(degree - 1) + " Zeichen";
}

// The gauge's range message, without the period the error box adds.
inline constexpr const char* GaugeRange = "Wert mu\xDF zwischen 1 und 2147483647 liegen";

}  // namespace quillor::text

#undef QUILLOR_TITLE
