// The about box "Info": product, version and maker, shown modally once after
// start-up and from the menu item "&Info".
#pragma once

#include <QDialog>

#include "ui/common/Icon.h"

class QFrame;
class QLabel;
class QPushButton;

namespace quillor {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    // The only button has no cancel role, so Escape must not close the box;
    // the title bar's close button still does.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Components, named as designed; it shows them, nobody else reaches in.
    QFrame* Panel1;         // the sunken frame around picture and texts
    QLabel* ProgramIcon;    // the program's picture
    QLabel* ProductName;    // "Quillor"
    QLabel* Version;        // "Version 1.0c"
    QLabel* Label1;         // notice line
    QLabel* Label2;         // author
    QLabel* Label3;         // sales and support
    QLabel* Label4;         // the author's e-mail address
    QPushButton* OKButton;  // OK, the default and only button
};

}  // namespace quillor
