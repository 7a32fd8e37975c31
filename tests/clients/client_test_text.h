/*
 * Turns a record into one line of text in two steps: the field() helpers write each member as
 * name=value, and describe() joins them between the type's name and braces. The toString()
 * overloads pass that line to Qt Test for failed comparisons, and the tests compare it directly in
 * their data tables. Members are listed by hand, so one added to a record stays invisible here
 * until describe() names it.
 */
#pragma once
// How the clients' tests describe records: one line with every field and whether it is
// present, used by failed comparisons and by data tables that compare text.

#include "features/clients/models/client.h"
#include "features/clients/models/signatory.h"
#include "features/clients/models/site_location.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace client_test_text {

inline QString field(const char *name, const std::optional<QString> &value) {
    const QString shown = value ? QString(u'"' + *value + u'"') : QStringLiteral("<none>");
    return QLatin1String(name) + u'=' + shown;
}
inline QString field(const char *name, const QString &value) {
    return field(name, std::optional<QString>(value));
}
inline QString field(const char *name, const std::optional<double> &value) {
    // Seventeen significant digits are enough to tell any two different doubles apart, so unequal
    // coordinates never print alike.
    const QString shown = value ? QString::number(*value, 'g', 17) : QStringLiteral("<none>");
    return QLatin1String(name) + u'=' + shown;
}

} // namespace client_test_text

inline QString describe(const Client &c) {
    using namespace client_test_text;
    const QStringList fields{field("customerId", c.customerId),
                             field("name", c.name),
                             field("email", c.email),
                             field("address", c.address),
                             field("phoneNumber", c.phoneNumber),
                             field("latitude", c.latitude),
                             field("longitude", c.longitude),
                             field("deletedAt", c.deletedAt)};
    return QStringLiteral("Client{") + fields.join(u", ") + u'}';
}

inline QString describe(const Signatory &s) {
    using namespace client_test_text;
    const QStringList fields{field("slug", s.slug), field("customerId", s.customerId), field("name", s.name),
                             field("deletedAt", s.deletedAt)};
    return QStringLiteral("Signatory{") + fields.join(u", ") + u'}';
}

inline QString describe(const SiteLocation &l) {
    using namespace client_test_text;
    const QStringList fields{field("slug", l.slug), field("name", l.name), field("customerId", l.customerId),
                             field("deletedAt", l.deletedAt)};
    return QStringLiteral("SiteLocation{") + fields.join(u", ") + u'}';
}

// Declared in the records' own namespace, where QCOMPARE finds it by argument type. The returned
// buffer is allocated by QTest::toString() and freed by its receiver.
inline char *toString(const Client &c) {
    return QTest::toString(describe(c));
}
inline char *toString(const Signatory &s) {
    return QTest::toString(describe(s));
}
inline char *toString(const SiteLocation &l) {
    return QTest::toString(describe(l));
}

Q_DECLARE_METATYPE(Client)
Q_DECLARE_METATYPE(Signatory)
Q_DECLARE_METATYPE(SiteLocation)
