/*
 * Resolves the tone and colour a role finally gets in a scheme. hctIn takes the tone from toneIn
 * and hands it to the role's palette. toneIn resolves the role's background through toneIn as
 * well, so contrast is measured against the background's final tone; the recursion ends at a role
 * without a background, and background chains must not loop. The two roles of a pair are worked
 * out together, and each call returns the tone of the role it was made on.
 */
#include "core/theme/dynamic_color.h"

#include "core/theme/contrast.h"
#include "core/theme/dynamic_scheme.h"

#include <algorithm>
#include <cmath>

namespace {

double lerp(double start, double stop, double amount) {
    return (1.0 - amount) * start + amount * stop;
}

// Tones from 50 to 59 are too light for white text and too dark for black text.
bool inAwkwardZone(double tone) {
    return 50.0 <= tone && tone < 60.0;
}

} // namespace

// Interpolates linearly between neighbouring points and holds the end values beyond -1 and 1. For
// the curve 3.0, 4.5, 7.0, 7.0, level 0.25 lies halfway from 0 to 0.5 and gives 5.75.
double ContrastCurve::at(double contrastLevel) const {
    if (contrastLevel <= -1.0)
        return low;
    if (contrastLevel < 0.0)
        return lerp(low, normal, contrastLevel + 1.0);
    if (contrastLevel < 0.5)
        return lerp(normal, medium, contrastLevel / 0.5);
    if (contrastLevel < 1.0)
        return lerp(medium, high, (contrastLevel - 0.5) / 0.5);
    return high;
}

// Rounding comes first, so 59.4 still takes light text while 59.5 counts as 60 and does not.
bool DynamicColor::tonePrefersLightForeground(double tone) {
    return std::round(tone) < 60.0;
}

// Takes one candidate on each side and measures what each really reaches, since the fallbacks to
// white and black may miss the ratio. For background 40 and ratio 7, white reaches about 6.5 and
// black about 3.3, so the result is 100.
double DynamicColor::foregroundTone(double backgroundTone, double ratio) {
    const double lighterTone = Contrast::lighterUnsafe(backgroundTone, ratio);
    const double darkerTone = Contrast::darkerUnsafe(backgroundTone, ratio);
    const double lighterRatio = Contrast::ratioOfTones(lighterTone, backgroundTone);
    const double darkerRatio = Contrast::ratioOfTones(darkerTone, backgroundTone);
    if (tonePrefersLightForeground(backgroundTone)) {
        // When neither side reaches the ratio and they are about as good, keep the light one.
        const bool negligibleDifference =
            std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
        return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference ? lighterTone
                                                                                            : darkerTone;
    }
    return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

double DynamicColor::toneIn(const DynamicScheme &scheme) const {
    const bool decreasingContrast = scheme.contrastLevel < 0.0;

    // A role that returns a pair needs a background, and both roles of the pair need a
    // contrastCurve, because these are dereferenced directly.
    if (toneDeltaPair) {
        if (const std::optional<ToneDeltaPair> pair = toneDeltaPair(scheme)) {
            const double bgTone = background(scheme)->toneIn(scheme);
            // Polarity is turned into distance from the background: with Darker in a light scheme,
            // roleA lies farther away and roleB is the nearer one.
            const bool aIsNearer = pair->polarity == TonePolarity::Nearer ||
                                   (pair->polarity == TonePolarity::Lighter && !scheme.dark) ||
                                   (pair->polarity == TonePolarity::Darker && scheme.dark);
            const DynamicColor &nearer = aIsNearer ? *pair->roleA : *pair->roleB;
            const DynamicColor &farther = aIsNearer ? *pair->roleB : *pair->roleA;
            const double delta = pair->delta;
            // Away from the background: lighter in the dark scheme, darker in the light one.
            const double expansionDir = scheme.dark ? 1.0 : -1.0;

            const double nContrast = nearer.contrastCurve->at(scheme.contrastLevel);
            const double fContrast = farther.contrastCurve->at(scheme.contrastLevel);
            // A tone that already has enough contrast is kept.
            const double nInitialTone = nearer.tone(scheme);
            double nTone = Contrast::ratioOfTones(bgTone, nInitialTone) >= nContrast
                               ? nInitialTone
                               : foregroundTone(bgTone, nContrast);
            const double fInitialTone = farther.tone(scheme);
            double fTone = Contrast::ratioOfTones(bgTone, fInitialTone) >= fContrast
                               ? fInitialTone
                               : foregroundTone(bgTone, fContrast);
            // Below level 0 the preferred tones are dropped even when they have contrast to spare;
            // keeping them would leave the contrast unreduced.
            if (decreasingContrast) {
                nTone = foregroundTone(bgTone, nContrast);
                fTone = foregroundTone(bgTone, fContrast);
            }

            // Keep the pair delta apart: push the farther one out, else pull the nearer one in.
            if ((fTone - nTone) * expansionDir < delta) {
                // In a light scheme with nTone 5 and delta 10, the farther tone stops at 0, so the
                // nearer one is then raised to 10.
                fTone = std::clamp(nTone + delta * expansionDir, 0.0, 100.0);
                if ((fTone - nTone) * expansionDir < delta)
                    nTone = std::clamp(fTone - delta * expansionDir, 0.0, 100.0);
            }

            const auto leaveAwkwardZoneTogether = [&] {
                if (expansionDir > 0) {
                    nTone = 60.0;
                    fTone = std::max(fTone, nTone + delta * expansionDir);
                } else {
                    nTone = 49.0;
                    fTone = std::min(fTone, nTone + delta * expansionDir);
                }
            };
            // Tones leave the band away from the background, so the gap does not shrink. White
            // reaches about 4.65 on tone 49 but 4.48 on tone 50.
            if (inAwkwardZone(nTone)) {
                leaveAwkwardZoneTogether();
            } else if (inAwkwardZone(fTone)) {
                if (pair->stayTogether)
                    leaveAwkwardZoneTogether();
                else
                    fTone = expansionDir > 0 ? 60.0 : 49.0;
            }
            // Roles are told apart by address, so a copy of the nearer role would get the farther
            // tone.
            return this == &nearer ? nTone : fTone;
        }
    }

    double answer = tone(scheme);
    if (!background)
        return answer;
    // A role with a background must have a contrastCurve too, as it is read here without a test.
    const double bgTone = background(scheme)->toneIn(scheme);
    const double desiredRatio = contrastCurve->at(scheme.contrastLevel);
    if (Contrast::ratioOfTones(bgTone, answer) < desiredRatio)
        answer = foregroundTone(bgTone, desiredRatio);
    if (decreasingContrast)
        answer = foregroundTone(bgTone, desiredRatio);
    if (isBackground && inAwkwardZone(answer))
        answer = Contrast::ratioOfTones(49.0, bgTone) >= desiredRatio ? 49.0 : 60.0;
    return answer;
}

Hct DynamicColor::hctIn(const DynamicScheme &scheme) const {
    return palette(scheme).hct(toneIn(scheme));
}
