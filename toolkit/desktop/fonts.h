#pragma once

#include <QFont>
#include <QString>

#include "scene/canvas.h"

namespace toolkit {

// The layouts ask for "MS Sans Serif", which Linux desktops lack. It stands for the
// first installed of the fonts with the same metrics class that also carry Cyrillic.
//
// Installs those fonts as Qt's substitutes, for any font asked for by that name.
void InstallFontSubstitutes();

// The family to ask Qt for: the stand-in's name in place of a family that has one
// installed, otherwise the family itself. Qt would reach the same font through the
// substitute, but only after searching the whole font configuration for the missing
// family, its aliases and its fallbacks, which costs more than loading the font; the
// program's own fonts name the stand-in directly.
QString InstalledFamily(const QString& family);

// The font with its family named as InstalledFamily names it: the font Qt draws for
// it, found without the search.
QFont WithInstalledFamily(QFont font);

// A layout font as Qt draws it: a negative height is the character height in pixels.
QFont ToQFont(const scene::TFont& font);

}  // namespace toolkit
