/*
 * Shows modal message boxes with a single OK button, and returns once the user has closed them.
 */
#include "ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillor {

QString WithErrorPeriod(const QString& message)
{
    // "Datei fehlt" gains a period; "Halt!" does not, as "!" (U+0021) sorts below "." (U+002E).
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* parent, const QString& message)
{
    ShowOkBox(parent, QMessageBox::Critical, ApplicationTitle, WithErrorPeriod(message));
}

void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
    box.addButton(OkButtonText, QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace quillor
