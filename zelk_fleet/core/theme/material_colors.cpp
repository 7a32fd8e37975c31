/*
 * Defines the colour roles as tables of callbacks and curves that DynamicColor::toneIn evaluates
 * against a scheme. Each accessor hands out one function-local static object, which matters
 * because pairs hold pointers to roles and compare them by address. Roles refer to one another
 * inside callbacks that run when a tone is resolved, not while the tables are built, so primary
 * and primaryContainer can name each other through their pair. Background chains lead from content
 * to an accent or container, then to a surface, where they end.
 */
#include "core/theme/material_colors.h"

#include "core/theme/dynamic_color.h"
#include "core/theme/dynamic_scheme.h"

namespace {

// The palette callbacks return references into the scheme, so a result must not outlive the scheme
// it came from.
const TonalPalette &primaryPalette(const DynamicScheme &s) {
    return s.primary;
}
const TonalPalette &secondaryPalette(const DynamicScheme &s) {
    return s.secondary;
}
const TonalPalette &tertiaryPalette(const DynamicScheme &s) {
    return s.tertiary;
}
const TonalPalette &neutralPalette(const DynamicScheme &s) {
    return s.neutral;
}
const TonalPalette &neutralVariantPalette(const DynamicScheme &s) {
    return s.neutralVariant;
}
const TonalPalette &errorPalette(const DynamicScheme &s) {
    return s.error;
}

// The surface with the least contrast to everything drawn on surfaces: content on
// surfaces must stay readable on every one of them.
const DynamicColor *highestSurface(const DynamicScheme &s) {
    // Dark content has least contrast on the darkest surface, light content on the lightest. At
    // level 0 surfaceDim is 87 in the light scheme, below surfaceContainerHighest at 90; in the
    // dark one surfaceBright is 24, above its 22.
    return s.dark ? &MaterialColors::surfaceBright() : &MaterialColors::surfaceDim();
}

// Roles that must stand out from the surfaces they are drawn on.
constexpr ContrastCurve accentContrast{3.0, 4.5, 7.0, 7.0};
// Text and icons on an accent: at least the WCAG AA ratio for body text.
constexpr ContrastCurve onAccentContrast{4.5, 7.0, 11.0, 21.0};
// Containers only need to differ from the surface at higher contrast levels.
constexpr ContrastCurve containerContrast{1.0, 1.0, 3.0, 4.5};
// Text and icons on a container.
constexpr ContrastCurve onContainerContrast{3.0, 4.5, 7.0, 11.0};
// Text on surfaces.
constexpr ContrastCurve onSurfaceContrast{4.5, 7.0, 11.0, 21.0};

// A surface tone that moves with the contrast level (a curve of tones, not of ratios).
double surfaceTone(const DynamicScheme &s, ContrastCurve tones) {
    // Levels between the points give tones in between: 87, 87, 80, 75 at level 0.25 gives 83.5.
    // The curves passed here have equal first two values, so reduced contrast leaves these
    // surfaces where they are.
    return tones.at(s.contrastLevel);
}

// An accent and its container are kept 10 tones apart, the container nearer to the surface.
std::optional<ToneDeltaPair> accentPair(const DynamicColor &container, const DynamicColor &accent) {
    // The pair keeps the addresses of both roles, so they must be the static objects from the
    // accessors, not temporaries. Nearer makes the container the nearer role in dark and light
    // alike, and false lets an accent leave the 50-59 band without moving its container.
    return ToneDeltaPair{&container, &accent, 10.0, TonePolarity::Nearer, false};
}
// Both primary and primaryContainer use this one function, so each works from the same pair and
// their tones agree. The same goes for the three pairs below.
std::optional<ToneDeltaPair> primaryPair(const DynamicScheme &) {
    return accentPair(MaterialColors::primaryContainer(), MaterialColors::primary());
}
std::optional<ToneDeltaPair> secondaryPair(const DynamicScheme &) {
    return accentPair(MaterialColors::secondaryContainer(), MaterialColors::secondary());
}
std::optional<ToneDeltaPair> tertiaryPair(const DynamicScheme &) {
    return accentPair(MaterialColors::tertiaryContainer(), MaterialColors::tertiary());
}
std::optional<ToneDeltaPair> errorPair(const DynamicScheme &) {
    return accentPair(MaterialColors::errorContainer(), MaterialColors::error());
}

} // namespace

// Surfaces -------------------------------------------------------------------------------

const DynamicColor &MaterialColors::background() {
    // With no background set, toneIn returns the preferred tone unchanged at each contrast level.
    // Designated initializers have to follow the member order of DynamicColor.
    static const DynamicColor color{
        .name = "background",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 6.0 : 98.0; },
        .isBackground = true,
    };
    return color;
}

