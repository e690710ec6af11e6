#include "ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillor {

QString WithErrorPeriod(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, ApplicationTitle, WithErrorPeriod(message),
                    QMessageBox::NoButton, parent);
    box.addButton(OkButtonText, QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace quillor
