// The main window's components, found by their design names as a user's tools
// see them: the window keeps them private, and tests and benchmarks reach them
// this way.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "tests/support/ChildWidget.h"
#include "ui/widgets/ContextDisplay.h"
#include "ui/widgets/Gauge.h"
#include "ui/widgets/TextArea.h"

namespace quillor::test {

// Gathers typed pointers to the parts of one form in a single pass: the constructor looks up each
// by its design name, and the members then serve as plain handles with no further lookup. Nothing
// here owns what it points to, and a copy points to the same widgets. The pointers are not cleared
// when the form goes, so an instance must not be used after its form.
struct Form1Controls {
    // The form is taken as const, yet the pointers are not, so a caller can still click or change
    // what they point to. Members are initialised in the order they are declared, whatever the
    // order here, so keep the two alike.
    explicit Form1Controls(const QWidget& form)
        : Memo1(Child<TextArea>(form, "Memo1")), Panel2(Child<QWidget>(form, "Panel2")),
          Panel3(Child<QWidget>(form, "Panel3")), GroupBox1(Child<QGroupBox>(form, "GroupBox1")),
          GroupBox2(Child<QGroupBox>(form, "GroupBox2")), GroupBox3(Child<QGroupBox>(form, "GroupBox3")),
          Label1(Child<QLabel>(form, "Label1")), Label2(Child<QLabel>(form, "Label2")),
          Label19(Child<QLabel>(form, "Label19")),
          CaptionLabels{Child<QLabel>(form, "Label3"), Child<QLabel>(form, "Label5"), Child<QLabel>(form, "Label7"),
                        Child<QLabel>(form, "Label9")},
          PassLabels{Child<QLabel>(form, "Label4"), Child<QLabel>(form, "Label6"), Child<QLabel>(form, "Label8"),
                     Child<QLabel>(form, "Label10")},
          HitLabels{Child<QLabel>(form, "Label11"), Child<QLabel>(form, "Label12"), Child<QLabel>(form, "Label13"),
                    Child<QLabel>(form, "Label14")},
          ComboBox1(Child<QComboBox>(form, "ComboBox1")), Gauge1(Child<Gauge>(form, "Gauge1")),
          Panel1(Child<ContextDisplay>(form, "Panel1")), Button1(Child<QPushButton>(form, "Button1")),
          Button2(Child<QPushButton>(form, "Button2")), Datei1(Child<QMenu>(form, "Datei1")),
          Extras1(Child<QMenu>(form, "Extras1")), Hilfe1(Child<QMenu>(form, "Hilfe1")),
          Start1(Child<QAction>(form, "Start1")), Stop1(Child<QAction>(form, "Stop1")),
          EigeneTexte1(Child<QAction>(form, "EigeneTexte1")),
          MitgelieferteTexte1(Child<QAction>(form, "MitgelieferteTexte1")),
          TextSpeichern1(Child<QAction>(form, "TextSpeichern1")), Drucken1(Child<QAction>(form, "Drucken1")), Beenden1(Child<QAction>(form, "Beenden1")),
          Kopieren1(Child<QAction>(form, "Kopieren1")), Optionen1(Child<QAction>(form, "Optionen1")),
          Zeitlupe1(Child<QMenu>(form, "Zeitlupe1")), Hilfe2(Child<QAction>(form, "Hilfe2")),
          Info1(Child<QAction>(form, "Info1"))
    {
    }

    TextArea* Memo1;
    QWidget* Panel2;
    QWidget* Panel3;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label19;
    // The design numbers interleave: index i holds Label(3 + 2i) here and Label(4 + 2i) in
    // PassLabels, while HitLabels runs on as Label(11 + i). Index 2 is thus Label7, Label8 and
    // Label13.
    std::array<QLabel*, 4> CaptionLabels;
    std::array<QLabel*, 4> PassLabels;
    std::array<QLabel*, 4> HitLabels;
    QComboBox* ComboBox1;
    Gauge* Gauge1;
    ContextDisplay* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QMenu* Datei1;
    QMenu* Extras1;
    QMenu* Hilfe1;
    QAction* Start1;
    QAction* Stop1;
    QAction* EigeneTexte1;
    QAction* MitgelieferteTexte1;
    QAction* TextSpeichern1;
    QAction* Drucken1;
    QAction* Beenden1;
    QAction* Kopieren1;
    QAction* Optionen1;
    // A menu, though its neighbours are actions: the type here must match the one its lookup asks
    // for.
    QMenu* Zeitlupe1;
    QAction* Hilfe2;
    QAction* Info1;
};

// Each call repeats every lookup, so keep the result where time is measured.
inline Form1Controls Controls(const QWidget& form) { return Form1Controls(form); }

}  // namespace quillor::test
