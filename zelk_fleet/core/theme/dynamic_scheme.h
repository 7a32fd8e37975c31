#pragma once
// The inputs every colour role is computed from: the source colour, light or dark, the
// contrast level, and the six tonal palettes a scheme variant derives from the source.

#include "core/theme/hct.h"
#include "core/theme/tonal_palette.h"

struct DynamicScheme {
    Hct sourceColor;
    bool dark = false;
    // -1 reduced, 0 standard, 0.5 medium, 1 high.
    double contrastLevel = 0.0;
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;
};

// The tonal-spot variant: a calm, mid-chroma primary of the source hue, a muted secondary,
// a tertiary 60 degrees further round the hue circle, and near-grey neutrals.
DynamicScheme makeTonalSpotScheme(Argb sourceColor, bool dark, double contrastLevel = 0.0);
