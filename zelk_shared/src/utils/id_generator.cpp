/*
 * Builds and takes apart serials by plain text operations, without validating the input.
 * generateMachineUid writes the "uid:" prefix that isTemporarySerial later looks for, so the two
 * must stay in step.
 */
#include "utils/id_generator.h"

#include <QStringList>

#include <cstring>

using namespace Qt::StringLiterals;

QString slugifyForUid(const QString &typeId) {
    QString slug = typeId.toLower();
    slug.replace(u' ', u'-');
    slug.remove(u'.');
    return slug;
}

QString generateMachineUid(const std::optional<QString> &siteLocation, const QString &typeSlug) {
    QString clientPart = u"generic"_s;
    QString locationPart = u"default"_s;
    if (siteLocation && !siteLocation->isEmpty()) {
        const QStringList pieces = siteLocation->split(u':');
        if (pieces.size() >= 3) {
            clientPart = pieces[1];
            locationPart = pieces.mid(2).join(u'-');
        } else if (pieces.size() == 2) {
            locationPart = pieces[1];
        } else {
            locationPart = *siteLocation;
            const qsizetype at = locationPart.indexOf(u"site-");
            if (at >= 0)
                locationPart.remove(at, 5);
        }
    }
    return u"uid:"_s + typeSlug + u':' + clientPart + u':' + locationPart;
}

// A temporary serial contains ":" too, so rule it out with isTemporarySerial first:
// "uid:mt-default:generic:hall" would lose its location here and give "uid:mt-default:generic".
QString baseSerial(const QString &serial) {
    const qsizetype last = serial.lastIndexOf(u':');
    return last < 0 ? serial : serial.left(last);
}

bool isTemporarySerial(const QString &serial) {
    // Asked of every machine of a fleet at each count: one comparison of the four characters.
    static constexpr char16_t prefix[] = u"uid:";
    // The size test must come first, since memcmp reads four UTF-16 units whatever the length.
    // Case matters: "UID:x" does not match.
    return serial.size() >= 4 && std::memcmp(serial.utf16(), prefix, 4 * sizeof(char16_t)) == 0;
}
