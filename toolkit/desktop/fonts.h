#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

#include "scene/canvas.h"

namespace toolkit {

// The layouts ask for "MS Sans Serif", which Linux desktops lack, and their controls
// were measured in Liberation Sans, which has its metrics. It stands for the best
// installed family that also carries Cyrillic: Liberation Sans, else another family
// with the same metrics, else the condensed face of a wide family, else a wide family,
// whose captions are then drawn at the largest size that fits (see FitCaptions).
//
// Installs the stand-ins as Qt's substitutes, in the order they are chosen in, for any
// font asked for by that name.
void InstallFontSubstitutes();

// The stand-in among `installed`, the families that carry Cyrillic as Qt lists them
// (a foundry in brackets after a name is ignored); empty when none of them will do.
QString ChooseStandIn(const QStringList& installed);

// Whether the stand-in draws the layouts' controls as they were measured, so that
// their captions fit at the sizes the layouts give.
bool StandInIsDesigned(const QString& standIn);

// Whether the stand-in installed is neither the designed family nor missing, so that
// the layouts' captions are to be fitted to their controls.
bool LayoutCaptionsNeedFitting();

// The largest pixel size from `designed` down to about two thirds of it at which
// `fits` holds, or that smallest size when none does.
int LargestFittingPixelSize(int designed, const std::function<bool(int)>& fits);

// The family to ask Qt for: the stand-in's name in place of the layouts' family,
// otherwise the family itself. Qt would reach the same font through the substitute,
// but only after searching the whole font configuration for the missing family, its
// aliases and its fallbacks, which costs more than loading the font; the program's
// own fonts name the stand-in directly. The layouts' family itself when no installed
// family will do.
QString InstalledFamily(const QString& family);

// The font with its family named as InstalledFamily names it: the font Qt draws for
// it, found without the search.
QFont WithInstalledFamily(QFont font);

// The pixel size a control's caption is drawn at for a layout height of `designed`
// pixels: the same, unless the stand-in needs smaller to fit (SetFittedPixelSize).
int FittedPixelSize(int designed);
void SetFittedPixelSize(int designed, int fitted);

// A layout font as Qt draws it: a negative height is the character height in pixels.
// Text drawn this way is sized to itself, so it keeps its designed size.
QFont ToQFont(const scene::TFont& font);

}  // namespace toolkit
