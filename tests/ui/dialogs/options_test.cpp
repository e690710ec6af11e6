// The options dialog: its controls as designed, its keys (no cancelling), the
// typing limits that stored values may exceed, and the font and colour choice.
#include "ui/dialogs/Options.h"
#include "ui/dialogs/FontColorDialog.h"
#include "ui/common/Icon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

#include "tests/support/ChildWidget.h"
#include "tests/support/ModalRobot.h"

using quillor::TBtnBottomDlg;
using quillor::test::Child;

namespace {

// The dialog's components, found by their design names.
struct Named {
    // The pointers are borrowed: the widgets are children of the dialog, which owns them, so a
    // Named may be used only while its dialog lives.
    explicit Named(const TBtnBottomDlg& dlg)
        : Bevel1(Child<QFrame>(dlg, "Bevel1")), Label1(Child<QLabel>(dlg, "Label1")),
          OKBtn(Child<QPushButton>(dlg, "OKBtn")), Edit1(Child<QLineEdit>(dlg, "Edit1")),
          CaseSensFlag(Child<QCheckBox>(dlg, "CaseSensFlag")), BitBtn1(Child<QPushButton>(dlg, "BitBtn1")),
          EndWithPoint(Child<QCheckBox>(dlg, "EndWithPoint")), Edit2(Child<QLineEdit>(dlg, "Edit2"))
    {
    }
    QFrame* Bevel1;
    QLabel* Label1;
    QPushButton* OKBtn;
    QLineEdit* Edit1;
    QCheckBox* CaseSensFlag;
    QPushButton* BitBtn1;
    QCheckBox* EndWithPoint;
    QLineEdit* Edit2;
};

// The dialog shown and active, so that focus and keys work as for a user.
void ShowActive(TBtnBottomDlg& dlg)
{
    dlg.show();
    dlg.activateWindow();
    // QVERIFY works by returning from the function it stands in. A window that does not become
    // active marks the test as failed, but the calling test carries on from here.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
}

// Sets the focus and then waits for it, since hasFocus() is true only once the window is active
// too. The Tab reason matters for line edits: QLineEdit selects its whole text when reached that
// way, so keys typed next replace what was there.
void Focus(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(w->hasFocus());
}

// The access letters of a window's labels and buttons, in lower case.
QStringList AccessLetters(const QWidget& window)
{
    QStringList letters;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        // Only the first ampersand counts, and one at the very end is skipped because no letter
        // follows it. In " Text mit &Punkt beenden" it stands at index 10, so the letter is the
        // "P" at 11, kept as "p". Widgets that are neither label nor button leave the text empty
        // and add nothing.
        if (const qsizetype amp = text.indexOf(u'&'); amp >= 0 && amp + 1 < text.size())
            letters << text.mid(amp + 1, 1).toLower();
    }
    return letters;
}

// Plays the action once the dialog is open, with the dialog active.
ModalRobot& WhenOpen(ModalRobot& script, TBtnBottomDlg& dlg, std::function<void()> action)
{
    // The dialog is captured by reference and the actions passed in capture locals too, so all of
    // them must still exist when the step is played. The step has to be registered before exec(),
    // which returns only after the dialog has closed.
    return script.Then("quillor::TBtnBottomDlg", [&dlg, action = std::move(action)](QDialog*) {
        dlg.activateWindow();
        action();
    });
}

// Types text over what the field holds, as a user who selects it all first.
void TypeOver(QLineEdit* edit, const char* text)
{
    Focus(edit);
    // Selecting explicitly also covers a field that already had the focus. Without a selection,
    // "42" typed after the "300" of Edit2 would be appended and stopped at four characters,
    // leaving "3004".
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

// Qt Test calls each private slot as a test of its own; a slot ending in _data fills a table
// first, and its partner then runs once for each row. The class has no fields and every test
// builds its own dialog, so tests do not depend on the order they run in.
class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void dialogFrameAndFonts();
    void designValues();
    void typedInterfaceIsTheControls();
    void tabOrder();
    void firstOpeningFocusesOk();
    void accessLettersReachTheirControls_data();
    void accessLettersReachTheirControls();
    void escapeDoesNotClose_data();
    void escapeDoesNotClose();
    void enterClosesKeepingChanges_data();
    void enterClosesKeepingChanges();
    void enterOnBitBtn1OpensTheFontDialog();
    void closeButtonKeepsChanges();
    void typingLimit_data();
    void typingLimit();
    void fontChoice_data();
    void fontChoice();
    void fontDialogAccessLettersDoNotClash();
    void withoutTargetTheDialogKeepsItsOwnFont();
    void fontDialogOpensOnTheFontShown();
};

