#pragma once
// A tonal palette: every tone (0 black to 100 white) of one CAM16 hue at one chroma, as far
// as the sRGB gamut allows that chroma at each tone.

#include "core/theme/color_math.h"
#include "core/theme/hct.h"

class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma)
        : m_hue(hue)
        , m_chroma(chroma) {}

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    Hct hct(double tone) const { return Hct::from(m_hue, m_chroma, tone); }
    Argb tone(double tone) const { return hct(tone).toArgb(); }

private:
    double m_hue = 0;
    double m_chroma = 0;
};
