#include "core/theme/contrast.h"

#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace {

double ratioOfYs(double y1, double y2) {
    const double lighter = std::max(y1, y2);
    const double darker = lighter == y2 ? y1 : y2;
    return (lighter + 5.0) / (darker + 5.0);
}

// Tones are computed with a margin: the colour actually shown is rounded to 8-bit sRGB,
// which can move its tone by up to about 0.4.
constexpr double toneMargin = 0.4;
// A result whose ratio misses the target by no more than this is still accepted.
constexpr double ratioTolerance = 0.04;

} // namespace

double Contrast::ratioOfTones(double toneA, double toneB) {
    toneA = std::clamp(toneA, 0.0, 100.0);
    toneB = std::clamp(toneB, 0.0, 100.0);
    return ratioOfYs(ColorMath::yFromLstar(toneA), ColorMath::yFromLstar(toneB));
}

double Contrast::lighter(double tone, double ratio) {
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double darkY = ColorMath::yFromLstar(tone);
    const double lightY = ratio * (darkY + 5.0) - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > ratioTolerance)
        return -1.0;
    const double result = ColorMath::lstarFromY(lightY) + toneMargin;
    if (result < 0.0 || result > 100.0)
        return -1.0;
    return result;
}

double Contrast::darker(double tone, double ratio) {
    if (tone < 0.0 || tone > 100.0)
        return -1.0;
    const double lightY = ColorMath::yFromLstar(tone);
    const double darkY = (lightY + 5.0) / ratio - 5.0;
    const double realContrast = ratioOfYs(lightY, darkY);
    if (realContrast < ratio && std::abs(realContrast - ratio) > ratioTolerance)
        return -1.0;
    const double result = ColorMath::lstarFromY(darkY) - toneMargin;
    if (result < 0.0 || result > 100.0)
        return -1.0;
    return result;
}

double Contrast::lighterUnsafe(double tone, double ratio) {
    const double safe = lighter(tone, ratio);
    return safe < 0.0 ? 100.0 : safe;
}

double Contrast::darkerUnsafe(double tone, double ratio) {
    const double safe = darker(tone, ratio);
    return safe < 0.0 ? 0.0 : safe;
}
