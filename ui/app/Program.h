// The window program, built in one place: main() starts this, and so do the
// tests. The main window comes first (the dialogs are its children, the host
// drives its controls), then the about box and the options dialog, in this
// order as at start-up, then the engine's host and the engine.
#pragma once

#include <functional>
#include <memory>

#include "engine.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/Options.h"
#include "ui/mainwindow/Quillor1.h"
#include "ui/mainwindow/WindowHost.h"

namespace quillor {

class Program {
public:
    // A test may put a host of its own in, one that also records what it is asked.
    using HostFactory = std::function<std::unique_ptr<WindowHost>(ControlPanel&, TextArea&, const OptionsRead&)>;
    explicit Program(const HostFactory& makeHost = {});

    TForm1& Form1() { return form1_; }
    TAboutBox& AboutBox() { return aboutBox_; }
    TBtnBottomDlg& BtnBottomDlg() { return btnBottomDlg_; }
    WindowHost& Host() { return *host_; }
    quillor::Engine& Engine() { return engine_; }

private:
    // In this order: the window is handed the dialogs and the engine built right after it.
    TForm1 form1_;
    TAboutBox aboutBox_;
    TBtnBottomDlg btnBottomDlg_;
    std::unique_ptr<WindowHost> host_;
    quillor::Engine engine_;
};

}  // namespace quillor