// Tone 10 on 98 gives a ratio of about 16, well over the curve, so it stays at level 0 and above.
// Below level 0 it is recomputed for ratio 3 and becomes about 60.
const DynamicColor &MaterialColors::onBackground() {
    static const DynamicColor color{
        .name = "onBackground",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 10.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::background(); },
        .contrastCurve = ContrastCurve{3.0, 3.0, 4.5, 7.0},
    };
    return color;
}

// Has the same tones as background but is a separate object, so the two can be changed
// independently.
const DynamicColor &MaterialColors::surface() {
    static const DynamicColor color{
        .name = "surface",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 6.0 : 98.0; },
        .isBackground = true,
    };
    return color;
}

// Darkens from 87 to 75 in the light scheme as contrast rises. Since highestSurface returns it
// there, a change to these tones also moves the text, outlines and accents measured against it.
const DynamicColor &MaterialColors::surfaceDim() {
    static const DynamicColor color{
        .name = "surfaceDim",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? 6.0 : surfaceTone(s, {87.0, 87.0, 80.0, 75.0});
            },
        .isBackground = true,
    };
    return color;
}

// Plays the part of surfaceDim in the dark scheme, rising from 24 to 34 with contrast, and is the
// background that highestSurface returns there.
const DynamicColor &MaterialColors::surfaceBright() {
    static const DynamicColor color{
        .name = "surfaceBright",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? surfaceTone(s, {24.0, 24.0, 29.0, 34.0}) : 98.0;
            },
        .isBackground = true,
    };
    return color;
}

// In the dark scheme it falls from 4 to 0 while the other containers rise, which widens the steps
// between them at high contrast.
const DynamicColor &MaterialColors::surfaceContainerLowest() {
    static const DynamicColor color{
        .name = "surfaceContainerLowest",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? surfaceTone(s, {4.0, 4.0, 2.0, 0.0}) : 100.0;
            },
        .isBackground = true,
    };
    return color;
}

// The container tones keep their order at each level: 100, 96, 94, 92, 90 in the light scheme at
// level 0, and 4, 10, 12, 17, 22 in the dark one. Interpolation between ordered points cannot make
// them cross.
const DynamicColor &MaterialColors::surfaceContainerLow() {
    static const DynamicColor color{
        .name = "surfaceContainerLow",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? surfaceTone(s, {10.0, 10.0, 11.0, 12.0})
                              : surfaceTone(s, {96.0, 96.0, 96.0, 95.0});
            },
        .isBackground = true,
    };
    return color;
}

// At level 1 the light containers lie 5 tones apart (100, 95, 90, 85, 80), where at level 0 most
// neighbours differ by 2.
const DynamicColor &MaterialColors::surfaceContainer() {
    static const DynamicColor color{
        .name = "surfaceContainer",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? surfaceTone(s, {12.0, 12.0, 16.0, 20.0})
                              : surfaceTone(s, {94.0, 94.0, 92.0, 90.0});
            },
        .isBackground = true,
    };
    return color;
}

const DynamicColor &MaterialColors::surfaceContainerHigh() {
    static const DynamicColor color{
        .name = "surfaceContainerHigh",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? surfaceTone(s, {17.0, 17.0, 21.0, 25.0})
                              : surfaceTone(s, {92.0, 92.0, 88.0, 85.0});
            },
        .isBackground = true,
    };
    return color;
}

// Must stay between surfaceDim and surfaceBright for highestSurface to remain the worst case: at
// level 1 it is 80 against 75 in the light scheme and 30 against 34 in the dark one.
const DynamicColor &MaterialColors::surfaceContainerHighest() {
    static const DynamicColor color{
        .name = "surfaceContainerHighest",
        .palette = neutralPalette,
        .tone =
            [](const DynamicScheme &s) {
                return s.dark ? surfaceTone(s, {22.0, 22.0, 26.0, 30.0})
                              : surfaceTone(s, {90.0, 90.0, 84.0, 80.0});
            },
        .isBackground = true,
    };
    return color;
}

// A ratio of 21 exists just between black and white. At level 1 the light background has tone 75,
// so foregroundTone falls back to black, which reaches about 10.7.
const DynamicColor &MaterialColors::onSurface() {
    static const DynamicColor color{
        .name = "onSurface",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 10.0; },
        .background = highestSurface,
        .contrastCurve = onSurfaceContrast,
    };
    return color;
}

