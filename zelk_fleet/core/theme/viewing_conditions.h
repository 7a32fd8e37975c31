#pragma once
// CAM16 viewing conditions: the parameters of the colour appearance model that depend on
// the environment only (white point, adapting luminance, background, surround), computed
// once and shared by every conversion.

#include "core/theme/color_math.h"

struct ViewingConditions {
    double n = 0;   // background luminance relative to the white
    double aw = 0;  // achromatic response of the white
    double nbb = 0; // brightness background factor
    double ncb = 0; // chromatic background factor
    double c = 0;   // impact of the surround
    double nc = 0;  // chromatic induction factor
    Vec3 rgbD{};    // degree-of-adaptation discount per cone response
    double fl = 0;  // luminance-level adaptation factor
    double flRoot = 0;
    double z = 0; // base exponential nonlinearity

    static ViewingConditions make(const Vec3 &whitePoint, double adaptingLuminance, double backgroundLstar,
                                  double surround, bool discountingIlluminant);

    // sRGB's D65 white, an adapting luminance of a mid-grey (L* 50) on a 200 lux scene, a
    // mid-grey background and an average surround: the conditions in which tones are judged.
    static const ViewingConditions &standard();

    // XYZ to the CAM16 cone-like responses (the M16 matrix).
    static const Mat3 &xyzToCam16Rgb();
};
