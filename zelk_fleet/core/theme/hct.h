#pragma once
// HCT: hue and chroma of CAM16 with the tone (CIE L*) of CIELAB. Tone differences predict
// contrast, which is what the scheme generation relies on.

#include "core/theme/color_math.h"

class Hct {
public:
    Hct() = default;
    static Hct fromArgb(Argb argb);
    // The sRGB colour closest to the requested hue and chroma at exactly the requested tone.
    // When the chroma is out of the sRGB gamut at that hue and tone, the most chromatic
    // colour of that hue and tone is returned instead.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    Argb toArgb() const { return m_argb; }

private:
    explicit Hct(Argb argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    Argb m_argb = 0xFF000000u;
};
