// A form's component found by its design name, the object name a user's tools
// see too: tests reach the controls a form keeps private this way.
#pragma once

#include <QWidget>

namespace quillor::test {

template <class Widget>
Widget* Child(const QObject& parent, const char* name)
{
    auto* widget = parent.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s named %s in %s", Widget::staticMetaObject.className(), name,
               qPrintable(parent.objectName()));
    return widget;
}

}  // namespace quillor::test
