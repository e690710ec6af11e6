// The window program as start-up builds it, for tests: the program with a
// private settings folder (its modal boxes answered by tests/support/ModalRobot.h),
// and a script of user actions played from the event loop.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>

#include "tests/support/Form1Controls.h"
#include "tests/support/ModalRobot.h"
#include "ui/app/Program.h"

using quillor::test::Controls;

// A settings file as the test writes it, and as the program left it.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program, its settings file in configDir (read at the first showing,
// written at the close).
struct ProgramUnderTest {
    explicit ProgramUnderTest(const QString& configDir, const quillor::Program::HostFactory& makeHost = {})
        : program(makeHost)
    {
        qputenv("XDG_CONFIG_HOME", configDir.toUtf8());
    }
    quillor::Program program;
    quillor::TForm1& form = program.Form1();
    quillor::TAboutBox& about = program.AboutBox();
    quillor::TBtnBottomDlg& options = program.BtnBottomDlg();
};

// Runs the actions one after another from the event loop, each a few
// milliseconds after the one before, while the test's own call (a run) goes on.
// A step given a condition waits for it, tick by tick, for at most ten seconds.
class Script : public QObject {
public:
    void Then(std::function<void()> step) { When(nullptr, std::move(step)); }
    void When(std::function<bool()> ready, std::function<void()> step)
    {
        steps_.push_back({std::move(ready), std::move(step)});
    }
    void Start(int intervalMs = 30)
    {
        connect(&timer_, &QTimer::timeout, this, [this, intervalMs] {
            if (steps_.empty()) {
                timer_.stop();
                return;
            }
            Step& next = steps_.front();
            if (next.ready && !next.ready()) {
                if (++waited_ * intervalMs < 10000) return;
                timedOut_ = true;
            }
            waited_ = 0;
            auto step = std::move(next.step);
            steps_.pop_front();
            step();
        });
        timer_.start(intervalMs);
    }
    // Every step ran, none after its condition timed out.
    bool Done() const { return steps_.empty() && !timedOut_; }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> step;
    };
    QTimer timer_;
    std::deque<Step> steps_;
    int waited_ = 0;
    bool timedOut_ = false;
};