// The row tag is more than a title: controls() uses it as the object name to look up, so a renamed
// row looks for another widget. Positions are relative to the dialog. Labels carry the size -1
// because their width follows from the text and font.
void TestOptions::controls_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("place");  // labels: position only (size -1)
    QTest::addColumn<QString>("caption");

    QTest::newRow("Bevel1") << "QFrame" << QRect(9, 9, 348, 227) << QString();
    QTest::newRow("Label1") << "QLabel" << QRect(34, 34, -1, -1) << QStringLiteral("&Textlänge maximal");
    QTest::newRow("Label2") << "QLabel" << QRect(34, 142, -1, -1) << QStringLiteral("&Drucktitel:");
    QTest::newRow("Label3") << "QLabel" << QRect(214, 34, -1, -1) << QStringLiteral("Zeichen");
    QTest::newRow("OKBtn") << "QPushButton" << QRect(244, 248, 87, 29) << QStringLiteral("OK");
    QTest::newRow("Edit1") << "QLineEdit" << QRect(113, 140, 218, 21) << QString();
    QTest::newRow("CaseSensFlag") << "QCheckBox" << QRect(34, 104, 261, 19)
                                  << QStringLiteral(" &Gross/Kleinschreibung übernehmen");
    QTest::newRow("BitBtn1") << "QPushButton" << QRect(34, 191, 297, 27)
                             << QStringLiteral("&Schriftart und Farbe");
    QTest::newRow("EndWithPoint") << "QCheckBox" << QRect(34, 70, 262, 18)
                                  << QStringLiteral(" Text mit &Punkt beenden");
    QTest::newRow("Edit2") << "QLineEdit" << QRect(163, 33, 44, 21) << QStringLiteral("300");
}

