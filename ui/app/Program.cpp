/*
 * Builds the window, dialogs, host and engine and ties them together; the window is handed members
 * constructed after it, so its constructor must not use them yet.
 */
#include "Program.h"

namespace quillor {

Program::Program(const HostFactory& makeHost)
    : form1_(engine_, aboutBox_, btnBottomDlg_),
      aboutBox_(&form1_),
      btnBottomDlg_(&form1_),
      host_(makeHost ? makeHost(form1_.Panel(), form1_.Text(), btnBottomDlg_)
                     : std::make_unique<WindowHost>(form1_.Panel(), form1_.Text(), btnBottomDlg_)),
      engine_(*host_)
{
    form1_.LendTextFont(btnBottomDlg_);
    QObject::connect(&form1_, &TForm1::SlowMotionChanged, [host = host_.get()](int pace) {
        host->SetSlowMotionPace(pace);
    });
}

}  // namespace quillor
