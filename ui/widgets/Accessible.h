// What a screen reader sees of the widgets of our own: the text area as read-only
// text with caret and selection, the gauge as a progress bar, and the labels
// that show a changing value (counters, the analysis unit) as labels whose text
// is that value. Qt builds these interfaces on
// demand once an assistive technology is listening; until then they cost nothing.
#pragma once

#include <QString>

class QLabel;

namespace quillor {

// Called by the widgets that need it; installing twice does nothing.
void InstallAccessibleInterfaces();

// A label that shows a changing value: its accessible name says what the value
// is ("Basistext 1, Treffer"), its text is the value itself.
void MakeValueLabel(QLabel* label, const QString& name);

}  // namespace quillor