void TestOptions::controls()
{
    QFETCH(QString, className);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    TBtnBottomDlg dlg;

    const Named n(dlg);
    dlg.show();
    auto* w = dlg.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    QVERIFY(w->inherits(className.toLatin1()));
    QCOMPARE(w->parentWidget(), &dlg);
    QVERIFY(w->isVisible());
    QCOMPARE(w->pos(), place.topLeft());
    // Check boxes must be taken out before the exact size comparison, as their rows also give a
    // width. CaseSensFlag starts at x 34 and the right edge of Bevel1 is 9 + 348 - 1 = 356, so it
    // may grow from 261 to at most 322 pixels.
    if (qobject_cast<QCheckBox*>(w)) {
        // Check boxes may grow to the right to show their caption whole, within the frame.
        QCOMPARE(w->height(), place.height());
        QVERIFY(w->width() >= place.width());
        QVERIFY(w->geometry().right() < n.Bevel1->geometry().right());
    } else if (place.width() >= 0) {
        QCOMPARE(w->size(), place.size());
    }

    // QLabel derives from QFrame, so labels have to be recognised first. The last branch casts
    // without testing the result and relies on Bevel1 being the only row that gets there.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->text(), caption);
        // The whole caption is visible and stays clear of the edit fields.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(QString(caption).remove(u'&')));
        // The room is tight: Label2 starts at x 34 and Edit1 at 113 on nearly the same height,
        // which leaves the caption 79 pixels. Label1 has 129 before Edit2 at 163. A wider font
        // would fail here first.
        for (QLineEdit* e : {n.Edit1, n.Edit2})
            QVERIFY2(!label->geometry().intersects(e->geometry()), qPrintable(e->objectName()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QCOMPARE(button->text(), caption);
        QVERIFY(button->width() >= button->sizeHint().width());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(edit->text(), caption);
    } else {
        auto* frame = qobject_cast<QFrame*>(w);
        QCOMPARE(frame->frameShadow(), QFrame::Sunken);
        QVERIFY(frame->frameShape() != QFrame::NoFrame);
    }
}

void TestOptions::dialogFrameAndFonts()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    QCOMPARE(dlg.objectName(), QStringLiteral("BtnBottomDlg"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Optionen"));
    QVERIFY(dlg.isModal());
    dlg.show();
    QCOMPARE(dlg.size(), QSize(372, 287));
    // Equal minimum and maximum sizes are what make the dialog fixed, so both have to change
    // together with the design size.
    QCOMPARE(dlg.minimumSize(), QSize(372, 287));
    QCOMPARE(dlg.maximumSize(), QSize(372, 287));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(dlg.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(dlg.windowFlags() & Qt::WindowCloseButtonHint);

    QVERIFY(QFontInfo(dlg.font()).bold());
    QCOMPARE(dlg.font().pixelSize(), 14);
    QVERIFY(n.Label1->font().bold());
    QCOMPARE(n.CaseSensFlag->font().pixelSize(), 14);
    for (QLineEdit* e : {n.Edit1, n.Edit2}) {
        // font().family() is the family asked for, while QFontInfo tells which one the system
        // really uses. The first must be Arial everywhere; the second can be checked only where
        // Liberation Sans is installed.
        QCOMPARE(e->font().family(), QStringLiteral("Arial"));
        QVERIFY(e->font().bold());
        QCOMPARE(e->font().pixelSize(), 13);
        if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
            QCOMPARE(QFontInfo(e->font()).family(), QStringLiteral("Liberation Sans"));
    }

    // The check mark of the OK buttons, as the about box has it; not the style's return arrow.
    const QImage okMark = quillor::OkCheckMarkImage().pixmap(QSize(16, 16)).toImage();
    // Icons cannot be compared with each other, so both are drawn and compared pixel by pixel. The
    // reference is drawn for 16 x 16, so a different icon size on the button fails as well.
    QCOMPARE(n.OKBtn->icon().pixmap(n.OKBtn->iconSize()).toImage(), okMark);
    QVERIFY(!n.BitBtn1->icon().isNull());
    QVERIFY(n.OKBtn->isDefault());

    // Centred on the screen.
    const QPoint centre = dlg.screen()->availableGeometry().center();
    // The tolerance is the sum of both distances: one pixel off in x and one in y gives 2 and
    // passes. It absorbs the rounding of centres when a width or height is even.
    QVERIFY((dlg.frameGeometry().center() - centre).manhattanLength() <= 2);
}

void TestOptions::designValues()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    QCOMPARE(n.Edit2->text(), QStringLiteral("300"));
    QCOMPARE(n.Edit1->text(), QString());
    QVERIFY(n.CaseSensFlag->isChecked());
    QVERIFY(!n.EndWithPoint->isChecked());
}

// What the program reads is what the controls show, and what it sets they show,
// longer than typing allows included; the switches are enabled as a pair.
void TestOptions::typedInterfaceIsTheControls()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    n.Edit2->setText(QStringLiteral("-12"));
    n.Edit1->setText(QStringLiteral("Kopf"));
    n.CaseSensFlag->setChecked(false);
    n.EndWithPoint->setChecked(true);
    // The length travels as text and not as a number: "-12" comes back unchanged, so whoever calls
    // MaxLengthText() has to deal with values that make no sense as a length.
    QCOMPARE(dlg.MaxLengthText(), QStringLiteral("-12"));
    QCOMPARE(dlg.PrintTitle(), QStringLiteral("Kopf"));
    QVERIFY(!dlg.CaseSensitive());
    QVERIFY(dlg.EndsWithPoint());

    const QString longTitle(TBtnBottomDlg::Edit1TypingLimit + 5, u'T');
    // Six characters against the four that typing allows in Edit2. Values set by the program must
    // arrive uncut.
    dlg.SetMaxLengthText(QStringLiteral("123456"));
    dlg.SetPrintTitle(longTitle);
    dlg.SetCaseSensitive(true);
    dlg.SetEndsWithPoint(false);
    QCOMPARE(n.Edit2->text(), QStringLiteral("123456"));
    QCOMPARE(n.Edit1->text(), longTitle);
    QVERIFY(n.CaseSensFlag->isChecked());
    QVERIFY(!n.EndWithPoint->isChecked());

    dlg.EnableSearchSwitches(false);
    QVERIFY(!n.CaseSensFlag->isEnabled());
    QVERIFY(!n.EndWithPoint->isEnabled());
    QVERIFY(n.Edit2->isEnabled() && n.Edit1->isEnabled() && n.BitBtn1->isEnabled());
    QVERIFY(n.CaseSensFlag->isChecked());  // disabled, a switch keeps its value
    dlg.EnableSearchSwitches(true);
    QVERIFY(n.CaseSensFlag->isEnabled());
    QVERIFY(n.EndWithPoint->isEnabled());
}

void TestOptions::tabOrder()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    ShowActive(dlg);
    Focus(n.OKBtn);
    QStringList order{QApplication::focusWidget()->objectName()};
    // Six controls take part, so the sixth Tab must come back to OKBtn; a further control in the
    // chain would show up in its place. Each key goes to the widget that has the focus at that
    // moment, because the focus moves with every press.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"OKBtn", "Edit1", "CaseSensFlag", "BitBtn1", "EndWithPoint",
                                 "Edit2", "OKBtn"}));
}

