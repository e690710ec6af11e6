// The window as the engine sees it: the operations of the run control and the
// display routines.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "ui/common/Cp1252.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/widgets/Gauge.h"
#include "ui/dialogs/Options.h"
#include "CounterLayout.h"
#include "Quillor1.h"
#include "ui/widgets/TextArea.h"

namespace quillor {

void TForm1::SetWindowCaption(const std::string& caption) { setWindowTitle(FromCp1252(caption)); }

void TForm1::SetControlCaption(Control control, const std::string& caption)
{
    const QString text = FromCp1252(caption);
    switch (control) {
    case Control::Button1: Button1->setText(text); break;
    case Control::Start1: Start1->setText(text); break;
    case Control::Button2: Button2->setText(text); break;
    case Control::Stop1: Stop1->setText(text); break;
    default: break;
    }
}

void TForm1::SetControlEnabled(Control control, bool enabled)
{
    switch (control) {
    case Control::Button1: Button1->setEnabled(enabled); break;
    case Control::Start1: Start1->setEnabled(enabled); break;
    case Control::Button2: Button2->setEnabled(enabled); break;
    case Control::Stop1: Stop1->setEnabled(enabled); break;
    case Control::ComboBox1: ComboBox1->setEnabled(enabled); break;
    case Control::Memo1: Memo1->setEnabled(enabled); break;
    case Control::Kopieren1: Kopieren1->setEnabled(enabled); break;
    case Control::Drucken1: Drucken1->setEnabled(enabled); break;
    }
}

void TForm1::FocusStopButton() { Button2->setFocus(); }
void TForm1::ClearText()
{
    Memo1->clear();
    slowMotion_.Restart();
}

void TForm1::InsertText(const std::string& text)
{
    if (text.size() == 1)
        Memo1->insertText(QString(FromCp1252(text[0])));
    else
        Memo1->insertText(FromCp1252(text));
    if (Zeitlupe1->isChecked()) slowMotion_.CharacterShown();
}

void TForm1::SetCaret(int position) { Memo1->setCaretPosition(position); }
int TForm1::DegreeIndex() { return ComboBox1->currentIndex(); }
std::string TForm1::MaxLengthText() { return ToCp1252(BtnBottomDlg_->MaxLengthText()); }
bool TForm1::CaseSensitive() { return BtnBottomDlg_->CaseSensitive(); }
bool TForm1::EndWithPoint() { return BtnBottomDlg_->EndsWithPoint(); }

bool TForm1::SetGaugeMax(int maximum)
{
    if (Gauge1->setMaxValue(maximum)) return true;
    ShowErrorBox(this, Gauge::RangeMessage());
    return false;
}

void TForm1::FillGauge() { Gauge1->setProgress(Gauge1->maxValue()); }

// The number labels grow with their text, as designed; measuring is needed only
// when the number of digits changes.
void FitValueLabel(QLabel* label)
{
    label->resize(std::max(ValueLabelMinWidth, label->sizeHint().width()), label->height());
}

namespace {

// True when the label's width changed, and with it the room its neighbours have.
bool ShowNumber(QLabel* label, int value)
{
    const QString text = QString::number(value);
    const bool resize = text.size() != label->text().size();
    label->setText(text);
    if (resize) FitValueLabel(label);
    return resize;
}

// A hit changes one of the four numbers: only that label is written.
bool ShowCounters(const std::array<QLabel*, 4>& labels, Counters& shown, const Counters& values)
{
    bool resized = false;
    for (int i = 0; i < 4; ++i)
        if (shown[i] != values[i]) {
            shown[i] = values[i];
            resized = ShowNumber(labels[i], values[i]) || resized;
        }
    return resized;
}
}  // namespace

void TForm1::ShowProgress(int charCount, const std::string& context)
{
    if (ShowNumber(Label2, charCount)) PlaceGauge();
    Gauge1->setProgress(charCount);
    Panel1->setText(FromCp1252(context));
}

void TForm1::ShowHits(const Counters& hits)
{
    if (ShowCounters(HitLabels, shownHits_, hits)) PlaceCounterLabels();
}

void TForm1::ShowPasses(const Counters& passes)
{
    if (ShowCounters(PassLabels, shownPasses_, passes)) PlaceCounterLabels();
}

void TForm1::PlaceCounterLabels()
{
    CounterWidths widths;
    for (int i = 0; i < 4; ++i) {
        widths.caption[i] = CaptionLabels[i]->sizeHint().width();
        widths.passes[i] = PassLabels[i]->width();
        widths.hits[i] = HitLabels[i]->width();
    }
    const QRect inside = GroupBox1->contentsRect();
    const CounterPlaces places = PlaceCounters(widths, inside.top() + 1, inside.bottom() + 1, inside.right() - 2);
    for (int i = 0; i < 4; ++i) {
        CaptionLabels[i]->setGeometry({places.caption[i], QSize(widths.caption[i], places.rowHeight)});
        PassLabels[i]->setGeometry({places.passes[i], QSize(widths.passes[i], places.rowHeight)});
        HitLabels[i]->setGeometry({places.hits[i], QSize(widths.hits[i], places.rowHeight)});
    }
}

// The gauge gives way to a long text length, keeping its right edge.
void TForm1::PlaceGauge()
{
    const int left = std::max(Gauge1Left, Label2->geometry().right() + 1 + NumberGap);
    Gauge1->setGeometry(left, Gauge1->y(), Gauge1Right - left, Gauge1->height());
}

void TForm1::ShowEndMessage()
{
    slowMotion_.Restart();  // the last character owes no wait to the next run
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), FromCp1252(text::EndMessage),
                    QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool TForm1::ConfirmClose()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), FromCp1252(text::CloseQuestion),
                    QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

void TForm1::ProcessEvents()
{
    // The first turn after a character in slow motion is the wait for its time;
    // the displays have all followed that character by now.
    if (slowMotion_.Owed()) {
        slowMotion_.Wait([this] { return engine_.RunState == rsRunning && Zeitlupe1->isChecked(); });
        lastTurn_ = std::chrono::steady_clock::now();
        return;
    }
    // A turn is asked for after every character and every line searched, but a
    // real one repaints what changed, and painting more often than the screen
    // shows a new frame is wasted: events are handled once a frame (16 ms, far
    // below what a user can notice). Even the clock is read only at every 32nd
    // call: thousands of lines are searched per millisecond.
    if (++turnCalls_ % 32 != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTurn_ < std::chrono::milliseconds(16)) return;
    lastTurn_ = now;
    QCoreApplication::processEvents();
}

void TForm1::WaitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lastTurn_ = std::chrono::steady_clock::now();
}

void TForm1::FatalInstallError(const std::string& message)
{
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Fehler"),
                    QStringLiteral("Achtung: ") + FromCp1252(message) +
                        QStringLiteral(" Quillor muss neu installiert werden."),
                    QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* help = box.addButton(QStringLiteral("&Hilfe"), QMessageBox::HelpRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);  // closed in any way, it ends Quillor like "OK"
    // The help button opens topic 7 and leaves the box open.
    QObject::disconnect(help, &QPushButton::clicked, nullptr, nullptr);
    connect(help, &QPushButton::clicked, &box, [this] { OpenHelpContext(7); });
    box.exec();
    std::_Exit(3);  // at once: no close handler runs, nothing is saved
}

}  // namespace quillor
