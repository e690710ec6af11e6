// The error box that ends a handler when a platform operation fails: the text
// with a period added where its last character sorts above ".", the program's
// title, the error icon and one "OK".
#pragma once

#include <QString>

#include "ui/common/Texts.h"

class QWidget;

namespace quillor {

QString WithErrorPeriod(const QString& message);
void ShowErrorBox(QWidget* parent, const QString& message);

}  // namespace quillor
