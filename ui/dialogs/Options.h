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

namespace quillor {

// The run options as the engine's host reads them, at the moment of use.
class OptionsRead {
public:
    virtual QString MaxLengthText() const = 0;  // Edit2, parsed afresh at every use
    virtual bool CaseSensitive() const = 0;     // CaseSensFlag
    virtual bool EndsWithPoint() const = 0;     // EndWithPoint

protected:
    ~OptionsRead() = default;
};

class TBtnBottomDlg : public QDialog, public OptionsRead {
    Q_OBJECT

public:
    explicit TBtnBottomDlg(QWidget* parent = nullptr);

    QString MaxLengthText() const override;
    void SetMaxLengthText(const QString& text);
    bool CaseSensitive() const override;
    void SetCaseSensitive(bool on);
    bool EndsWithPoint() const override;
    void SetEndsWithPoint(bool on);
    // The two switches mean something only for degrees 2 to 12.
    void EnableSearchSwitches(bool enabled);

    QString PrintTitle() const;  // Edit1
    void SetPrintTitle(const QString& title);

    // The font dialog works on the text area's font and colour; the main window
    // registers how to read them and how to apply a confirmed choice.
    void SetFontTarget(std::function<QFont()> getFont, std::function<QColor()> getColor,
                       std::function<void(const QFont&, const QColor&)> apply);

    // One dialog for font and colour: OK applies both, Cancel neither.
    void BitBtn1Click();

    static constexpr int Edit1TypingLimit = 40;
    static constexpr int Edit2TypingLimit = 4;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Components, named as designed; others reach them only through the functions above.
    QFrame* Bevel1;            // the sunken frame around the options
    QLabel* Label1;            // "Textlänge maximal"
    QLabel* Label2;            // "Drucktitel:"
    QLabel* Label3;            // "Zeichen", behind the length field
    QPushButton* OKBtn;        // OK, the default button; the only way out besides the title bar
    QLineEdit* Edit1;          // the print title
    QCheckBox* CaseSensFlag;   // tell upper and lower case apart in the search
    QPushButton* BitBtn1;      // "Schriftart und Farbe": the text area's font and colour
    QCheckBox* EndWithPoint;   // end the text with a period
    QLineEdit* Edit2;          // the maximum text length

    std::function<QFont()> getFont_;
    std::function<QColor()> getColor_;
    std::function<void(const QFont&, const QColor&)> apply_;
};

}  // namespace quillor
