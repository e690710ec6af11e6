// Answers modal windows as they come up, so that no test is left waiting on one:
// each showing once, with the next scripted answer (one given a class waits for
// a window of that class), or, with no answer left, a box's "OK" and any other
// dialog accepted. A window that waits unanswered for ten seconds is rejected,
// and Done() then says so.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

class ModalRobot : public QObject {
public:
    struct Seen {
        QString title;
        QString text;       // a box's text, any other window's object name
        QString className;  // as its answer named it, else as its meta-object does
    };
    using Answer = std::function<void(QWidget*)>;

    ModalRobot()
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }

    ModalRobot& Then(Answer answer) { return Then(nullptr, std::move(answer)); }
    // The answer for the next window of this class (or one derived from it),
    // given the window or, for an answer that takes a dialog, the dialog.
    template <class F>
    ModalRobot& Then(const char* className, F answer)
    {
        if constexpr (std::is_invocable_v<F&, QWidget*>)
            script_.push_back({className, Answer(std::move(answer))});
        else
            script_.push_back({className, [answer = std::move(answer)](QWidget* w) mutable {
                                   answer(qobject_cast<QDialog*>(w));
                               }});
        return *this;
    }
    ModalRobot& ThenPress(const QString& buttonText)
    {
        return Then([buttonText](QWidget* w) { Press(w, buttonText); });
    }

    static void Press(QWidget* w, const QString& buttonText)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == buttonText) {
                    b->click();
                    return;
                }
            QFAIL(qPrintable("no button " + buttonText + " in box " + box->text()));
        }
    }

    // The script played out: every answer given, and no window came up that it
    // did not answer.
    bool Done() const { return script_.empty() && !timedOut_ && !unscripted_; }
    const std::vector<Seen>& seen() const { return seen_; }
    QStringList SeenClasses() const
    {
        QStringList classes;
        for (const Seen& s : seen_) classes << s.className;
        return classes;
    }
    int Count(const QString& text) const
    {
        int n = 0;
        for (const Seen& s : seen_) n += s.text == text;
        return n;
    }
    void Forget() { seen_.clear(); }

private:
    struct Step {
        const char* className;  // null: any window
        Answer answer;
    };

    void Poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (w != current_) {
            current_ = w;
            since_.start();
        }
        if (Answered(w) || (!script_.empty() && script_.front().className &&
                               !w->inherits(script_.front().className))) {
            if (since_.elapsed() < 10000) return;
            timedOut_ = true;
            if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
            return;
        }
        Answer answer;
        QString className = QString::fromLatin1(w->metaObject()->className());
        if (script_.empty()) {
            unscripted_ = true;
        } else {
            if (script_.front().className) className = QString::fromLatin1(script_.front().className);
            answer = std::move(script_.front().answer);
            script_.pop_front();
        }
        // Answered once: shown again after it was hidden, it is a new showing.
        answered_.push_back(w);
        w->installEventFilter(this);
        since_.start();
        auto* box = qobject_cast<QMessageBox*>(w);
        seen_.push_back({w->windowTitle(), box ? box->text() : w->objectName(), className});
        // Run outside this timer's slot: a timer does not fire again while its slot
        // runs, and the answer may open the next window in a loop of its own.
        QPointer<QWidget> target = w;
        QTimer::singleShot(0, this, [target, answer = std::move(answer)] {
            if (!target) return;
            if (answer) {
                answer(target);
            } else if (qobject_cast<QMessageBox*>(target)) {
                Press(target, QStringLiteral("OK"));
            } else if (auto* dialog = qobject_cast<QDialog*>(target.data())) {
                dialog->done(QDialog::Accepted);
            }
        });
    }

    bool Answered(QWidget* w) const { return std::find(answered_.begin(), answered_.end(), w) != answered_.end(); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            std::erase_if(answered_, [watched](const QPointer<QWidget>& w) { return !w || w == watched; });
        }
        return false;
    }

    QTimer timer_;
    std::deque<Step> script_;
    std::vector<Seen> seen_;
    // Still up, each answered once (a nested dialog's owner among them). Guarded:
    // a box made where the last one stood (on the stack) is another box.
    std::vector<QPointer<QWidget>> answered_;
    QPointer<QWidget> current_;  // the modal window seen last, up since since_
    QElapsedTimer since_;
    bool timedOut_ = false;
    bool unscripted_ = false;
};
