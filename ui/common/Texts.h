// German texts that more than one part of the window program shows.
#pragma once

#include <QString>

#include "degrees.h"
#include "texts.h"
#include "ui/common/Cp1252.h"

namespace quillor {

// The application title: the error box's title, and the program's name.
inline const QString ApplicationTitle = FromCp1252(text::ProductTitle);

// The titles of the message boxes, by their kind, and their buttons.
inline const QString InformationTitle = QStringLiteral("Information");
inline const QString ConfirmationTitle = QStringLiteral("Bestätigung");
inline const QString ErrorTitle = QStringLiteral("Fehler");
inline const QString OkButtonText = QStringLiteral("OK");
inline const QString CancelButtonText = QStringLiteral("Abbrechen");
inline const QString HelpButtonText = QStringLiteral("&Hilfe");

// A degree as the degree list and the help name it: "0" to "12", and the word
// degrees "Wörter 1. Ordnung" to "Wörter 4. Ordnung".
inline QString DegreeName(int order)
{
    if (const int words = WordDegreeOf(order)) return QStringLiteral("Wörter %1. Ordnung").arg(words);
    return QString::number(order);
}

}  // namespace quillor