// Has no background, so contrast levels do not move it; content on it is measured against
// highestSurface instead.
const DynamicColor &MaterialColors::surfaceVariant() {
    static const DynamicColor color{
        .name = "surfaceVariant",
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 30.0 : 90.0; },
        .isBackground = true,
    };
    return color;
}

// In the light scheme at level 0.5, tone 30 reaches about 5.5 on a surface of 80 where 7 is
// needed, so it drops to about 22.6.
const DynamicColor &MaterialColors::onSurfaceVariant() {
    static const DynamicColor color{
        .name = "onSurfaceVariant",
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 80.0 : 30.0; },
        .background = highestSurface,
        .contrastCurve = ContrastCurve{3.0, 4.5, 7.0, 11.0},
    };
    return color;
}

// Sits at the opposite end of the tone range from surface, and ends the background chain of
// inverseOnSurface and inversePrimary.
const DynamicColor &MaterialColors::inverseSurface() {
    static const DynamicColor color{
        .name = "inverseSurface",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 20.0; },
    };
    return color;
}

// Tone 95 on 20 reaches about 11.6 in the light scheme, enough up to level 0.5. At level 1 it
// becomes white, which reaches about 13.
const DynamicColor &MaterialColors::inverseOnSurface() {
    static const DynamicColor color{
        .name = "inverseOnSurface",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 20.0 : 95.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::inverseSurface(); },
        .contrastCurve = onSurfaceContrast,
    };
    return color;
}

// Tone 50 is inside the awkward band but is kept, because isBackground is not set. On a light
// surface of 87 it reaches about 3.2 against the required 3.
const DynamicColor &MaterialColors::outline() {
    static const DynamicColor color{
        .name = "outline",
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 60.0 : 50.0; },
        .background = highestSurface,
        .contrastCurve = ContrastCurve{1.5, 3.0, 4.5, 7.0},
    };
    return color;
}

// A ratio of 1 is met by any tone, so at level 0 the preferred tone stays. Below 0 the tone is
// recomputed for ratio 1 and ends up 0.4 from the surface, about 86.6 in the light scheme.
const DynamicColor &MaterialColors::outlineVariant() {
    static const DynamicColor color{
        .name = "outlineVariant",
        .palette = neutralVariantPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 30.0 : 80.0; },
        .background = highestSurface,
        .contrastCurve = ContrastCurve{1.0, 1.0, 3.0, 4.5},
    };
    return color;
}

// Tone 0 is black whatever the hue and chroma, so the palette does not show in the result.
const DynamicColor &MaterialColors::shadow() {
    static const DynamicColor color{
        .name = "shadow",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &) { return 0.0; },
    };
    return color;
}

// Without a background it stays at tone 0 for each contrast level, in dark and light alike.
const DynamicColor &MaterialColors::scrim() {
    static const DynamicColor color{
        .name = "scrim",
        .palette = neutralPalette,
        .tone = [](const DynamicScheme &) { return 0.0; },
    };
    return color;
}

// Accents --------------------------------------------------------------------------------

const DynamicColor &MaterialColors::primary() {
    // Tone 40 on a light surface of 87 reaches about 4.62 against the 4.5 needed at level 0. The
    // margin is thin: a preferred tone of 41 would reach 4.45 and be replaced.
    static const DynamicColor color{
        .name = "primary",
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 80.0 : 40.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentContrast,
        .toneDeltaPair = primaryPair,
    };
    return color;
}

// Measured against the tone primary ends up with, after its own contrast and pair adjustments, not
// against its preferred 40 or 80.
const DynamicColor &MaterialColors::onPrimary() {
    static const DynamicColor color{
        .name = "onPrimary",
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::primary(); },
        .contrastCurve = onAccentContrast,
    };
    return color;
}

// Keeps tone 90 in the light scheme at level 0, where the ratio is 1. At level 0.5 it needs 3
// against a surface of 80; no lighter tone reaches that, so it turns dark, to about 46.
const DynamicColor &MaterialColors::primaryContainer() {
    static const DynamicColor color{
        .name = "primaryContainer",
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 30.0 : 90.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerContrast,
        .toneDeltaPair = primaryPair,
    };
    return color;
}

// Follows the container when that changes side. In the light scheme at level 0.5 the container is
// about 46, and the preferred 30 gives way to white.
const DynamicColor &MaterialColors::onPrimaryContainer() {
    static const DynamicColor color{
        .name = "onPrimaryContainer",
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::primaryContainer(); },
        .contrastCurve = onContainerContrast,
    };
    return color;
}

