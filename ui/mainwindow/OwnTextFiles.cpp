/*
 * Turns chosen paths into texts loaded for the engine, and what is wrong with them into German
 * sentences, an empty string meaning that nothing is. ReadOwnTexts checks the number of paths and
 * whether they can be stored before it reads, then loads the files in one call and goes through
 * them in order up to the first with a problem. It keeps each text's path and measure, from which
 * TooSmallMessage can later judge a degree without opening the files again. Files are reached by
 * the file system's bytes; decoded paths are for showing.
 */
#include "OwnTextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "degrees.h"
#include "settings/Settings.h"
#include "ui/common/Texts.h"

namespace quillor {

namespace {

QString Quoted(const QString& s) { return u'„' + s + u'“'; }

std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }
// Decoding can lose bytes that are not UTF-8, so the result is for messages and labels; stat,
// access and the loader get the bytes themselves.
QString Shown(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
QString ShownFileName(const std::string& path) { return QFileInfo(Shown(path)).fileName(); }

QString TooLarge(const QString& name)
{
    // The name comes in already quoted. The shift by 20 turns bytes into whole MiB, rounded down.
    return QStringLiteral("%1 ist größer als %2 MiB; so große Dateien nimmt Quillor nicht als Text.")
        .arg(name)
        .arg(OwnTextMaxBytes >> 20);
}

// What the conversion refused, said in German; anything else as the reader said it.
QString ConversionRefusal(const QString& path, const OwnTextRefusal& refusal, const std::string& error)
{
    const QString name = Quoted(QFileInfo(path).fileName());
    switch (refusal.What) {
    case OwnTextRefusal::Kind::Character: {
        const char32_t cp = refusal.CodePoint;
        // Four digits are the minimum, not the limit: 0x3B1 becomes U+03B1, 0x1F600 stays U+1F600.
        const QString number = QStringLiteral("U+%1").arg(static_cast<uint>(cp), 4, 16, QChar(u'0')).toUpper();
        if (cp == 0x1A)
            return QStringLiteral("In %1 steht in Zeile %2, Spalte %3 das Steuerzeichen Strg+Z (%4), das den "
                                  "Text dort beenden würde. Bitte entfernen Sie es aus dem Text.")
                .arg(name).arg(refusal.Line).arg(refusal.Column).arg(number);
        const QString shown = QString::fromUcs4(&cp, 1);
        // Above U+FFFF the first unit is half of a surrogate pair and not printable, so such a
        // character is given by its number alone. The space belongs to this piece, so that none is
        // left before the bracket when it is empty.
        const QString character = shown.at(0).isPrint() ? Quoted(shown) + u' ' : QString();
        return QStringLiteral("In %1 steht in Zeile %2, Spalte %3 das Zeichen %4(%5), das es in Windows-1252 "
                              "nicht gibt. Bitte ersetzen Sie es im Text durch ein anderes.")
            .arg(name).arg(refusal.Line).arg(refusal.Column).arg(character, number);
    }
    case OwnTextRefusal::Kind::Control:
        return QStringLiteral("In %1 steht in Zeile %2, Spalte %3 das Steuerzeichen %4, das in keinem Text steht. "
                              "Ist die Datei vielleicht keine Textdatei?")
            .arg(name).arg(refusal.Line).arg(refusal.Column)
            .arg(QStringLiteral("U+%1").arg(refusal.CodePoint, 4, 16, QChar(u'0')).toUpper());
    case OwnTextRefusal::Kind::NotUtf8:
        return QStringLiteral("In %1 steht in Zeile %2, Spalte %3 das Byte %4, das nicht zu UTF-8 passt, obwohl der "
                              "Text sonst in UTF-8 geschrieben ist. Bitte berichtigen Sie die Stelle im Text.")
            .arg(name).arg(refusal.Line).arg(refusal.Column)
            .arg(QStringLiteral("0x%1").arg(refusal.CodePoint, 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x'));
    // Raising the digits to capitals raises the x as well, so it is put back: 0xe4, 0XE4, 0xE4.
    case OwnTextRefusal::Kind::NotUtf16:
        return QStringLiteral("In %1 steht in Zeile %2, Spalte %3 ein unvollständiges UTF-16-Zeichen. Bitte "
                              "berichtigen Sie die Stelle im Text.")
            .arg(name).arg(refusal.Line).arg(refusal.Column);
    case OwnTextRefusal::Kind::TooLarge: return TooLarge(name);
    // No kind was recorded, so the general sentence below passes on the reader's own error text.
    case OwnTextRefusal::Kind::None: break;
    }
    return QStringLiteral("%1 lässt sich nicht lesen (%2).").arg(name, QString::fromLocal8Bit(error));
}

// What a path given alone says about a file before it is read.
QString Unreadable(const std::string& path)
{
    const QString shown = Quoted(Shown(path));
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return GoneMessage(path);
    // This comes before the size check because st_size is the length of the contents only for a
    // regular file; a folder ends here.
    if (!S_ISREG(st.st_mode)) return QStringLiteral("%1 ist keine Datei.").arg(shown);
    if (::access(path.c_str(), R_OK) != 0) return QStringLiteral("Die Datei %1 darf Quillor nicht lesen.").arg(shown);
    // A file of exactly OwnTextMaxBytes still passes.
    if (static_cast<std::size_t>(st.st_size) > OwnTextMaxBytes) return TooLarge(Quoted(ShownFileName(path)));
    return {};
}

// The settings file keeps the paths in one line, "|" between them.
QString NotStorable(const std::vector<std::string>& paths)
{
    // Each path is tried alone first, so that the message can name the one to rename. Only when
    // each passes by itself is the whole list tried, and a refusal then is put down to their
    // length together.
    for (const std::string& path : paths)
        if (!OwnTextsStorable({path}))
            return QStringLiteral("Den Pfad %1 kann Quillor sich nicht merken: Er enthält „|“, einen "
                                  "Zeilenumbruch oder Leerzeichen am Ende. Bitte benennen Sie die Datei oder "
                                  "ihren Ordner um.")
                .arg(Quoted(Shown(path)));
    if (!OwnTextsStorable(paths))
        return QStringLiteral("Die Pfade der gewählten Texte sind zusammen zu lang, als dass Quillor sie sich "
                              "merken könnte.");
    return {};
}

}  // namespace

QString ChosenText::FileName() const { return QFileInfo(Path).fileName(); }

std::vector<std::string> FileSystemPaths(const QStringList& paths)
{
    std::vector<std::string> names;
    for (const QString& path : paths) names.push_back(FileSystemName(path));
    return names;
}

std::vector<std::string> StoredPaths(const std::vector<ChosenText>& texts)
{
    std::vector<std::string> stored;
    for (const ChosenText& t : texts) stored.push_back(t.FileSystemPath);
    return stored;
}

bool FileIsGone(const std::string& path)
{
    struct stat st;
    // errno counts only after stat has failed, hence the order. ENOTDIR means that a part of the
    // path taken for a folder is none. Other failures, such as a folder that may not be searched,
    // give false, since the file may still be there.
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

QString GoneMessage(const std::string& path) { return QStringLiteral("Die Datei %1 gibt es nicht.").arg(Quoted(Shown(path))); }

QString ReadOwnTexts(const std::vector<std::string>& paths, std::vector<OwnText>& texts,
                     std::vector<ChosenText>& chosen)
{
    // Both lists start empty. On a refusal texts stays empty, but chosen may already hold the
    // files ahead of the refused one, so a caller must go by the returned message.
    texts.clear();
    chosen.clear();
    if (paths.empty() || paths.size() > MaxOwnTexts)
        return QStringLiteral("Quillor kann einen bis vier eigene Texte verwenden; gewählt waren %1.")
            .arg(paths.size());
    if (const QString problem = NotStorable(paths); !problem.isEmpty()) return problem;
    // Read all at once; what is wrong is said in the order of the files.
    OwnTextLoads loads = LoadOwnTexts(paths);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // Asked before the load's result, so that a missing or protected file gets its plain
        // reason instead of the reader's error.
        if (const QString problem = Unreadable(path); !problem.isEmpty()) return problem;
        // This must return before loads.Texts[i] is used below. With Failed at 1, file 0 is still
        // checked first, and if it is blank, that is what gets reported.
        if (i == loads.Failed) return ConversionRefusal(Shown(path), loads.Refusal, loads.Error);
        if (loads.Texts[i].Measure.Blank) return QStringLiteral("%1 enthält keinen Text.").arg(Quoted(ShownFileName(path)));

        ChosenText c;
        c.Path = Shown(path);
        c.FileSystemPath = path;
        c.Measure = loads.Texts[i].Measure;
        chosen.push_back(std::move(c));
    }
    // Moved only after the loop, which still reads the measures from loads.Texts.
    texts = std::move(loads.Texts);
    return {};
}

QString TooSmallMessage(const std::vector<ChosenText>& texts, int degree)
{
    QStringList said;
    // Stays false when the texts that fall short are all empty; the advice at the end depends on
    // it.
    bool anyText = false;  // a smaller degree can help a text that is not empty
    for (const ChosenText& t : texts) {
        const OwnTextShortfall shortfall = OwnTextTooSmall(t.Measure, degree);
        const QString name = Quoted(t.FileName());
        switch (shortfall.What) {
        case OwnTextShortfall::Kind::NoText:
            said << QStringLiteral("%1 enthält keinen Text.").arg(name);
            break;
        case OwnTextShortfall::Kind::LinesTooShort:
            anyText = true;
            said << QStringLiteral("In %1 hat die längste Zeile %2 Zeichen; nötig ist eine Zeile mit mehr als %3 "
                                   "Zeichen.")
                        .arg(name)
                        .arg(shortfall.LongestLine)
                        .arg(shortfall.Needed);
            break;
        case OwnTextShortfall::Kind::TooFewWords:
            anyText = true;
            said << QStringLiteral("In %1 hat keine Zeile mehr als %2 Wörter; nötig ist eine Zeile mit mehr als "
                                   "%3 Wörtern.")
                        .arg(name)
                        .arg(shortfall.MostWords)
                        .arg(shortfall.Needed);
            break;
        case OwnTextShortfall::Kind::None: break;
        }
    }
    // No text fell short, or none was given: the degree can be run.
    if (said.isEmpty()) return {};
    // Below MinBookDegree the heading names no degree, and the advice does not suggest a smaller
    // one. Word degrees have their name put in quotes.
    const QString head = degree >= MinBookDegree
                             ? QStringLiteral("Für den Approximationsgrad %1 reichen die eigenen Texte nicht aus.")
                                   .arg(WordDegreeOf(degree) ? QStringLiteral("„%1“").arg(DegreeName(degree)) : DegreeName(degree))
                             : QStringLiteral("Die eigenen Texte reichen für einen Text nicht aus.");
    // One empty text and one with short lines still bring up the smaller degree, as it may help
    // the second.
    const QString advice = anyText && degree >= MinBookDegree ? QStringLiteral("Wählen Sie einen kleineren Grad oder andere Texte.")
                                                  : QStringLiteral("Wählen Sie andere Texte.");
    return head + QStringLiteral("\n\n") + said.join(u'\n') + QStringLiteral("\n\n") + advice;
}

}  // namespace quillor
