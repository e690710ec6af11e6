// The options dialog: the one store of the run options (length, the two switches,
// the print title) and the way into the text area's font. There is no cancelling:
// however it is closed, every change stays.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TBtnBottomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TBtnBottomDlg(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OKBtn;
    QLineEdit* Edit1;
    QCheckBox* CaseSensFlag;
    QPushButton* BitBtn1;
    QCheckBox* EndWithPoint;
    QLineEdit* Edit2;

    // The font dialog works on the text area's font and colour; the main window
    // registers how to read them and how to apply a confirmed choice.
    void SetFontTarget(std::function<QFont()> getFont, std::function<QColor()> getColor,
                       std::function<void(const QFont&, const QColor&)> apply);

    // Font dialog, then colour dialog. Cancelling the font dialog changes nothing;
    // cancelling the colour dialog keeps the colour but applies the confirmed font.
    void BitBtn1Click();

    static constexpr int Edit1TypingLimit = 40;
    static constexpr int Edit2TypingLimit = 4;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<QFont()> getFont_;
    std::function<QColor()> getColor_;
    std::function<void(const QFont&, const QColor&)> apply_;
};
