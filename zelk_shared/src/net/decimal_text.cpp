/*
 * Writes a double as text by taking its shortest scientific form apart into sign, digits and
 * exponent, then placing the decimal point itself.
 */
#include "net/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

QString decimalText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");

    // The shortest digits that read back as the same double, in the form d.ddde±x.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, size_t(result.ptr - buffer));
    const size_t e = scientific.find('e');

    std::string out;
    std::string_view mantissa = scientific.substr(0, e);
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    const int k = int(digits.size()); // significant digits
    // For 48.8566 the digits are 488566 and the exponent 1, so k is 6 and n is 2.
    const int n = exponent + 1;       // position of the decimal point after the first digit

    if (k <= n && n <= 21) {
        out += digits;
        // Zeros fill up to the point: 1e20 has k 1 and n 21, so 20 are added. Zero itself has k 1
        // and n 1 and gives "0.0".
        out.append(size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        // 0.00001 has exponent -5, so n is -4 and four zeros precede the 1.
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits.front();
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        // Going through int drops the padding of to_chars: "1e-07" becomes "1e-7".
        out += std::to_string(std::abs(exponent));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
