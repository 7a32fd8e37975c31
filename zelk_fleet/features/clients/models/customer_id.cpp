#include "features/clients/models/customer_id.h"

QString generateCustomerId(const QString &name) {
    // Trimming first changes nothing in the result (outer spaces become outer hyphens, other
    // white space is dropped), but it is what the forms compare, so it is done here once.
    const QString lower = name.trimmed().toLower();
    QString id;
    id.reserve(lower.size());
    for (const QChar character : lower) {
        char16_t unit = character.unicode();
        if (unit == u' ')
            unit = u'-';
        const bool kept = (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9') || unit == u'-';
        if (!kept)
            continue;
        // Hyphens brought together by dropped characters collapse as well.
        if (unit == u'-' && id.endsWith(u'-'))
            continue;
        id.append(QChar(unit));
    }
    qsizetype begin = 0;
    qsizetype end = id.size();
    while (begin < end && id.at(begin) == u'-')
        ++begin;
    while (end > begin && id.at(end - 1) == u'-')
        --end;
    return id.mid(begin, end - begin);
}
