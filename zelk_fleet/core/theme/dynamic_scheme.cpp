/*
 * Builds a scheme from the hue of the source colour and a fixed chroma per palette, so the
 * source's own chroma and tone do not reach the palettes.
 */
#include "core/theme/dynamic_scheme.h"

DynamicScheme makeTonalSpotScheme(Argb sourceColor, bool dark, double contrastLevel) {
    DynamicScheme scheme;
    scheme.sourceColor = Hct::fromArgb(sourceColor);
    scheme.dark = dark;
    scheme.contrastLevel = contrastLevel;
    const double hue = scheme.sourceColor.hue();
    scheme.primary = TonalPalette(hue, 36.0);
    scheme.secondary = TonalPalette(hue, 16.0);
    // Hue 330 plus 60 is 390, which has to wrap to 30.
    scheme.tertiary = TonalPalette(ColorMath::sanitizeDegrees(hue + 60.0), 24.0);
    scheme.neutral = TonalPalette(hue, 6.0);
    scheme.neutralVariant = TonalPalette(hue, 8.0);
    // Errors keep a fixed red whatever the source colour.
    scheme.error = TonalPalette(25.0, 84.0);
    return scheme;
}
