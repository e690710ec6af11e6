// The main window's part of Zeitlupe: the menu of paces, and the pace a run
// takes from it. The choice is kept in the settings file as "Zeitlupe=".
#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "Quillor1.h"
#include "settings/Settings.h"

namespace quillor {

namespace {

// Characters a second the menu offers: slow enough to follow each one, fast
// enough for a sentence.
constexpr int MenuPaces[] = {2, 5, UsualSlowMotionPace, 30, 60};

// An item of the menu, before the item given (nullptr: at its end); its data is
// the value of "Zeitlupe=" it stands for, 0 for off.
QAction* AddChoice(QMenu* menu, QActionGroup* group, int value, QAction* before = nullptr)
{
    auto* a = new QAction(value == 0 ? QStringLiteral("&Aus") : QStringLiteral("%1 Zeichen pro Sekunde").arg(value), menu);
    a->setObjectName(value == 0 ? QStringLiteral("ZeitlupeAus") : QStringLiteral("ZeitlupeTempo%1").arg(value));
    a->setCheckable(true);
    a->setData(value);
    menu->insertAction(before, a);
    group->addAction(a);
    return a;
}

}  // namespace

void TForm1::CreateSlowMotionMenu()
{
    Zeitlupe1 = Extras1->addMenu(QStringLiteral("&Zeitlupe"));
    Zeitlupe1->setObjectName(QStringLiteral("Zeitlupe1"));
    slowMotionChoices_ = new QActionGroup(this);
    AddChoice(Zeitlupe1, slowMotionChoices_, 0)->setChecked(true);
    Zeitlupe1->addSeparator()->setObjectName(QStringLiteral("N7"));
    for (int pace : MenuPaces) AddChoice(Zeitlupe1, slowMotionChoices_, pace);
    connect(slowMotionChoices_, &QActionGroup::triggered, this,
            [this](QAction* chosen) { SetSlowMotion(chosen->data().toInt()); });
}

int TForm1::SlowMotionPerSecond() const { return SlowMotionPace(slowMotion_); }

void TForm1::SetSlowMotion(int stored)
{
    slowMotion_ = stored;
    const int pace = SlowMotionOn() ? SlowMotionPerSecond() : 0;
    emit SlowMotionChanged(pace);
    QAction* before = nullptr;  // the first item of a faster pace
    for (QAction* a : slowMotionChoices_->actions()) {
        if (a->data().toInt() == pace) {
            a->setChecked(true);
            return;
        }
        if (!before && a->data().toInt() > pace) before = a;
    }
    // A pace of the file's own gets an item of its own, among the others by its speed.
    AddChoice(Zeitlupe1, slowMotionChoices_, pace, before)->setChecked(true);
}

}  // namespace quillor
