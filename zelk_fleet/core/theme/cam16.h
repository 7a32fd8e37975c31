#pragma once
// CAM16 colour appearance of an sRGB colour: hue angle, chroma and lightness as a viewer in
// the standard viewing conditions perceives them.

#include "core/theme/color_math.h"

struct ViewingConditions;

struct Cam16 {
    double hue = 0; // degrees, [0, 360)
    double chroma = 0;
    double j = 0; // lightness

    static Cam16 fromArgb(Argb argb);
    static Cam16 fromXyz(const Vec3 &xyz, const ViewingConditions &conditions);

    // The chromatic adaptation nonlinearity applied to a discounted, luminance-scaled cone
    // response, and its inverse.
    static double adapted(double scaledDiscountedComponent);
    static double unadapted(double adaptedComponent);
};
