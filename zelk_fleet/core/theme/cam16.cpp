/*
 * Computes hue, chroma and lightness from a colour: XYZ becomes cone responses, which are scaled
 * by the viewing conditions, compressed by adapted() and combined into opponent values.
 * unadapted() reverses the compression.
 */
#include "core/theme/cam16.h"

#include "core/theme/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The power is taken of the absolute value, since a negative base would give NaN, and the sign is
// put back afterwards. An input of 1 gives 400 / 28.13, about 14.22; the magnitude stays below
// 400.
double Cam16::adapted(double component) {
    const double af = std::pow(std::abs(component), 0.42);
    return std::copysign(1.0, component) * 400.0 * af / (af + 27.13);
}

double Cam16::unadapted(double adaptedComponent) {
    const double absolute = std::abs(adaptedComponent);
    // Solves the formula of adapted() for af: 14.22 gives 27.13 * 14.22 / 385.78, about 1. The
    // magnitude must be below 400, where the divisor reaches zero.
    const double base = std::max(0.0, 27.13 * absolute / (400.0 - absolute));
    return std::copysign(1.0, adaptedComponent) * std::pow(base, 1.0 / 0.42);
}

Cam16 Cam16::fromArgb(Argb argb) {
    return fromXyz(ColorMath::xyzFromArgb(argb), ViewingConditions::standard());
}

Cam16 Cam16::fromXyz(const Vec3 &xyz, const ViewingConditions &vc) {
    const Vec3 cone = ColorMath::multiply(ViewingConditions::xyzToCam16Rgb(), xyz);
    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i)
        rgbA[i] = adapted(vc.fl * vc.rgbD[i] * cone[i] / 100.0);
    const auto [rA, gA, bA] = rgbA;

    // Opponent dimensions: redness-greenness a, yellowness-blueness b.
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

    const double atanDegrees = std::atan2(b, a) * 180.0 / std::numbers::pi;
    // atan2 yields -180 to 180 degrees, so -90 becomes 270.
    const double hue = atanDegrees < 0        ? atanDegrees + 360.0
                       : atanDegrees >= 360.0 ? atanDegrees - 360.0
                                              : atanDegrees;
    const double ac = p2 * vc.nbb;
    // A response ac equal to vc.aw gives a lightness of 100.
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);

    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    // For black, u and the hypotenuse are both 0; the added 0.305 keeps the division defined and t
    // becomes 0.
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(1.64 - std::pow(0.29, vc.n), 0.73) * std::pow(t, 0.9);

    Cam16 cam;
    cam.hue = hue;
    cam.j = j;
    cam.chroma = alpha * std::sqrt(j / 100.0);
    return cam;
}