void TestOptions::firstOpeningFocusesOk()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    ShowActive(dlg);
    QCOMPARE(QApplication::focusWidget(), n.OKBtn);
}

void TestOptions::accessLettersReachTheirControls_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("control");
    // The letters T and D stand in the captions of Label1 and Label2. A label takes no focus
    // itself but passes it to its buddy, so these two rows fail if the buddies are missing or
    // swapped.
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "Edit2";
    QTest::newRow("Alt+D") << int(Qt::Key_D) << "Edit1";
    QTest::newRow("Alt+G") << int(Qt::Key_G) << "CaseSensFlag";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << "EndWithPoint";
    QTest::newRow("Alt+S") << int(Qt::Key_S) << "BitBtn1";
}

// Each access letter leads to its control (a check box is switched, the font
// button opens its dialog), and no letter is used twice.
void TestOptions::accessLettersReachTheirControls()
{
    QFETCH(int, key);
    QFETCH(QString, control);
    TBtnBottomDlg dlg;
    ShowActive(dlg);
    Focus(Child<QWidget>(dlg, "OKBtn"));
    auto* target = dlg.findChild<QWidget*>(control);
    auto* check = qobject_cast<QCheckBox*>(target);
    const bool wasChecked = check && check->isChecked();
    ModalRobot script;
    bool fontDialogOpened = false;
    // Registered for every row, though only the BitBtn1 row should play it. In the other rows it
    // stays waiting, and a font dialog that opened by mistake would be rejected and noticed
    // instead of blocking the test.
    script.Then("QFontDialog", [&](QDialog* d) {
        fontDialogOpened = true;
        d->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    // A button's access letter clicks it a moment later, as a mouse click shows.
    if (control == QStringLiteral("BitBtn1")) {
        QTRY_VERIFY(fontDialogOpened);
    } else {
        QCOMPARE(QApplication::focusWidget(), target);
        // The comparison is with the opposite of the earlier state because the two boxes start
        // differently: CaseSensFlag is checked and EndWithPoint is not.
        if (check) QTRY_COMPARE(check->isChecked(), !wasChecked);
        // Here the timeout is the good outcome: for 150 ms no dialog may be seen. Each row other
        // than BitBtn1 therefore takes at least that long.
        QVERIFY(!QTest::qWaitFor([&] { return !script.seen().empty(); }, 150));
        QVERIFY(!fontDialogOpened);
    }

    const QStringList letters = AccessLetters(dlg);
    // Five captions carry a letter: two labels, two check boxes and the font button, giving t, d,
    // g, p and s. The set drops duplicates, so it has five entries only if all differ.
    QCOMPARE(letters.size(), 5);
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), 5);
}

