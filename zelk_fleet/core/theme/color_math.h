#pragma once
// Colour arithmetic shared by the colour-science code: ARGB packing, the sRGB transfer
// function, CIE XYZ and L*, and small 3x3 linear algebra.

#include <QtGlobal>

#include <array>

// An opaque or translucent colour packed as 0xAARRGGBB (the same layout as QRgb).
using Argb = quint32;
using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

struct ColorMath {
    static constexpr Argb argbFromRgb(int red, int green, int blue) {
        return 0xFF000000u | (Argb(red & 0xFF) << 16) | (Argb(green & 0xFF) << 8) | Argb(blue & 0xFF);
    }
    static constexpr int redFromArgb(Argb argb) { return int((argb >> 16) & 0xFF); }
    static constexpr int greenFromArgb(Argb argb) { return int((argb >> 8) & 0xFF); }
    static constexpr int blueFromArgb(Argb argb) { return int(argb & 0xFF); }

    // sRGB (D65) to CIE XYZ, for linear components on a 0-100 scale. Its middle row holds
    // the ITU-R BT.709 luminance weights, which define the tone (L*) of every colour.
    static const Mat3 &srgbToXyz();
    // The D65 reference white in XYZ (Y = 100).
    static const Vec3 &whitePointD65();

    // An 8-bit sRGB component (0-255) to its linear value on a 0-100 scale.
    static double linearized(int component);
    // A linear value on a 0-100 scale to an sRGB component on a 0-255 scale, unrounded.
    static double delinearizedExact(double linear);
    // A linear value on a 0-100 scale to an 8-bit sRGB component, rounded and clamped.
    static int delinearized(double linear);
    static Argb argbFromLinrgb(const Vec3 &linrgb);

    static Vec3 xyzFromArgb(Argb argb);
    // Relative luminance Y (0-100) from L* (0-100), and back.
    static double yFromLstar(double lstar);
    static double lstarFromY(double y);
    static double lstarFromArgb(Argb argb);
    // The grey of the given L*.
    static Argb argbFromLstar(double lstar);

    static double sanitizeDegrees(double degrees);
    static Vec3 multiply(const Mat3 &matrix, const Vec3 &vector);
    static Mat3 multiply(const Mat3 &left, const Mat3 &right);
    static Mat3 inverse(const Mat3 &matrix);
};
