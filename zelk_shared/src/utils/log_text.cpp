/*
 * Replaces control characters and Unicode line separators with visible escapes. A first scan looks
 * for one; text without any is returned unchanged, otherwise the clean prefix is copied whole and
 * the rest is rebuilt character by character.
 */
#include "utils/log_text.h"

using namespace Qt::StringLiterals;

namespace {

bool needsEscape(char16_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

// The width is a minimum, padded with zeros and never cut: 0x7 gives "07", while 0x2028 with width
// 2 keeps all four digits.
QString hex(char16_t c, int width) {
    return QString::number(uint(c), 16).toUpper().rightJustified(width, u'0');
}

} // namespace

QString escapedForLog(QStringView text) {
    qsizetype first = 0;
    while (first < text.size() && !needsEscape(text[first].unicode()))
        ++first;
    if (first == text.size())
        return text.toString();

    QString escaped;
    escaped.reserve(text.size() + 16);
    escaped.append(text.left(first));
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!needsEscape(c)) {
            escaped.append(QChar(c));
            continue;
        }
        switch (c) {
        case u'\n':
            escaped.append(u"\\n"_s);
            break;
        case u'\r':
            escaped.append(u"\\r"_s);
            break;
        case u'\t':
            escaped.append(u"\\t"_s);
            break;
        default:
            if (c <= 0x7f)
                escaped.append(u"\\x"_s + hex(c, 2));
            else
                escaped.append(u"\\u{"_s + hex(c, 2) + u'}');
            break;
        }
    }
    return escaped;
}
