// The error box that ends a handler when a platform operation fails: the text
// with a period added where its last character sorts above ".", the program's
// title, the error icon and one "OK". And the window's other boxes of one "OK".
#pragma once

#include <QMessageBox>
#include <QString>

#include "ui/common/Texts.h"

class QWidget;

namespace quillor {

QString WithErrorPeriod(const QString& message);
void ShowErrorBox(QWidget* parent, const QString& message);
void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace quillor