void TestOptions::escapeDoesNotClose_data()
{
    QTest::addColumn<QString>("focus");
    // A key press reaches the focused control first and goes on to the dialog only if the control
    // ignores it, so Escape is tried from each of the six.
    for (const char* name : {"OKBtn", "Edit1", "CaseSensFlag", "BitBtn1", "EndWithPoint", "Edit2"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestOptions::escapeDoesNotClose()
{
    QFETCH(QString, focus);
    TBtnBottomDlg dlg;
    const Named n(dlg);
    bool escapeLeftItOpen = false;
    ModalRobot script;
    WhenOpen(script, dlg, [&] {
        Focus(dlg.findChild<QWidget*>(focus));
        QSignalSpy finished(&dlg, &QDialog::finished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The wait has to run out for the test to pass. Both signs of closing are watched, since a
        // dialog may be hidden without having sent finished().
        escapeLeftItOpen = !QTest::qWaitFor([&] { return !finished.isEmpty() || !dlg.isVisible(); }, 20);
        // Ends the dialog in the regular way; if Escape has rightly left it open, exec() would
        // otherwise not return.
        n.OKBtn->click();
    });
    dlg.exec();
    QVERIFY(script.Done());
    QVERIFY(escapeLeftItOpen);
}

void TestOptions::enterClosesKeepingChanges_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // BitBtn1 is left out because Enter opens the font dialog there, which has its own test.
    // Return and the keypad's Enter are different key codes, so the five controls give ten rows.
    for (const char* name : {"Edit1", "Edit2", "CaseSensFlag", "EndWithPoint", "OKBtn"}) {
        QTest::newRow(QByteArray(name) + " Return") << QString::fromLatin1(name) << int(Qt::Key_Return);
        QTest::newRow(QByteArray(name) + " Enter") << QString::fromLatin1(name) << int(Qt::Key_Enter);
    }
}

void TestOptions::enterClosesKeepingChanges()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    TBtnBottomDlg dlg;
    const Named n(dlg);
    ModalRobot script;
    WhenOpen(script, dlg, [&] {
        TypeOver(n.Edit2, "42");
        Focus(n.Edit1);
        QTest::keyClicks(n.Edit1, "Titel");
        Focus(n.EndWithPoint);
        // The box starts unchecked, so one Space checks it. In the EndWithPoint rows Enter is then
        // pressed on this same box, and the final isChecked() shows that Enter closed the dialog
        // without switching it back.
        QTest::keyClick(n.EndWithPoint, Qt::Key_Space);
        Focus(dlg.findChild<QWidget*>(focus));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    const int result = dlg.exec();
    QVERIFY(script.Done());
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(n.Edit2->text(), QStringLiteral("42"));
    QCOMPARE(n.Edit1->text(), QStringLiteral("Titel"));
    QVERIFY(n.EndWithPoint->isChecked());
}

void TestOptions::enterOnBitBtn1OpensTheFontDialog()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    bool stillOpenAfterFontDialog = false;
    ModalRobot script;
    // The second step is played inside the first: keyClick() waits while the font dialog is open,
    // and the QFontDialog step has to reject it before the next line can note whether the options
    // dialog is still there.
    WhenOpen(script, dlg, [&] {
              Focus(n.BitBtn1);
              QTest::keyClick(n.BitBtn1, Qt::Key_Return);  // returns once the font dialog is answered
              stillOpenAfterFontDialog = dlg.isVisible();
              n.OKBtn->click();
          })
        .Then("QFontDialog", [](QDialog* fontDialog) { fontDialog->reject(); });
    dlg.exec();
    QVERIFY(script.Done());
    QCOMPARE(script.SeenClasses(), QStringList({"quillor::TBtnBottomDlg", "QFontDialog"}));
    QVERIFY(stillOpenAfterFontDialog);
}

void TestOptions::closeButtonKeepsChanges()
{
    TBtnBottomDlg dlg;
    const Named n(dlg);
    ModalRobot script;
    WhenOpen(script, dlg, [&] {
        TypeOver(n.Edit2, "-5");
        n.CaseSensFlag->click();
        n.EndWithPoint->click();
        n.Edit1->setText(QStringLiteral("Kopf"));
        dlg.close();  // what the title bar's close button does
    });
    dlg.exec();
    QVERIFY(script.Done());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(n.Edit2->text(), QStringLiteral("-5"));
    QCOMPARE(n.Edit1->text(), QStringLiteral("Kopf"));
    QVERIFY(!n.CaseSensFlag->isChecked());
    QVERIFY(n.EndWithPoint->isChecked());

    // Opened again, the values are still there.
    QString shown;
    // The same dialog object and script are used again. The text is read while the dialog is open,
    // so that a reset done on opening would be noticed.
    script.Then("quillor::TBtnBottomDlg", [&](QDialog*) {
        shown = n.Edit2->text();
        n.OKBtn->click();
    });
    dlg.exec();
    QVERIFY(script.Done());
    QCOMPARE(shown, QStringLiteral("-5"));
}

void TestOptions::typingLimit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("limit");
    QTest::newRow("Edit2") << "Edit2" << 4;
    QTest::newRow("Edit1") << "Edit1" << 40;
}

void TestOptions::typingLimit()
{
    QFETCH(QString, field);
    QFETCH(int, limit);
    TBtnBottomDlg dlg;
    ShowActive(dlg);
    auto* edit = dlg.findChild<QLineEdit*>(field);
    Focus(edit);

    // Typing stops at the limit.
    edit->clear();
    // Three keys more than fit: for Edit2 seven are typed and four remain.
    QTest::keyClicks(edit, QString(limit + 3, u'7'));
    QCOMPARE(edit->text(), QString(limit, u'7'));

    // Typing over a selection is fine while the result fits.
    edit->selectAll();
    // The field is full at this point, so the check must count the selected text as already gone.
    // Comparing only the current length with the limit would refuse the "1".
    QTest::keyClicks(edit, "12");
    QCOMPARE(edit->text(), QStringLiteral("12"));

    // The program may put in more, shown whole; typing cannot make it longer,
    // but it can be shortened and then refilled up to the limit only.
    const QString stored = QString(limit + 2, u'1') + u'9';
    // With the limit 4 the stored text is "1111119", seven characters. Backspace takes the 9 and
    // leaves six, still too many, so the next 5 is refused as well. QLineEdit's own maxLength
    // would not do for this limit, as it also cuts text set by the program.
    edit->setText(stored);
    QCOMPARE(edit->text(), stored);
    QTest::keyClicks(edit, "5");
    QCOMPARE(edit->text(), stored);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), stored.left(stored.size() - 1));
    QTest::keyClicks(edit, "5");
    QCOMPARE(edit->text(), stored.left(stored.size() - 1));
    edit->selectAll();
    QTest::keyClicks(edit, QString(limit + 1, u'3'));
    QCOMPARE(edit->text(), QString(limit, u'3'));

    // Pressing Enter with an over-long stored text still closes the dialog.
    edit->setText(stored);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(edit->text(), stored);
}

