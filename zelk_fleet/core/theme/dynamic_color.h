#pragma once
// A colour role of a scheme (primary, onSurface, ...): which palette it takes its colour
// from, at which tone, and the contrast it must keep with the role it is drawn on.

#include "core/theme/color_math.h"
#include "core/theme/hct.h"

#include <optional>

struct DynamicScheme;
class TonalPalette;

// The minimum contrast ratio a role keeps with its background, per contrast level.
struct ContrastCurve {
    double low = 1.0;    // contrast level -1
    double normal = 1.0; // 0
    double medium = 1.0; // 0.5
    double high = 1.0;   // 1

    double at(double contrastLevel) const;
};

enum class TonePolarity { Darker, Lighter, Nearer, Farther };

struct DynamicColor;

// Two roles whose tones must stay at least delta apart, such as a container and the accent
// drawn next to it. roleA is the one nearer to (or lighter or darker than) the background,
// as polarity says. stayTogether moves both out of the 50-59 tone band, not just one.
struct ToneDeltaPair {
    const DynamicColor *roleA = nullptr;
    const DynamicColor *roleB = nullptr;
    double delta = 0.0;
    TonePolarity polarity = TonePolarity::Nearer;
    bool stayTogether = false;
};

struct DynamicColor {
    const char *name = "";
    const TonalPalette &(*palette)(const DynamicScheme &) = nullptr;
    // The tone the role wants before contrast requirements are applied.
    double (*tone)(const DynamicScheme &) = nullptr;
    // Whether other roles are drawn on this one.
    bool isBackground = false;
    // The role this one is drawn on; none for surfaces.
    const DynamicColor *(*background)(const DynamicScheme &) = nullptr;
    std::optional<ContrastCurve> contrastCurve;
    std::optional<ToneDeltaPair> (*toneDeltaPair)(const DynamicScheme &) = nullptr;

    // The tone of the role in the scheme, after contrast and tone-distance requirements.
    double toneIn(const DynamicScheme &scheme) const;
    Hct hctIn(const DynamicScheme &scheme) const;
    Argb argbIn(const DynamicScheme &scheme) const { return hctIn(scheme).toArgb(); }

    // The tone closest in contrast to ratio against backgroundTone, lighter or darker as
    // the background prefers.
    static double foregroundTone(double backgroundTone, double ratio);
    // Tones below 60 look better with light text on them.
    static bool tonePrefersLightForeground(double tone);
};
