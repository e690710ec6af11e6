// The about box "Info": its design, the ways it closes and the one that it refuses.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "tests/support/ChildWidget.h"
#include "ui/dialogs/AboutBox.h"

using quillor::test::Child;

namespace {

enum class Way { OKButtonClick, EnterKey, EscapeKey, TitleBarClose };

// Opens the box modally, does one thing to it and reports whether that closed it.
// A box that stays open is closed afterwards, so the test never waits on it.
bool ClosedBy(quillor::TAboutBox& box, Way way)
{
    bool closedByIt = false;
    // Queued before exec() and run by its nested event loop, when the box is already shown. The
    // captured locals are still alive then, since exec() has not returned.
    QTimer::singleShot(0, &box, [&] {
        // No widget has the focus while the window is inactive; the key then goes to the box
        // itself.
        QWidget* focus = QApplication::focusWidget();
        switch (way) {
        case Way::OKButtonClick: QTest::mouseClick(Child<QPushButton>(box, "OKButton"), Qt::LeftButton); break;
        case Way::EnterKey: QTest::keyClick(focus ? focus : &box, Qt::Key_Return); break;
        case Way::EscapeKey: QTest::keyClick(focus ? focus : &box, Qt::Key_Escape); break;
        case Way::TitleBarClose: box.close(); break;
        }
        // Visibility must be read before done(), which hides the box and would make every way look
        // as if it had closed it.
        closedByIt = !box.isVisible();
        if (!closedByIt) box.done(QDialog::Rejected);
    });
    box.exec();
    return closedByIt;
}

}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data first, to supply the rows of
// its namesake. Each test builds its own box, so none depends on what another left behind.
class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Places are relative to the parent named in the second column. An empty text means that no
    // label text is compared, as for the picture in ProgramIcon.
    void controlsAreAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");  // invalid: the label's own size
        QTest::addColumn<QString>("text");

        // A default QSize is -1 by -1, so isValid() is false and the size comparison is skipped
        // for these rows.
        const QSize own;
        QTest::newRow("Panel1") << "Panel1" << "AboutBox" << QPoint(8, 8) << QSize(296, 178) << "";
        QTest::newRow("ProgramIcon") << "ProgramIcon" << "Panel1" << QPoint(8, 8) << QSize(69, 60) << "";
        QTest::newRow("ProductName") << "ProductName" << "Panel1" << QPoint(93, 17) << own
                                     << "Quillor";
        QTest::newRow("Version") << "Version" << "Panel1" << QPoint(93, 49) << own << "Version 1.0c";
        QTest::newRow("notice") << "Label1" << "Panel1" << QPoint(8, 84) << own
                                << "Copyright © 2026 Quillor-Projekt";
        QTest::newRow("author") << "Label2" << "Panel1" << QPoint(8, 108) << own
                                << "Programm: Henrike Sommerfeld";
        QTest::newRow("distributor") << "Label3" << "Panel1" << QPoint(8, 125) << own
                                     << "Vertrieb und Support: Quillor-Projekt";
        QTest::newRow("e-mail") << "Label4" << "Panel1" << QPoint(8, 152) << own
                                << "E-Mail: kontakt@quillor.example";
        QTest::newRow("OKButton") << "OKButton" << "AboutBox" << QPoint(118, 196) << QSize(77, 35) << "OK";
    }

    void controlsAreAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QString, text);

        quillor::TAboutBox box;
        // findChild searches all levels, so controls inside Panel1 are found from the box too. The
        // check that follows leaves the test before a null pointer is used.
        auto* w = box.findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable("no control " + name));
        QCOMPARE(w->parentWidget()->objectName(), parentName);
        QCOMPARE(w->pos(), place);
        if (size.isValid()) QCOMPARE(w->size(), size);
        if (auto* label = qobject_cast<QLabel*>(w); label && !text.isEmpty()) {
            QCOMPARE(label->text(), text);
            // A label takes its text's size and must not run out of the panel.
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
            // right() is the last pixel inside the label, counted from the panel's left edge. With
            // Panel1 296 wide it may be 293 at most, which leaves the outermost two pixels free.
            QVERIFY2(label->geometry().right() < Child<QFrame>(box, "Panel1")->width() - 2, qPrintable(text));
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) QCOMPARE(button->text(), text);
    }

    void isAFixedModalInfoBox()
    {
        quillor::TAboutBox box;
        QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Info"));
        QVERIFY(box.isModal());
        QCOMPARE(box.size(), QSize(316, 241));
        QCOMPARE(box.minimumSize(), box.maximumSize());  // no resizing
        QVERIFY(box.font().bold());
        QCOMPARE(box.font().pixelSize(), 13);
        QCOMPARE(box.palette().color(QPalette::Window), box.palette().color(QPalette::Button));
        QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));
    }

    void okButtonIsTheDefaultAndOnlyFocusableControl()
    {
        quillor::TAboutBox box;
        QVERIFY(Child<QPushButton>(box, "OKButton")->isDefault());
        // The policy is a set of bits, so it is masked: a button that also takes the focus by
        // click still passes.
        QCOMPARE(Child<QPushButton>(box, "OKButton")->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // The search is recursive, so the labels within the panel are held to this as well as the
        // panel itself.
        for (QWidget* w : box.findChildren<QWidget*>())
            if (w != Child<QPushButton>(box, "OKButton"))
                QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName()));
        box.show();
        // Until the window is active focusWidget() can be null, so the comparison below has to
        // wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(box, "OKButton"));
    }

    void closesByOKEnterAndTitleBarButNotByEscape_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");
        QTest::newRow("OK clicked") << Way::OKButtonClick << true << int(QDialog::Accepted);
        QTest::newRow("Enter") << Way::EnterKey << true << int(QDialog::Accepted);
        QTest::newRow("title bar close") << Way::TitleBarClose << true << int(QDialog::Rejected);
        // Escape leaves the box open, so the Rejected expected here comes from the done() call
        // with which ClosedBy ends the wait.
        QTest::newRow("Escape") << Way::EscapeKey << false << int(QDialog::Rejected);
    }

    void closesByOKEnterAndTitleBarButNotByEscape()
    {
        QFETCH(Way, way);
        QFETCH(bool, closes);
        QFETCH(int, result);
        quillor::TAboutBox box;
        QCOMPARE(ClosedBy(box, way), closes);
        // The result has to be read before the second ClosedBy below, whose OK click sets it to
        // Accepted.
        QCOMPARE(box.result(), result);
        // The box is kept and can be shown again, as from "&Info".
        QVERIFY(ClosedBy(box, Way::OKButtonClick));
    }

    void picturesAreThere()
    {
        quillor::TAboutBox box;
        const QPixmap picture = Child<QLabel>(box, "ProgramIcon")->pixmap();
        QVERIFY(!picture.isNull());
        QVERIFY(Child<QLabel>(box, "ProgramIcon")->hasScaledContents());
        // Not a blank: the page and the quill are drawn in opaque colours.
        const QImage image = picture.toImage();
        // The middle must be opaque and the corner fully transparent; a picture filled evenly with
        // one colour, or with nothing, fails one of the two.
        QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2).alpha() == 255);
        QVERIFY(image.pixelColor(0, 0).alpha() == 0);
        QVERIFY(!Child<QPushButton>(box, "OKButton")->icon().isNull());

        const QIcon icon = quillor::ProgramIconImage();
        QVERIFY(!icon.isNull());
        // Only a non-null pixmap is asked for, not its exact size, since QIcon may hand back a
        // smaller one than requested.
        for (int px : {16, 32, 64}) QVERIFY(!icon.pixmap(QSize(px, px)).isNull());
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AboutBoxTest)
#include "aboutbox_test.moc"
