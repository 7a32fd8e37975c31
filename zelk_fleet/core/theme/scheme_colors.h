#pragma once
// The colour roles of a generated Material 3 scheme, as the plain ColorScheme value the
// controls read.

#include "core/theme/color_math.h"
#include "theme/color_scheme.h"

struct DynamicScheme;

namespace SchemeColors {

// The tonal-spot scheme of the source colour at standard contrast.
ColorScheme fromSourceColor(Argb sourceColor, bool dark);
// Every role of the scheme.
ColorScheme fromScheme(const DynamicScheme &scheme);

} // namespace SchemeColors
