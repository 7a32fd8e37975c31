/*
 * These accessors hand out colour definitions, not finished colours. A role has no RGB value until
 * its argbIn() is given a DynamicScheme, which is how SchemeColors::fromScheme resolves them, so
 * one definition serves both light and dark schemes. Since only references are returned, the
 * forward declaration below is enough here, while code that calls into a role has to include
 * core/theme/dynamic_color.h.
 */
#pragma once
// The Material 3 colour roles, defined as dynamic colours: palette, tone in the light and
// dark schemes, the role each is drawn on and the contrast each keeps with it.

struct DynamicColor;

// Holds no data and needs no instance. SchemeColors::fromScheme copies roles one by one, so a role
// added here also needs a line there to reach a ColorScheme.
struct MaterialColors {
    // Surfaces
    static const DynamicColor &background();
    static const DynamicColor &onBackground();
    static const DynamicColor &surface();
    static const DynamicColor &surfaceDim();
    static const DynamicColor &surfaceBright();
    static const DynamicColor &surfaceContainerLowest();
    static const DynamicColor &surfaceContainerLow();
    static const DynamicColor &surfaceContainer();
    static const DynamicColor &surfaceContainerHigh();
    static const DynamicColor &surfaceContainerHighest();
    static const DynamicColor &onSurface();
    static const DynamicColor &surfaceVariant();
    static const DynamicColor &onSurfaceVariant();
    static const DynamicColor &inverseSurface();
    static const DynamicColor &inverseOnSurface();
    static const DynamicColor &outline();
    static const DynamicColor &outlineVariant();
    static const DynamicColor &shadow();
    static const DynamicColor &scrim();

    // Accents
    static const DynamicColor &primary();
    static const DynamicColor &onPrimary();
    static const DynamicColor &primaryContainer();
    static const DynamicColor &onPrimaryContainer();
    static const DynamicColor &inversePrimary();
    static const DynamicColor &secondary();
    static const DynamicColor &onSecondary();
    static const DynamicColor &secondaryContainer();
    static const DynamicColor &onSecondaryContainer();
    static const DynamicColor &tertiary();
    static const DynamicColor &onTertiary();
    static const DynamicColor &tertiaryContainer();
    static const DynamicColor &onTertiaryContainer();
    static const DynamicColor &error();
    static const DynamicColor &onError();
    static const DynamicColor &errorContainer();
    static const DynamicColor &onErrorContainer();
};
