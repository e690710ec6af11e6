// Own texts as the window takes them: one to four files read for the engine,
// what is wrong with one said in German, also when it cannot serve a degree.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "owntexts.h"

namespace quillor {

inline constexpr int MaxOwnTexts = 4;  // the counter box has four rows

// What the window keeps of an own text once the engine holds it.
struct ChosenText {
    QString Path;
    std::uint32_t LongestLine = 0;  // what the engine's too-small rule asks of the text

    QString FileName() const;
};

// Reads the texts at these paths, or says in German why they cannot be chosen
// (empty when they can): not one to four, a path the settings file cannot
// keep, a file that cannot be read or is refused by the conversion.
QString ReadOwnTexts(const QStringList& paths, std::vector<OwnText>& texts, std::vector<ChosenText>& chosen);

// The paths as the settings file keeps them (the file system's bytes), and back.
std::vector<std::string> StoredPaths(const std::vector<ChosenText>& texts);
QStringList PathsFromStore(const std::vector<std::string>& stored);

// Why no run of this degree can be made from these texts, in German; empty when
// it can, and for degrees 0 and 1, which read no text.
QString TooSmallMessage(const std::vector<ChosenText>& texts, int degree);

}  // namespace quillor
