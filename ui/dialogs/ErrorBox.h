// The error box that ends a handler when a platform operation fails: the text
// with a period added where its last character sorts above ".", the program's
// title, the error icon and one "OK".
#pragma once

#include <QString>

class QWidget;

namespace quillor {

inline const QString ApplicationTitle = QStringLiteral("Quillor 1.0");

QString WithErrorPeriod(const QString& message);
void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace quillor
