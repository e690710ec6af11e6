// The program's own pictures.
#pragma once

#include <QIcon>

namespace quillor {

// The quill over a page: window icon and about box picture. Built from the PNG
// renderings of data/quillor.svg (tools/make_icons.sh), so that no SVG plugin is
// needed at run time.
QIcon ProgramIconImage();

// The green check mark of the OK buttons.
QIcon OkCheckMarkImage();

}  // namespace quillor
