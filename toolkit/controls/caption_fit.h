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

// Fits the captions of these windows, laid out by ApplyLayoutProperties, to their
// controls. Where the layouts' stand-in is not the font they were measured in, every
// layout font height gets the largest pixel size at which each caption of that height
// fits, and windows made later get those sizes too. Then a caption that the widget
// style still leaves too little room for, beside its indicator or inside its margins,
// gets the largest size that fits, on its control alone; every other caption keeps
// its size.
void FitCaptions(const QList<QWidget*>& windows);

}  // namespace toolkit