// Swaps the preferred tones of primary, as its background is inverted. In the dark scheme 40 on 90
// reaches about 5, enough at level 0; at level 0.5 it needs 7 and falls to about 30.5.
const DynamicColor &MaterialColors::inversePrimary() {
    static const DynamicColor color{
        .name = "inversePrimary",
        .palette = primaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 40.0 : 80.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::inverseSurface(); },
        .contrastCurve = accentContrast,
    };
    return color;
}

// Contrast is computed from tones alone, so with the same tones, curve and pair settings as
// primary this role resolves to the same tone and differs just in palette.
const DynamicColor &MaterialColors::secondary() {
    static const DynamicColor color{
        .name = "secondary",
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 80.0 : 40.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentContrast,
        .toneDeltaPair = secondaryPair,
    };
    return color;
}

// In the dark scheme at level 0, tone 20 on 80 reaches about 7.7 against 7 and is kept.
const DynamicColor &MaterialColors::onSecondary() {
    static const DynamicColor color{
        .name = "onSecondary",
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::secondary(); },
        .contrastCurve = onAccentContrast,
    };
    return color;
}

// In the dark scheme at level 1 the surface is 34 and the ratio 4.5, which lifts the container
// from 30 to about 78.6.
const DynamicColor &MaterialColors::secondaryContainer() {
    static const DynamicColor color{
        .name = "secondaryContainer",
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 30.0 : 90.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerContrast,
        .toneDeltaPair = secondaryPair,
    };
    return color;
}

const DynamicColor &MaterialColors::onSecondaryContainer() {
    static const DynamicColor color{
        .name = "onSecondaryContainer",
        .palette = secondaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::secondaryContainer(); },
        .contrastCurve = onContainerContrast,
    };
    return color;
}

// Its palette carries the shifted hue, so the tones here need no adjustment for it.
const DynamicColor &MaterialColors::tertiary() {
    static const DynamicColor color{
        .name = "tertiary",
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 80.0 : 40.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentContrast,
        .toneDeltaPair = tertiaryPair,
    };
    return color;
}

const DynamicColor &MaterialColors::onTertiary() {
    static const DynamicColor color{
        .name = "onTertiary",
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::tertiary(); },
        .contrastCurve = onAccentContrast,
    };
    return color;
}

// In the dark scheme at level 0.5, ratio 3 on a surface of 29 asks for about 59.8. That is inside
// the awkward band, so toneIn moves it to 60 and holds the accent at 70 or above.
const DynamicColor &MaterialColors::tertiaryContainer() {
    static const DynamicColor color{
        .name = "tertiaryContainer",
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 30.0 : 90.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerContrast,
        .toneDeltaPair = tertiaryPair,
    };
    return color;
}

// With that container at 60, the background counts as light: 90 is dropped for black, which
// reaches about 6.6 where white reaches about 3.2.
const DynamicColor &MaterialColors::onTertiaryContainer() {
    static const DynamicColor color{
        .name = "onTertiaryContainer",
        .palette = tertiaryPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::tertiaryContainer(); },
        .contrastCurve = onContainerContrast,
    };
    return color;
}

// In the light scheme at level -1, ratio 3 on a surface of 87 gives about 51.4, inside the awkward
// band. It moves to 49 alone, while errorContainer stays near 86.6.
const DynamicColor &MaterialColors::error() {
    static const DynamicColor color{
        .name = "error",
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 80.0 : 40.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = accentContrast,
        .toneDeltaPair = errorPair,
    };
    return color;
}

// On error at tone 49 in the light scheme at level -1, ratio 4.5 is reached by a tone of about
// 99.1, just short of white.
const DynamicColor &MaterialColors::onError() {
    static const DynamicColor color{
        .name = "onError",
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 20.0 : 100.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::error(); },
        .contrastCurve = onAccentContrast,
    };
    return color;
}

// Takes part in errorPair, so changing its tone or curve can also shift error when the two come
// closer than 10 tones.
const DynamicColor &MaterialColors::errorContainer() {
    static const DynamicColor color{
        .name = "errorContainer",
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 30.0 : 90.0; },
        .isBackground = true,
        .background = highestSurface,
        .contrastCurve = containerContrast,
        .toneDeltaPair = errorPair,
    };
    return color;
}

// At level 0 tones 90 and 30 reach about 7.2 against the 4.5 required, in either order, so the
// preferred tone is kept in both schemes.
const DynamicColor &MaterialColors::onErrorContainer() {
    static const DynamicColor color{
        .name = "onErrorContainer",
        .palette = errorPalette,
        .tone = [](const DynamicScheme &s) { return s.dark ? 90.0 : 30.0; },
        .background = [](const DynamicScheme &) { return &MaterialColors::errorContainer(); },
        .contrastCurve = onContainerContrast,
    };
    return color;
}
