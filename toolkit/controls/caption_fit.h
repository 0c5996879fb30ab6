#pragma once

#include <QFont>
#include <QList>

class QWidget;

namespace toolkit {

// Whether the caption a control shows lies whole inside the part of the control
// that is left for it, drawn in `font`: inside a button's face, beside a check box's
// or radio button's indicator, within a label, on a choice group's top edge.
// Controls without a caption fit in any font.
bool CaptionFits(const QWidget& control, const QFont& font);

// Where the layouts' stand-in is not the font they were measured in, gives every
// layout font height the largest pixel size at which each caption of these windows,
// laid out by ApplyLayoutProperties, fits its control, and gives the windows those
// sizes. Windows made later get them too. Nothing is measured otherwise.
void FitCaptions(const QList<QWidget*>& windows);

}  // namespace toolkit
