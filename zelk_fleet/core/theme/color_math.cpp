/*
 * Converts between 8-bit sRGB, linear RGB, XYZ and L*, and supplies the 3x3 matrix operations this
 * needs. Linear components and XYZ run on a scale where white has Y = 100, not 1. A colour goes
 * through linearized() and srgbToXyz() to XYZ; an L* goes through Y and delinearized() back to a
 * grey.
 */
#include "core/theme/color_math.h"

#include <algorithm>
#include <cmath>

namespace {

// CIE constants for L*: epsilon = (6/29)^3 and kappa = (29/3)^3.
constexpr double labEpsilon = 216.0 / 24389.0;
constexpr double labKappa = 24389.0 / 27.0;

// Cube root above labEpsilon, a straight line below it. The two meet at the threshold: labKappa *
// labEpsilon is 8, and (8 + 16) / 116 equals 6/29, the cube root of labEpsilon.
double labF(double t) {
    return t > labEpsilon ? std::cbrt(t) : (labKappa * t + 16.0) / 116.0;
}

double labInvf(double ft) {
    // The cube is what is compared with labEpsilon, so the branch changes at the same point as in
    // labF().
    const double ft3 = ft * ft * ft;
    return ft3 > labEpsilon ? ft3 : (116.0 * ft - 16.0) / labKappa;
}

} // namespace

const Mat3 &ColorMath::srgbToXyz() {
    // The middle row sums to 1, so linear white (100, 100, 100) gets Y = 100.
    static const Mat3 matrix{{
        {0.41233895, 0.35762064, 0.18051042},
        {0.2126, 0.7152, 0.0722},
        {0.01932141, 0.11916382, 0.95034478},
    }};
    return matrix;
}

const Vec3 &ColorMath::whitePointD65() {
    static const Vec3 white{95.047, 100.0, 108.883};
    return white;
}

// Maps 0 to 255 onto 0 to 100. Components up to 10 take the linear branch, as 10 / 255 is about
// 0.0392.
double ColorMath::linearized(int component) {
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

// Neither rounded nor clamped, so input outside 0 to 100 gives a result outside 0 to 255.
double ColorMath::delinearizedExact(double linear) {
    const double normalized = linear / 100.0;
    const double encoded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return encoded * 255.0;
}

// The clamp handles colours outside sRGB: a linear 120 encodes to about 276 and becomes 255, and a
// negative value becomes 0.
int ColorMath::delinearized(double linear) {
    // Rounds halves up, as the reference implementation of the colour algorithm does.
    return std::clamp(int(std::floor(delinearizedExact(linear) + 0.5)), 0, 255);
}

Argb ColorMath::argbFromLinrgb(const Vec3 &linrgb) {
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

Vec3 ColorMath::xyzFromArgb(Argb argb) {
    const Vec3 linear{linearized(redFromArgb(argb)), linearized(greenFromArgb(argb)),
                      linearized(blueFromArgb(argb))};
    return multiply(srgbToXyz(), linear);
}

// L* 50 gives 66 / 116, about 0.569, whose cube makes Y about 18.4.
double ColorMath::yFromLstar(double lstar) {
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double ColorMath::lstarFromY(double y) {
    return labF(y / 100.0) * 116.0 - 16.0;
}

double ColorMath::lstarFromArgb(Argb argb) {
    return lstarFromY(xyzFromArgb(argb)[1]);
}

// Equal components make a grey: L* 50 has Y of about 18.4, which encodes to 119 in each channel.
Argb ColorMath::argbFromLstar(double lstar) {
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

double ColorMath::sanitizeDegrees(double degrees) {
    // fmod keeps the sign of its input: 750 becomes 30, but -30 stays -30 and needs the added turn
    // to reach 330.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    return degrees;
}

Vec3 ColorMath::multiply(const Mat3 &matrix, const Vec3 &vector) {
    Vec3 result{};
    for (int row = 0; row < 3; ++row)
        result[row] = matrix[row][0] * vector[0] + matrix[row][1] * vector[1] + matrix[row][2] * vector[2];
    return result;
}

// Applied to a vector, the product acts as right first, then left.
Mat3 ColorMath::multiply(const Mat3 &left, const Mat3 &right) {
    Mat3 result{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            result[row][column] = left[row][0] * right[0][column] + left[row][1] * right[1][column] +
                                  left[row][2] * right[2][column];
        }
    }
    return result;
}

Mat3 ColorMath::inverse(const Mat3 &m) {
    // Adjugate over determinant; the matrices inverted here are well conditioned.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    // The first-row cofactors serve twice, here and as the first column of the result. The matrix
    // must be invertible, since a determinant of zero has no finite reciprocal.
    const double determinant = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    const double f = 1.0 / determinant;
    Mat3 result{};
    result[0] = {c00 * f, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * f,
                 (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * f};
    result[1] = {c01 * f, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * f,
                 (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * f};
    result[2] = {c02 * f, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * f,
                 (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * f};
    return result;
}
