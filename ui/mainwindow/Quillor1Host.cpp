// The window as the engine sees it: the operations of the run control and the
// display routines.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "ui/common/Cp1252.h"
#include "ui/dialogs/ErrorBox.h"
#include "ui/widgets/Gauge.h"
#include "ui/dialogs/Options.h"
#include "Quillor1.h"
#include "ui/widgets/TextArea.h"

using namespace quillor;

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
void TForm1::ClearText() { Memo1->clear(); }

void TForm1::InsertText(const std::string& text)
{
    if (text.size() == 1)
        Memo1->insertText(QString(FromCp1252(text[0])));
    else
        Memo1->insertText(FromCp1252(text));
}

void TForm1::SetCaret(int position) { Memo1->setCaretPosition(position); }
int TForm1::DegreeIndex() { return ComboBox1->currentIndex(); }
std::string TForm1::MaxLengthText() { return ToCp1252(BtnBottomDlg_->Edit2->text()); }
bool TForm1::CaseSensitive() { return BtnBottomDlg_->CaseSensFlag->isChecked(); }
bool TForm1::EndWithPoint() { return BtnBottomDlg_->EndWithPoint->isChecked(); }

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

void ShowNumber(QLabel* label, int value)
{
    const QString text = QString::number(value);
    const bool resize = text.size() != label->text().size();
    label->setText(text);
    if (resize) FitValueLabel(label);
}

// A hit changes one of the four numbers: only that label is written.
void ShowCounters(const std::array<QLabel*, 4>& labels, Counters& shown, const Counters& values)
{
    for (int i = 0; i < 4; ++i)
        if (shown[i] != values[i]) {
            shown[i] = values[i];
            ShowNumber(labels[i], values[i]);
        }
}
}  // namespace

void TForm1::ShowProgress(int charCount, const std::string& context)
{
    ShowNumber(Label2, charCount);
    Gauge1->setProgress(charCount);
    Panel1->setText(FromCp1252(context));
}

void TForm1::ShowHits(const Counters& hits)
{
    ShowCounters(HitLabels, shownHits_, hits);
}

void TForm1::ShowPasses(const Counters& passes)
{
    ShowCounters(PassLabels, shownPasses_, passes);
}

void TForm1::ShowEndMessage()
{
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