// What the user does in "Schriftart und Farbe" before OK or Cancel.
enum class ColorStep { None, UpToRed, MoreColorsTeal, MoreColorsCancelled };

// The step is stored as an int and turned back into a ColorStep by the test, which spares
// registering the enum as a metatype. The rows pair each way of choosing a colour with OK or
// Cancel; the colour 0x56, 0x34, 0x12 stands for one that the list does not offer by name.
void TestOptions::fontChoice_data()
{
    QTest::addColumn<QColor>("startColor");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QColor>("expectedColor");
    QTest::addColumn<QStringList>("dialogs");

    const QColor blue(Qt::blue), red(Qt::red), teal(0x12, 0x80, 0x80), own(0x56, 0x34, 0x12);
    const QStringList one{"QFontDialog"}, nested{"QFontDialog", "QColorDialog"};
    QTest::newRow("OK: font and colour") << blue << int(ColorStep::UpToRed) << true << red << one;
    QTest::newRow("Cancel: neither") << blue << int(ColorStep::UpToRed) << false << blue << one;
    QTest::newRow("own colour kept") << own << int(ColorStep::None) << true << own << one;
    QTest::newRow("more colours") << blue << int(ColorStep::MoreColorsTeal) << true << teal << nested;
    QTest::newRow("more colours, then Cancel") << blue << int(ColorStep::MoreColorsTeal) << false << blue << nested;
    QTest::newRow("more colours cancelled") << blue << int(ColorStep::MoreColorsCancelled) << true << blue << nested;
}

