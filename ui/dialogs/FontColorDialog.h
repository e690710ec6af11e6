// "Schriftart und Farbe": Qt's font dialog with a colour row among its effects,
// so that font and colour are chosen together and Cancel leaves both as they were.
#pragma once

#include <QColor>
#include <QFontDialog>

class QComboBox;

namespace quillor {

class FontColorDialog : public QFontDialog {
    Q_OBJECT

public:
    FontColorDialog(const QFont& font, const QColor& color, QWidget* parent = nullptr);

    QColor CurrentColor() const;
    void SetCurrentColor(const QColor& color);

private:
    void SpeakGerman();
    void ColorChosen(int index);
    void ShowSampleIn(const QColor& color);

    QComboBox* colors_;
    int shown_ = 0;  // the entry chosen before "Weitere Farben..."
};

}  // namespace quillor
