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
    QString Path;              // as shown; a name that is not UTF-8 shows its faults as such
    std::string FileSystemPath;  // the file system's bytes, as the settings file keeps them
    OwnTextMeasure Measure;    // what the engine's too-small rule asks of the text

    QString FileName() const;
};

// Reads the texts at these paths (the file system's bytes, so that a name that
// is not UTF-8 is found as well), or says in German why they cannot be chosen
// (empty when they can): not one to four, a path the settings file cannot
// keep, a file that cannot be read, is empty or is refused by the conversion.
QString ReadOwnTexts(const std::vector<std::string>& paths, std::vector<OwnText>& texts,
                     std::vector<ChosenText>& chosen);

// The paths of the file dialog as the file system spells them.
std::vector<std::string> FileSystemPaths(const QStringList& paths);
// The paths as the settings file keeps them (the file system's bytes).
std::vector<std::string> StoredPaths(const std::vector<ChosenText>& texts);
// There is no file at the path (any more).
bool FileIsGone(const std::string& path);
QString GoneMessage(const std::string& path);

// Why no run of this degree can be made from these texts, in German; empty when
// it can, and for degrees 0 and 1, which read no text.
QString TooSmallMessage(const std::vector<ChosenText>& texts, int degree);

}  // namespace quillor
