/*
 * Turns a source colour, or a scheme already built, into a flat set of QColor values.
 * fromSourceColor builds a tonal-spot scheme and passes it to fromScheme, which resolves roles
 * from MaterialColors against it and stores them in the ColorScheme fields of the same names. The
 * result does not follow later changes: a new source colour or a switch between light and dark
 * needs another call.
 */
#include "core/theme/scheme_colors.h"

#include "core/theme/dynamic_color.h"
#include "core/theme/dynamic_scheme.h"
#include "core/theme/material_colors.h"

namespace SchemeColors {

ColorScheme fromSourceColor(Argb sourceColor, bool dark) {
    return fromScheme(makeTonalSpotScheme(sourceColor, dark));
}

ColorScheme fromScheme(const DynamicScheme &scheme) {
    // fromRgba keeps the alpha held in the top byte, which the QColor(QRgb) constructor would
    // ignore: 0x80FF0000 stays a half-transparent red instead of turning opaque.
    const auto color = [&scheme](const DynamicColor &role) { return QColor::fromRgba(role.argbIn(scheme)); };
    ColorScheme colors;
    // The accessors share one return type, so a role paired with the wrong field still compiles
    // and shows up only as a wrong colour.
    colors.primary = color(MaterialColors::primary());
    colors.onPrimary = color(MaterialColors::onPrimary());
    colors.primaryContainer = color(MaterialColors::primaryContainer());
    colors.onPrimaryContainer = color(MaterialColors::onPrimaryContainer());
    colors.secondary = color(MaterialColors::secondary());
    colors.onSecondary = color(MaterialColors::onSecondary());
    colors.secondaryContainer = color(MaterialColors::secondaryContainer());
    colors.onSecondaryContainer = color(MaterialColors::onSecondaryContainer());
    colors.tertiary = color(MaterialColors::tertiary());
    colors.onTertiary = color(MaterialColors::onTertiary());
    colors.tertiaryContainer = color(MaterialColors::tertiaryContainer());
    colors.onTertiaryContainer = color(MaterialColors::onTertiaryContainer());
    colors.error = color(MaterialColors::error());
    colors.onError = color(MaterialColors::onError());
    colors.errorContainer = color(MaterialColors::errorContainer());
    colors.onErrorContainer = color(MaterialColors::onErrorContainer());
    colors.background = color(MaterialColors::background());
    colors.onBackground = color(MaterialColors::onBackground());
    colors.surface = color(MaterialColors::surface());
    colors.onSurface = color(MaterialColors::onSurface());
    colors.surfaceVariant = color(MaterialColors::surfaceVariant());
    colors.onSurfaceVariant = color(MaterialColors::onSurfaceVariant());
    colors.outline = color(MaterialColors::outline());
    colors.outlineVariant = color(MaterialColors::outlineVariant());
    colors.shadow = color(MaterialColors::shadow());
    colors.scrim = color(MaterialColors::scrim());
    colors.inverseSurface = color(MaterialColors::inverseSurface());
    colors.inverseOnSurface = color(MaterialColors::inverseOnSurface());
    colors.inversePrimary = color(MaterialColors::inversePrimary());
    colors.surfaceContainerLowest = color(MaterialColors::surfaceContainerLowest());
    colors.surfaceContainerLow = color(MaterialColors::surfaceContainerLow());
    colors.surfaceContainer = color(MaterialColors::surfaceContainer());
    colors.surfaceContainerHigh = color(MaterialColors::surfaceContainerHigh());
    colors.surfaceContainerHighest = color(MaterialColors::surfaceContainerHighest());
    // A field with no assignment above keeps whatever ColorScheme initialises it to, so a field
    // added there needs its own line here.
    return colors;
}

} // namespace SchemeColors