void TestOptions::fontChoice()
{
    QFETCH(QColor, startColor);
    QFETCH(int, step);
    QFETCH(bool, ok);
    QFETCH(QColor, expectedColor);
    QFETCH(QStringList, dialogs);

    const QFont startFont(QStringLiteral("Liberation Sans"), 12);
    QFont textFont = startFont;
    QColor textColor = startColor;
    int applies = 0;
    TBtnBottomDlg dlg;
    // The three callbacks read the font, read the colour and apply both. The variables they refer
    // to are declared before the dialog and so outlive it.
    dlg.SetFontTarget([&] { return textFont; }, [&] { return textColor; },
                      [&](const QFont& f, const QColor& c) {
                          textFont = f;
                          textColor = c;
                          ++applies;
                      });
    dlg.show();

    QFont fontShownFirst;
    QString colorShownFirst;
    QColor sampleColor;
    ModalRobot script;
    script.Then("QFontDialog", [&](QDialog* d) {
        auto* fd = static_cast<QFontDialog*>(d);
        fd->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fd));
        auto* colors = Child<QComboBox>(*fd, "FontColor");
        // Font and colour are noted before anything is changed, because they must show what the
        // dialog opened with.
        fontShownFirst = fd->currentFont();
        colorShownFirst = colors->currentText();
        QFont chosen(QStringLiteral("Liberation Mono"), 16);
        chosen.setBold(true);
        fd->setCurrentFont(chosen);
        QTest::keyClick(fd, Qt::Key_F, Qt::AltModifier);  // "&Farbe:"
        QCOMPARE(QApplication::focusWidget(), colors);
        switch (ColorStep(step)) {
        case ColorStep::UpToRed:
            for (int i = 0; i < 3; ++i) QTest::keyClick(colors, Qt::Key_Up);  // Blau, Türkis, Magenta, Rot
            break;
        case ColorStep::MoreColorsTeal:
        case ColorStep::MoreColorsCancelled:
            // Setting the index from code does not send activated(), which QComboBox keeps for
            // choices by the user, so the signal is sent by hand.
            colors->setCurrentIndex(colors->count() - 1);
            emit colors->activated(colors->count() - 1);  // returns once "Weitere Farben..." is answered
            break;
        case ColorStep::None: break;
        }
        sampleColor = Child<QLineEdit>(*fd, "qt_fontDialog_sampleEdit")->palette().color(QPalette::Text);
        ok ? fd->accept() : fd->reject();
    });
    script.Then("QColorDialog", [&](QDialog* d) {
        auto* cd = static_cast<QColorDialog*>(d);
        QCOMPARE(cd->currentColor(), startColor);
        cd->setCurrentColor(QColor(0x12, 0x80, 0x80));
        // Teal is set in both cases, so that cancelling proves a colour already picked is dropped
        // and blue remains.
        ColorStep(step) == ColorStep::MoreColorsTeal ? cd->accept() : cd->reject();
    });

    dlg.BitBtn1Click();
    QCOMPARE(script.SeenClasses(), dialogs);

    QCOMPARE(fontShownFirst.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(fontShownFirst.pointSize(), 12);
    QCOMPARE(colorShownFirst, startColor == QColor(Qt::blue) ? QStringLiteral("Blau") : QStringLiteral("Eigene Farbe"));
    // Font and colour are applied together and exactly once. Cancel applies nothing, even when the
    // colour dialog inside was confirmed with teal.
    QCOMPARE(applies, ok ? 1 : 0);
    const QFont expectedFont = ok ? QFont(QStringLiteral("Liberation Mono"), 16) : startFont;
    QCOMPARE(textFont.family(), expectedFont.family());
    QCOMPARE(textFont.pointSize(), expectedFont.pointSize());
    QCOMPARE(textFont.bold(), ok);
    QCOMPARE(textColor, expectedColor);
    // After Cancel the sample may still show the rejected colour, such as red while blue is
    // expected, so it is compared only for OK.
    if (ok) QCOMPARE(sampleColor, expectedColor);  // the sample showed the colour chosen
    QVERIFY(dlg.isVisible());  // the options dialog stays open
}

