#pragma once

#include "framework/DialogUnits.h"

#include <QFont>

namespace fw
{

// The font a template names, at its point size. The classic dialog faces
// ("MS Sans Serif", "MS Shell Dlg", "System") are not on every machine and
// map to a plain sans-serif face.
QFont DialogFont(const char* faceName, int pointSize);

// The dialog units of a font: its average character width (measured over
// the 52 letters, as a whole pixel) and its character height.
DialogUnits DialogUnitsOf(const QFont& font);

} // namespace fw
