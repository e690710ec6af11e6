// The control panel along the bottom of the main window (Panel2, with the raised
// Panel3 centred in it): the run buttons, the degree list, the text length and
// its gauge, the analysis unit and the counter rows of the texts in use, each
// placed as what it shows needs. Its controls are its own; the window and the
// engine's host reach them through the calls below, the appearance rows by the
// controls' design names.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

#include "OwnTextFiles.h"
#include "host.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace quillor {

class ContextDisplay;
class Gauge;

// Number labels are as wide as their text, and at least this.
inline constexpr int ValueLabelMinWidth = 8;
void FitValueLabel(QLabel* label);
// The gauge's design place; it moves aside for a long text length.
inline constexpr int Gauge1Left = 396;
inline constexpr int Gauge1Right = 396 + 177;

class ControlPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int InnerHeight = 170;  // Panel3's
    static constexpr int InnerWidth = 625;

    explicit ControlPanel(QWidget* parent);

    // The degree: the list's item, -1 for none (a typed character selects none).
    int Degree() const;
    void SetDegree(int degree);
    // The run's progress: the text length, the gauge and the analysis unit.
    void ShowProgress(int charCount, const QString& context);
    void ShowHits(const Counters& hits);
    void ShowPasses(const Counters& passes);
    // A negative maximum is refused, with the gauge's range message in an error box.
    bool SetGaugeMax(int maximum);
    void FillGauge();
    // The texts in use: their counter rows and the group title (none: the shipped ones).
    void ShowTexts(const std::vector<ChosenText>& own);
    // Each text's counter row named on its colour, the legend of the colours by
    // origin: one for each row, from text 1 on; none, the rows as designed.
    void ShowRowColours(const std::vector<QColor>& colours);
    // Where Panel3 stands in the panel, for what is placed in line with it.
    int InnerLeft() const;
    // A new text begins: the analysis unit's box as designed again, and the own
    // texts the text comes from noted for its print (none for degrees 0 and 1).
    void TextBegins(int order);
    const QStringList& TextSources() const { return textSources_; }
    // The window's control of this design name: the panel's own or a menu item.
    QObject* ControlNamed(Control control) const;
    void FocusStop();
    // Enter that no control takes: Start, when it can be pressed.
    void PressDefault();
    // The panel's controls follow this one when tabbing, Start has the focus.
    void FollowInTabOrder(QWidget* before);

signals:
    void StartPressed();
    void StopPressed();
    void DegreeChanged();  // chosen, typed or stepped to

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void PlaceCounterLabels();  // after a counter's number of digits changed
    void PlaceGauge();          // after the text length's did
    void SizeContextBox(int displayWidth);
    void NameRow(std::size_t row, const QString& name);
    bool StepFromTypedDegree(int step);  // false: no typed digit to go on from

    QWidget* Panel3;         // the raised panel, centred
    QGroupBox* GroupBox1;    // "Durchläufe und Treffer": passes and hits of each text
    QGroupBox* GroupBox2;    // "Analyseeinheit": the current context
    QGroupBox* GroupBox3;    // "Texteigenschaften": degree, text length, gauge
    QLabel* Label1;          // "Textlänge :"
    QLabel* Label2;          // the text length counter, CharCount
    QLabel* Label19;         // "Approximationsgrad :"
    std::array<QLabel*, 4> CaptionLabels;  // Label3, Label5, Label7, Label9: "Basistext 1 :" .. "Basistext 4 :"
    std::array<QLabel*, 4> PassLabels;     // Label4, Label6, Label8, Label10: Passes of texts 1 to 4
    std::array<QLabel*, 4> HitLabels;      // Label11 .. Label14: Hits of texts 1 to 4
    QComboBox* ComboBox1;    // the degree list 0 to 12, editable: one typed character, no item selected
    Gauge* Gauge1;           // the share of the maximum length generated
    ContextDisplay* Panel1;  // the context display, inside GroupBox2
    QPushButton* Button1;    // Start / Neu, the default button
    QPushButton* Button2;    // Stop / Weiter

    int gauge1Left_ = Gauge1Left;  // the degree list's width moves it on
    bool words_ = false;           // the text is made of words: the context shows them as they are
    Counters shownHits_{};    // what the hit labels say
    Counters shownPasses_{};  // what the pass labels say
    std::vector<QString> ownNames_;  // the own texts shown, empty for the shipped ones
    QStringList textSources_;
};

}  // namespace quillor
