#pragma once
// Finds the sRGB colour of a given CAM16 hue and chroma and CIE L* tone.
//
// The tone fixes the luminance Y, which is a plane in linear RGB. The colour is first
// sought by inverting CAM16 at that luminance (Newton iteration on the lightness J). When
// the result falls outside the sRGB cube the chroma is out of gamut, and the answer is the
// point where the plane of constant Y meets the cube's surface at the requested hue: found
// by bisecting the edges of that polygon by hue, then bisecting over the planes where an
// 8-bit sRGB component changes value.

#include "core/theme/color_math.h"

struct HctSolver {
    static Argb solve(double hueDegrees, double chroma, double lstar);
};
