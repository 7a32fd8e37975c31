#pragma once
// The text of a decimal as it is written to the main server and shown in the forms: the fewest
// digits that read back as the same double, and an integral value keeps a fractional part.
//
//   48.0 -> "48.0"   48.8566 -> "48.8566"   -2.5 -> "-2.5"   0.00001 -> "0.00001"
//   1e20 -> "100000000000000000000.0"   1e21 -> "1e+21"   1e-7 -> "1e-7"
//
// Plain notation from 1e-6 up to (not including) 1e21, exponent notation outside. Not-a-number
// and the infinities, which JSON cannot carry, give "NaN", "Infinity" and "-Infinity".

#include <QString>

QString decimalText(double value);
