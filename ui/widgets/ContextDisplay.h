// The context display: the analysis unit in a sunken box. A blank shows as "␣",
// so that " g" does not look like "g"; screen readers get the text itself. A
// unit of words shows them as they are, the blank between them being no part
// of any word.
#pragma once

#include <QLabel>

namespace quillor {

class ContextDisplay : public QLabel {
    Q_OBJECT

public:
    explicit ContextDisplay(QWidget* parent = nullptr);

    void setContext(const QString& context, bool words = false);
    QString context() const { return context_; }
    // How wide the box must be to show the whole of what it shows.
    int fittingWidth() const;

    static QString visibleBlanks(const QString& context);

private:
    QString context_;
};

}  // namespace quillor
