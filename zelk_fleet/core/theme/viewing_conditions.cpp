/*
 * Precomputes the CAM16 terms that depend on the surroundings rather than on the colour viewed.
 * make() takes the white point through the cone matrix, derives the adaptation factors and ends
 * with white's achromatic response, while standard() keeps one shared set.
 */
#include "core/theme/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double lerp(double start, double stop, double amount) {
    return (1.0 - amount) * start + amount * stop;
}

} // namespace

const Mat3 &ViewingConditions::xyzToCam16Rgb() {
    static const Mat3 m16{{
        {0.401288, 0.650173, -0.051461},
        {-0.250268, 1.204414, 0.045854},
        {-0.002079, 0.048952, 0.953127},
    }};
    return m16;
}

ViewingConditions ViewingConditions::make(const Vec3 &whitePoint, double adaptingLuminance,
                                          double backgroundLstar, double surround,
                                          bool discountingIlluminant) {
    // Keeps n above zero, since nbb divides by a power of it.
    backgroundLstar = std::max(0.1, backgroundLstar);
    const Vec3 rgbW = ColorMath::multiply(xyzToCam16Rgb(), whitePoint);

    const double f = 0.8 + surround / 10.0;
    // The two ranges meet at f = 0.9: surround 0 gives c = 0.525, 1 gives 0.59 and 2 gives 0.69.
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    double d =
        discountingIlluminant ? 1.0 : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);

    ViewingConditions vc;
    vc.c = c;
    vc.nc = f;
    // d sets how far each channel adapts to white: at 1 the factor is 100 / rgbW, which brings
    // white to 100, and at 0 it is 1, which changes nothing.
    for (int i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    vc.n = ColorMath::yFromLstar(backgroundLstar) / whitePoint[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;

    Vec3 rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double factor = std::pow(vc.fl * vc.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * factor / (factor + 27.13);
    }
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}

const ViewingConditions &ViewingConditions::standard() {
    // Built on the first call. L* 50 has a Y of about 18.4, so the adapting luminance comes to
    // about 11.7.
    static const ViewingConditions conditions =
        make(ColorMath::whitePointD65(), 200.0 / std::numbers::pi * ColorMath::yFromLstar(50.0) / 100.0, 50.0,
             2.0, false);
    return conditions;
}
