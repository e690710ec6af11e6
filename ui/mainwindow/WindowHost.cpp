#include "WindowHost.h"

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "Quillor1.h"
#include "ui/common/Cp1252.h"
#include "ui/common/Texts.h"
#include "ui/dialogs/Options.h"
#include "ui/widgets/Gauge.h"
#include "ui/widgets/TextArea.h"

namespace quillor {

WindowHost::WindowHost(TForm1& window, TBtnBottomDlg& options) : window_(window), options_(options)
{
    // Each control is the window's object of the name the engine gives it.
    for (Control c : AllControls) {
        QObject* object = window.findChild<QObject*>(QLatin1String(ControlName(c)));
        if (!qobject_cast<QWidget*>(object) && !qobject_cast<QAction*>(object))
            qFatal("the main window has no control %s", ControlName(c));
        controls_[static_cast<std::size_t>(c)] = object;
    }
}

void WindowHost::SetWindowCaption(const std::string& caption) { window_.setWindowTitle(FromCp1252(caption)); }

// Only the buttons and their menu items have captions to change.
void WindowHost::SetControlCaption(Control control, const std::string& caption)
{
    QObject* object = controls_[static_cast<std::size_t>(control)];
    if (auto* action = qobject_cast<QAction*>(object))
        action->setText(FromCp1252(caption));
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(FromCp1252(caption));
}

void WindowHost::SetControlEnabled(Control control, bool enabled)
{
    QObject* object = controls_[static_cast<std::size_t>(control)];
    if (auto* action = qobject_cast<QAction*>(object))
        action->setEnabled(enabled);
    else
        static_cast<QWidget*>(object)->setEnabled(enabled);
}

void WindowHost::FocusStopButton() { window_.Button2->setFocus(); }
void WindowHost::ClearText()
{
    window_.Memo1->clear();
    window_.TextSourceBegins();
    window_.ContextBoxAsDesigned();
    slowMotion_.Restart();
}

void WindowHost::InsertText(const std::string& text)
{
    if (text.size() == 1)
        window_.Memo1->insertText(QString(FromCp1252(text[0])));
    else
        window_.Memo1->insertText(FromCp1252(text));
    if (window_.SlowMotionOn()) slowMotion_.CharacterShown();
}

void WindowHost::SetCaret(int position) { window_.Memo1->setCaretPosition(position); }
int WindowHost::DegreeIndex() { return window_.ComboBox1->currentIndex(); }
std::string WindowHost::MaxLengthText() { return ToCp1252(options_.MaxLengthText()); }
bool WindowHost::CaseSensitive() { return options_.CaseSensitive(); }
bool WindowHost::EndWithPoint() { return options_.EndsWithPoint(); }

bool WindowHost::SetGaugeMax(int maximum) { return window_.SetGaugeMax(maximum); }

void WindowHost::FillGauge() { window_.Gauge1->setProgress(window_.Gauge1->maxValue()); }

namespace {

// True when the label's width changed, and with it the room its neighbours have.
template <class Number>
bool ShowNumber(QLabel* label, Number value)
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
    shown.resize(values.size(), 0);
    for (std::size_t i = 0; i < std::min(labels.size(), values.size()); ++i)
        if (shown[i] != values[i]) {
            shown[i] = values[i];
            resized = ShowNumber(labels[i], values[i]) || resized;
        }
    return resized;
}
}  // namespace

void WindowHost::ShowProgress(int charCount, const std::string& context)
{
    if (ShowNumber(window_.Label2, charCount)) window_.PlaceGauge();
    window_.Gauge1->setProgress(charCount);
    window_.ShowContext(FromCp1252(context));
}

void WindowHost::ShowHits(const Counters& hits)
{
    if (ShowCounters(window_.HitLabels, shownHits_, hits)) window_.PlaceCounterLabels();
}

void WindowHost::ShowPasses(const Counters& passes)
{
    if (ShowCounters(window_.PassLabels, shownPasses_, passes)) window_.PlaceCounterLabels();
}

void WindowHost::ShowEndMessage() { ShowEnd(FromCp1252(text::EndMessage)); }

// The end message, and why the run ended where it did.
void WindowHost::ShowCircleEndMessage(const std::string& circle)
{
    ShowEnd(FromCp1252(text::EndMessage) + QStringLiteral("\n\n") + FromCp1252(circle));
}

void WindowHost::ShowEnd(const QString& message)
{
    slowMotion_.Restart();  // the last character owes no wait to the next run
    QMessageBox box(QMessageBox::Information, InformationTitle, message, QMessageBox::NoButton, &window_);
    box.addButton(OkButtonText, QMessageBox::AcceptRole);
    box.exec();
}

bool WindowHost::ConfirmClose()
{
    QMessageBox box(QMessageBox::Question, ConfirmationTitle, FromCp1252(text::CloseQuestion),
                    QMessageBox::NoButton, &window_);
    QPushButton* ok = box.addButton(OkButtonText, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(CancelButtonText, QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == ok;
}

void WindowHost::ProcessEvents()
{
    // The first turn after a character in slow motion is the wait for its time;
    // the displays have all followed that character by now.
    if (slowMotion_.Owed()) {
        const int pace = window_.SlowMotionPerSecond();
        slowMotion_.SetPace(pace);
        // Another pace chosen meanwhile holds from the next character on.
        slowMotion_.Wait([this, pace] {
            return window_.Engine().RunState() == rsRunning && window_.SlowMotionOn() &&
                   window_.SlowMotionPerSecond() == pace;
        });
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

void WindowHost::WaitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lastTurn_ = std::chrono::steady_clock::now();
}

}  // namespace quillor
