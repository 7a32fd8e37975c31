/*
 * Cuts an overlong text one unit short of the limit, leaving room for the ellipsis.
 */
#include "display_text.h"

QString boundedDisplayText(const QString &text, qsizetype maxLength) {
    if (text.size() <= maxLength)
        return text;
    qsizetype cut = qMax<qsizetype>(0, maxLength - 1);
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + u'…';
}
