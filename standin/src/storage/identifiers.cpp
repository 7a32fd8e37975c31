/*
 * Turns names into identifiers and makes random secrets. customerIdFromName() drops accented
 * letters where slugify() folds them, so "Café de la Gare" gives caf-de-la-gare from the first and
 * cafe-de-la-gare from the second. Both return an empty string when no usable character is left.
 */
#include "storage/identifiers.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zelk::standin {

QString customerIdFromName(const QString &name) {
    QString id = name.trimmed().toLower();
    id.replace(u' ', u'-');
    static const QRegularExpression notAllowed(u"[^a-z0-9\\-]"_s);
    id.remove(notAllowed);
    // One pass only shortens a run: "---" becomes "--", and the next pass makes it "-".
    while (id.contains(u"--"_s))
        id.replace(u"--"_s, u"-"_s);
    static const QRegularExpression edges(u"^-+|-+$"_s);
    id.remove(edges);
    return id;
}

namespace {

// Latin letters that have no decomposition into a base letter and accents.
QStringView spelledOut(QChar c) {
    switch (c.unicode()) {
    case u'œ':
        return u"oe";
    case u'æ':
        return u"ae";
    case u'ß':
        return u"ss";
    case u'ø':
        return u"o";
    case u'ł':
        return u"l";
    case u'đ':
        return u"d";
    default:
        return {};
    }
}

} // namespace

QString slugify(const QString &text) {
    // Decomposition splits é into e and a combining mark, which the loop skips without ending the
    // word.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toLower();
    QString slug;
    // A hyphen is held back until another letter or digit follows, so none lands at either end:
    // "L'Œuf !" gives l-oeuf.
    bool pendingHyphen = false;
    auto append = [&](QStringView letters) {
        if (pendingHyphen && !slug.isEmpty())
            slug.append(u'-');
        pendingHyphen = false;
        slug.append(letters);
    };
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            append(QStringView(&c, 1));
        else if (const QStringView letters = spelledOut(c); !letters.isEmpty())
            append(letters);
        else
            pendingHyphen = true;
    }
    return slug;
}

QString firstFree(const QString &text, const std::function<bool(const QString &)> &taken,
                  const QString &separator) {
    if (!taken(text))
        return text;
    // With dupont and dupont-2 taken, the result is dupont-3. The loop ends only once taken()
    // returns false.
    for (int n = 2;; ++n) {
        const QString candidate = text + separator + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

QByteArray randomToken(int bytes) {
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    // Four characters carry three bytes, so 32 bytes give 43 characters without padding.
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QString randomPairingCode() {
    static const QString alphabet = u"ABCDEFGHJKMNPQRSTUVWXYZ23456789"_s;
    QString code;
    // bounded() excludes its upper limit, so the index stays within the 31 characters.
    for (int i = 0; i < 6; ++i)
        code.append(alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size()))));
    return code;
}

// The same secret gives the same 64 characters each time, so a hash can be compared with a stored
// one.
QString sha256Hex(const QByteArray &secret) {
    return QString::fromLatin1(QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex());
}

} // namespace zelk::standin
