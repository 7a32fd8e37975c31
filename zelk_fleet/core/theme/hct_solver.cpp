#include "core/theme/hct_solver.h"

#include "core/theme/cam16.h"
#include "core/theme/viewing_conditions.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace {

constexpr double pi = std::numbers::pi;

// Linear RGB (0-100) to cone responses already discounted for the illuminant and scaled by
// the luminance adaptation, ready for the CAM16 nonlinearity; its inverse; and the
// luminance row of linear RGB to XYZ.
struct SolverMatrices {
    Mat3 scaledDiscountFromLinrgb;
    Mat3 linrgbFromScaledDiscount;
    Vec3 yFromLinrgb;
    // Linear values (0-100) at which an 8-bit sRGB component rounds to the next integer:
    // the component values 0.5, 1.5, ... 254.5.
    std::array<double, 255> criticalPlanes;
};

double linearizedComponent(double component) {
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

const SolverMatrices &matrices() {
    static const SolverMatrices m = [] {
        const ViewingConditions &vc = ViewingConditions::standard();
        Mat3 discount{};
        for (int i = 0; i < 3; ++i)
            discount[i][i] = vc.fl * vc.rgbD[i] / 100.0;
        SolverMatrices result{};
        result.scaledDiscountFromLinrgb = ColorMath::multiply(
            discount, ColorMath::multiply(ViewingConditions::xyzToCam16Rgb(), ColorMath::srgbToXyz()));
        result.linrgbFromScaledDiscount = ColorMath::inverse(result.scaledDiscountFromLinrgb);
        result.yFromLinrgb = ColorMath::srgbToXyz()[1];
        for (int i = 0; i < 255; ++i)
            result.criticalPlanes[i] = linearizedComponent(i + 0.5);
        return result;
    }();
    return m;
}

double sanitizeRadians(double angle) {
    return std::fmod(angle + pi * 8.0, pi * 2.0);
}

// CAM16 hue angle (radians) of a linear RGB colour.
double hueOf(const Vec3 &linrgb) {
    const Vec3 scaled = ColorMath::multiply(matrices().scaledDiscountFromLinrgb, linrgb);
    const double rA = Cam16::adapted(scaled[0]);
    const double gA = Cam16::adapted(scaled[1]);
    const double bA = Cam16::adapted(scaled[2]);
    const double a = (11.0 * rA - 12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

bool areInCyclicOrder(double a, double b, double c) {
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The point of the segment source-target whose coordinate on axis equals coordinate.
Vec3 setCoordinate(const Vec3 &source, double coordinate, const Vec3 &target, int axis) {
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    Vec3 result{};
    for (int i = 0; i < 3; ++i)
        result[i] = source[i] + (target[i] - source[i]) * t;
    return result;
}

bool isBounded(double x) {
    return 0.0 <= x && x <= 100.0;
}

// The n-th of the twelve edges of the RGB cube, intersected with the plane of luminance y:
// the intersection point when it lies on the edge.
std::optional<Vec3> nthVertex(double y, int n) {
    const Vec3 &k = matrices().yFromLinrgb;
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    Vec3 point{};
    if (n < 4) {
        point = {0, coordA, coordB};
        point[0] = (y - point[1] * k[1] - point[2] * k[2]) / k[0];
        if (!isBounded(point[0]))
            return std::nullopt;
    } else if (n < 8) {
        point = {coordB, 0, coordA};
        point[1] = (y - point[0] * k[0] - point[2] * k[2]) / k[1];
        if (!isBounded(point[1]))
            return std::nullopt;
    } else {
        point = {coordA, coordB, 0};
        point[2] = (y - point[0] * k[0] - point[1] * k[1]) / k[2];
        if (!isBounded(point[2]))
            return std::nullopt;
    }
    return point;
}

// The two adjacent vertices of the constant-luminance polygon whose hues enclose targetHue.
std::pair<Vec3, Vec3> bisectToSegment(double y, double targetHue) {
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid)
            continue;
        const double midHue = hueOf(*mid);
        if (!initialized) {
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

int criticalPlaneBelow(double x) {
    return int(std::floor(x - 0.5));
}

int criticalPlaneAbove(double x) {
    return int(std::ceil(x - 0.5));
}

// The point of the gamut's surface at luminance y and the target hue.
Vec3 bisectToLimit(double y, double targetHue) {
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lPlane = -1;
        int rPlane = 255;
        if (left[axis] < right[axis]) {
            lPlane = criticalPlaneBelow(ColorMath::delinearizedExact(left[axis]));
            rPlane = criticalPlaneAbove(ColorMath::delinearizedExact(right[axis]));
        } else {
            lPlane = criticalPlaneAbove(ColorMath::delinearizedExact(left[axis]));
            rPlane = criticalPlaneBelow(ColorMath::delinearizedExact(right[axis]));
        }
        for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
            const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, matrices().criticalPlanes[mPlane], right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    Vec3 middle{};
    for (int i = 0; i < 3; ++i)
        middle[i] = (left[i] + right[i]) / 2.0;
    return middle;
}

// Inverts CAM16 for the hue and chroma at the lightness J that gives luminance y; none when
// the result lies outside the sRGB gamut.
std::optional<Argb> findResultByJ(double hueRadians, double chroma, double y) {
    const ViewingConditions &vc = ViewingConditions::standard();
    const SolverMatrices &m = matrices();
    // Initial estimate of J, refined below: J is close to 11 times the square root of Y.
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int iteration = 0; iteration < 5; ++iteration) {
        const double jNormalized = j / 100.0;
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{Cam16::unadapted(rA), Cam16::unadapted(gA), Cam16::unadapted(bA)};
        const Vec3 linrgb = ColorMath::multiply(m.linrgbFromScaledDiscount, scaled);
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return std::nullopt;
        const double fnj =
            m.yFromLinrgb[0] * linrgb[0] + m.yFromLinrgb[1] * linrgb[1] + m.yFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return std::nullopt;
        if (iteration == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return std::nullopt;
            return ColorMath::argbFromLinrgb(linrgb);
        }
        // Newton step, with 2 * fn(J) / J standing for the derivative of fn at J.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return std::nullopt;
}

} // namespace

Argb HctSolver::solve(double hueDegrees, double chroma, double lstar) {
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return ColorMath::argbFromLstar(lstar);
    const double hueRadians = ColorMath::sanitizeDegrees(hueDegrees) / 180.0 * pi;
    const double y = ColorMath::yFromLstar(lstar);
    if (const std::optional<Argb> exact = findResultByJ(hueRadians, chroma, y))
        return *exact;
    return ColorMath::argbFromLinrgb(bisectToLimit(y, hueRadians));
}