// In the one dialog no two access letters are the same.
void TestOptions::fontDialogAccessLettersDoNotClash()
{
    TBtnBottomDlg dlg;
    QStringList letters;
    ModalRobot script;
    script.Then("QFontDialog", [&](QDialog* d) {
        letters = AccessLetters(*d);
        d->reject();
    });
    dlg.BitBtn1Click();
    QVERIFY(script.Done());
    // Guards the next comparison, which an empty list would also pass. The "f" belongs to
    // "&Farbe:", the label added for the colour.
    QVERIFY(letters.contains(QStringLiteral("f")));
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
}

void TestOptions::withoutTargetTheDialogKeepsItsOwnFont()
{
    TBtnBottomDlg dlg;
    QFont second;
    QString secondColor;
    ModalRobot script;
    // No font target is set here. The two steps answer two separate openings: the first confirms a
    // font and colour, the second reads what the dialog starts with and cancels.
    script
        .Then("QFontDialog",
              [](QDialog* d) {
                  // The dialog is listed as "QFontDialog", but SetCurrentColor() belongs to
                  // FontColorDialog, hence this cast where the other steps use the Qt class.
                  auto* fd = static_cast<quillor::FontColorDialog*>(d);
                  fd->setCurrentFont(QFont(QStringLiteral("Liberation Serif"), 20));
                  fd->SetCurrentColor(Qt::red);
                  d->accept();
              })
        .Then("QFontDialog", [&](QDialog* d) {
            second = static_cast<QFontDialog*>(d)->currentFont();
            secondColor = Child<QComboBox>(*d, "FontColor")->currentText();
            d->reject();
        });
    dlg.BitBtn1Click();
    dlg.BitBtn1Click();
    QVERIFY(script.Done());
    QCOMPARE(second.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(second.pointSize(), 20);
    QCOMPARE(secondColor, QStringLiteral("Rot"));
}

void TestOptions::fontDialogOpensOnTheFontShown()
{
    // "Arial" is shown in Liberation Sans; opening on anything else would make a
    // confirmation without any change switch the text to another font.
    const QFont arial(QStringLiteral("Arial"), 14);
    // Asks the system which family it really draws for Arial, so the expected name is not tied to
    // one set of installed fonts.
    const QString shownIn = QFontInfo(arial).family();
    QVERIFY(QFontDatabase::families().contains(shownIn));
    TBtnBottomDlg dlg;
    dlg.SetFontTarget([&] { return arial; }, [] { return QColor(Qt::black); },
                      [](const QFont&, const QColor&) {});
    QFont opened;
    ModalRobot script;
    script.Then("QFontDialog", [&](QDialog* d) {
        opened = static_cast<QFontDialog*>(d)->currentFont();
        d->reject();
    });
    dlg.BitBtn1Click();
    QVERIFY(script.Done());
    QCOMPARE(opened.family(), shownIn);
    QCOMPARE(opened.pointSize(), 14);
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestOptions)
#include "options_test.moc"
