#pragma once
// Contrast ratios (the WCAG formula) expressed with tones, and the tones that reach a ratio.

struct Contrast {
    // (lighter Y + 5) / (darker Y + 5): 1 for equal tones, 21 for black on white.
    static double ratioOfTones(double toneA, double toneB);
    // The tone lighter, resp. darker, than tone with at least the ratio to it; -1 when none.
    static double lighter(double tone, double ratio);
    static double darker(double tone, double ratio);
    // As above, falling back to white, resp. black, when the ratio cannot be met.
    static double lighterUnsafe(double tone, double ratio);
    static double darkerUnsafe(double tone, double ratio);
};
