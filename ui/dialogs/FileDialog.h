// Qt's own file dialog as the window's commands open it: the same on every
// desktop, and as large as its columns want.
#pragma once

class QFileDialog;

namespace quillor {

// Right after the dialog is made: Qt's own dialog is chosen before anything else is set.
void PrepareFileDialog(QFileDialog& dialog);

}  // namespace quillor
