/*
 * Measures hue, chroma and tone from the stored ARGB value, so from() reports what the solved
 * colour has, not what was requested.
 */
#include "core/theme/hct.h"

#include "core/theme/cam16.h"
#include "core/theme/hct_solver.h"

Hct::Hct(Argb argb)
    : m_argb(argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = ColorMath::lstarFromArgb(argb);
}

Hct Hct::fromArgb(Argb argb) {
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(HctSolver::solve(hue, chroma, tone));
}
