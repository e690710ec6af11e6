#include "Program.h"

namespace quillor {

Program::Program(const HostFactory& makeHost)
    : form1_(engine_, aboutBox_, btnBottomDlg_),
      aboutBox_(&form1_),
      btnBottomDlg_(&form1_),
      host_(makeHost ? makeHost(form1_, btnBottomDlg_) : std::make_unique<WindowHost>(form1_, btnBottomDlg_)),
      engine_(*host_)
{
    form1_.LendTextFont(btnBottomDlg_);
}

}  // namespace quillor
