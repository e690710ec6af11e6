#include "WindowHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ControlPanel.h"
#include "ui/common/Cp1252.h"
#include "ui/common/Texts.h"
#include "ui/dialogs/Options.h"
#include "ui/widgets/TextArea.h"

namespace quillor {

WindowHost::WindowHost(ControlPanel& panel, TextArea& text, const OptionsRead& options)
    : panel_(panel), text_(text), options_(options)
{
    for (Control c : AllControls) {
        QObject* object = c == Control::Memo1 ? &text : panel.ControlNamed(c);
        if (!qobject_cast<QWidget*>(object) && !qobject_cast<QAction*>(object))
            qFatal("the main window has no control %s", ControlName(c));
        controls_[static_cast<std::size_t>(c)] = object;
    }
    // A run command (Stop, Weiter, Neu) ends a wait of Zeitlupe at once, as a
    // confirmed close does.
    for (Control c : {Control::Button1, Control::Start1, Control::Button2, Control::Stop1}) {
        QObject* object = controls_[static_cast<std::size_t>(c)];
        if (auto* action = qobject_cast<QAction*>(object))
            commands_.push_back(QObject::connect(action, &QAction::triggered, [this] { commanded_ = true; }));
        else if (auto* button = qobject_cast<QAbstractButton*>(object))
            commands_.push_back(QObject::connect(button, &QAbstractButton::clicked, [this] { commanded_ = true; }));
    }
}

WindowHost::~WindowHost()
{
    for (const QMetaObject::Connection& c : commands_) QObject::disconnect(c);
}

void WindowHost::SetSlowMotionPace(int charactersPerSecond) { slowMotion_.SetPace(charactersPerSecond); }

void WindowHost::SetWindowCaption(const std::string& caption)
{
    ShowPending();
    panel_.window()->setWindowTitle(FromCp1252(caption));
}

// Only the buttons and their menu items have captions to change.
void WindowHost::SetControlCaption(Control control, const std::string& caption)
{
    ShowPending();
    QObject* object = controls_[static_cast<std::size_t>(control)];
    if (auto* action = qobject_cast<QAction*>(object))
        action->setText(FromCp1252(caption));
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(FromCp1252(caption));
}

void WindowHost::SetControlEnabled(Control control, bool enabled)
{
    ShowPending();
    QObject* object = controls_[static_cast<std::size_t>(control)];
    if (auto* action = qobject_cast<QAction*>(object))
        action->setEnabled(enabled);
    else
        static_cast<QWidget*>(object)->setEnabled(enabled);
}

void WindowHost::FocusStopButton()
{
    ShowPending();
    panel_.FocusStop();
}

void WindowHost::ClearText(int order)
{
    ShowPending();
    text_.clear();
    panel_.TextBegins(order);
    slowMotion_.Restart();
}

void WindowHost::InsertText(const std::string& text)
{
    held_.Text(text);
    Pend();
    if (slowMotion_.Pace() > 0) slowMotion_.CharacterShown();
}

void WindowHost::SetCaret(int position)
{
    ShowPending();
    text_.setCaretPosition(position);
}
int WindowHost::DegreeIndex() { return panel_.Degree(); }
std::string WindowHost::MaxLengthText() { return ToCp1252(options_.MaxLengthText()); }
bool WindowHost::CaseSensitive() { return options_.CaseSensitive(); }
bool WindowHost::EndWithPoint() { return options_.EndsWithPoint(); }
bool WindowHost::SetGaugeMax(int maximum)
{
    ShowPending();
    return panel_.SetGaugeMax(maximum);
}

void WindowHost::FillGauge()
{
    ShowPending();
    panel_.FillGauge();
}

void WindowHost::ShowProgress(int charCount, const std::string& context)
{
    held_.Progress(charCount, context);
    Pend();
}

void WindowHost::ShowHits(const Counters& hits)
{
    held_.Hits(hits);
    Pend();
}

void WindowHost::ShowPasses(const Counters& passes)
{
    held_.Passes(passes);
    Pend();
}

void WindowHost::ShowHit(const Counters& hits, std::size_t changed)
{
    held_.Hit(hits, changed);
    Pend();
}

void WindowHost::ShowPass(const Counters& passes, std::size_t changed)
{
    held_.Pass(passes, changed);
    Pend();
}

void WindowHost::Pend()
{
    if (pended_) return;
    pended_ = true;
    QMetaObject::invokeMethod(&pending_, [this] { ShowPending(); }, Qt::QueuedConnection);
}

void WindowHost::ShowPending()
{
    pended_ = false;
    held_.Release([this](const std::string& text) { text_.insertText(FromCp1252(text)); },
                  [this](int count, const std::string& context) { panel_.ShowProgress(count, FromCp1252(context)); },
                  [this](bool passes, const Counters& values) {
                      if (passes)
                          panel_.ShowPasses(values);
                      else
                          panel_.ShowHits(values);
                  });
}

void WindowHost::ShowEndMessage() { ShowEnd(FromCp1252(text::EndMessage)); }

// The end message, and why the run ended where it did.
void WindowHost::ShowCircleEndMessage(const std::string& circle)
{
    ShowEnd(FromCp1252(text::CircleEndMessage(circle)));
}

void WindowHost::ShowEnd(const QString& message)
{
    ShowPending();
    slowMotion_.Restart();  // the last character owes no wait to the next run
    QMessageBox box(QMessageBox::Information, InformationTitle, message, QMessageBox::NoButton, panel_.window());
    box.addButton(OkButtonText, QMessageBox::AcceptRole);
    box.exec();
}

bool WindowHost::ConfirmClose()
{
    ShowPending();
    QMessageBox box(QMessageBox::Question, ConfirmationTitle, FromCp1252(text::CloseQuestion),
                    QMessageBox::NoButton, panel_.window());
    QPushButton* ok = box.addButton(OkButtonText, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(CancelButtonText, QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);
    box.exec();
    const bool confirmed = box.clickedButton() == ok;
    commanded_ = commanded_ || confirmed;
    return confirmed;
}

bool WindowHost::ProcessEvents()
{
    // The first turn after a character in slow motion is the wait for its time;
    // the displays have all followed that character by now.
    if (slowMotion_.Owed()) {
        ShowPending();
        const int pace = slowMotion_.Pace();
        commanded_ = false;
        // Another pace chosen meanwhile holds from the next character on.
        slowMotion_.Wait([this, pace] { return !commanded_ && pace > 0 && slowMotion_.Pace() == pace; });
        lastTurn_ = std::chrono::steady_clock::now();
        return true;
    }
    // A turn is asked for after every character and every line searched, but a
    // real one repaints what changed, and painting more often than the screen
    // shows a new frame is wasted: events are handled once a frame (16 ms, far
    // below what a user can notice). Even the clock is read only at every 32nd
    // call: thousands of lines are searched per millisecond.
    if (++turnCalls_ % 32 != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastTurn_ < std::chrono::milliseconds(16)) return false;
    lastTurn_ = now;
    ShowPending();
    QCoreApplication::processEvents();
    return true;
}

void WindowHost::WaitForEvents()
{
    ShowPending();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    lastTurn_ = std::chrono::steady_clock::now();
}

}  // namespace quillor
