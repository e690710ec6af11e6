// The colours of "Herkunft einfärben": one background for each text, under the
// characters it gave. Four that colour-blind readers tell apart (Okabe and
// Ito's sky blue, orange, bluish green and reddish purple), each made light or
// dark enough that the chosen text colour reads on it.
#pragma once

#include <QColor>

#include "basetext.h"

namespace quillor {

QColor OriginBackground(TextNumber text, const QColor& textColour);

// The contrast of two colours as WCAG measures it, 1 to 21.
double Contrast(const QColor& a, const QColor& b);

}  // namespace quillor
