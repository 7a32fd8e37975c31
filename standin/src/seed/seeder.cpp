/*
 * Fills a database with invented data for a coffee-machine operator: company, machine types,
 * places, clients, machines, technicians and visits, including deleted rows and deliberate gaps.
 * seedDatabase writes only the company row for SeedMode::None and otherwise lets a Seeder do the
 * whole run inside one db.write call. The steps of the run build on each other through lists of
 * IDs, names and serials kept in the Seeder, so their order matters. Random choices come from one
 * generator with a fixed seed, while times are counted back from the moment the Seeder is created.
 * seedSizes, seededClients and emailDomainLabel are kept outside the class and give their results
 * without a database.
 */
#include "seed/seeder.h"

#include "resources/machines.h"
#include "resources/visits.h"
#include "seed/seed_names.h"
#include "standin.h"
#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// Null variants that still carry a type, bound where a column should hold SQL NULL.
const QVariant NullText = QVariant(QMetaType(QMetaType::QString));
const QVariant NullNumber = QVariant(QMetaType(QMetaType::Double));

// Tests isNull, not isEmpty: a default-constructed or cleared QString becomes NULL, while an empty
// string that is not null is stored as text.
QVariant textOrNull(const QString &text) {
    return text.isNull() ? NullText : QVariant(text);
}

// Binds by position, so the values must come in the order of the placeholders in the prepared
// statement, one for each.
void execWith(QSqlQuery &query, const QVariantList &values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    Database::exec(query);
}

// Draws a cup on a round badge and returns the PNG as Base64 text, ready for a text column. Shapes
// painted later cover earlier ones.
QString companyLogo() {
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it is destroyed, and has finished painting,
        // before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x3B, 0x1F, 0x1C));
        painter.drawEllipse(QRectF(4, 4, 120, 120));
        painter.setBrush(QColor(0xF5, 0xE6, 0xD3));
        QPainterPath cup;
        cup.addRoundedRect(QRectF(34, 48, 48, 42), 8, 8);
        painter.drawPath(cup);
        painter.drawEllipse(QRectF(74, 56, 22, 22));
        painter.setBrush(QColor(0x3B, 0x1F, 0x1C));
        // A dark circle inside the light one leaves a ring, which forms the handle of the cup.
        painter.drawEllipse(QRectF(80, 62, 10, 10));
        painter.setBrush(QColor(0xF5, 0xE6, 0xD3));
        painter.drawRoundedRect(QRectF(28, 92, 60, 6), 3, 3);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

// Does one complete seeding run. The prepared statements are reused for the many rows of clients,
// places, signatories and machines; the short tables go through m_db.run. The lists at the end of
// the class carry what one step created to the steps after it, and the sets keep client IDs and
// serials unique across the run.
class Seeder {
public:
    Seeder(Database &db, SeedMode mode)
        : m_db(db)
        , m_sizes(seedSizes(mode))
        , m_identities(seededClients(mode))
        , m_now(Clock::now())
        , m_insertClient(
              db.prepare(u"INSERT INTO clients(customer_id, name, email, address, phone_number, latitude, "
                         u"longitude, deleted_at, deleted_by) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"_s))
        , m_insertLocation(
              db.prepare(u"INSERT INTO site_locations(slug, name, customer_id, deleted_at, deleted_by) "
                         u"VALUES(?, ?, ?, ?, ?)"_s))
        , m_insertSignatory(db.prepare(
              u"INSERT INTO signatories(slug, customer_id, name, deleted_at, deleted_by) VALUES(?, ?, ?, ?, ?)"_s))
        , m_insertMachine(db.prepare(
              u"INSERT INTO machines(serial_number, customer_id, machine_type_id, "
              u"site_location, pending_serial, pending_since, serial_aliases, "
              u"alias_expires_at, deleted_at, deleted_by) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)) {}

    // Types and generic places come first because the machines of deleted clients already draw
    // from them. seedMachines needs the active clients and the owners that seedDeletedClients
    // leaves without their machines. Visits come last, as they copy names and serials from
    // everything before.
    void run() {
        seedCompany(m_db, true);
        seedMachineTypes();
        seedGenericLocations();
        seedClients();
        seedDeletedClients();
        seedMachines();
        seedTechnicians();
        seedVisits();
    }

    // Static so that it can run without a Seeder, whose constructor prepares statements and builds
    // the client names. OR IGNORE leaves an existing company row as it is instead of failing on
    // the conflict.
    static void seedCompany(Database &db, bool withLogo) {
        db.run(u"INSERT OR IGNORE INTO company(id, company_id, name, email, logo) VALUES(1, ?, ?, ?, ?)"_s,
               {u"zelk-ops"_s, u"Caféo Services SAS"_s, u"contact@cafeo-services.fr"_s,
                withLogo ? QVariant(companyLogo()) : NullText});
    }

private:
    struct ClientSeed {
        QString id;
        QString name;
        seednames::City city;
        QStringList locations; // active client-specific slugs
        // Names of the signatories that are not deleted; a visit copies one of them as text.
        QStringList signatories;
    };
    // What a visit needs to know about a machine. A null field means the machine has no such value
    // and is stored as NULL.
    struct MachineSeed {
        QString serial;
        QString customerId;
        QString typeId;
        QString location;
    };

    // Gives 0 to bound - 1. Every random choice passes through here in call order, so adding or
    // removing one draw changes the data generated after it.
    int pick(int bound) { return int(m_rng.bounded(bound)); }
    // The list must not be empty, since there would be no element to return.
    template <typename T> const T &pickFrom(const QList<T> &list) { return list.at(pick(int(list.size()))); }
    // Takes fractions of a day: 1.0 / 16 means 90 minutes ago. Counting from m_now rather than the
    // clock keeps all ages in a run relative to the same instant.
    QString daysAgo(double days) { return isoUtc(m_now.addMSecs(-qint64(days * 86400000.0))); }
    // A deletion time between minDays and maxDays ago.
    QString deletionTime(int minDays, int maxDays) {
        // Adds whole hours, then up to 3599 seconds. For 6 to 9 days the largest addition is 71
        // hours and 3599 seconds, one second short of three days, so maxDays is never reached.
        // maxDays must be greater than minDays.
        return daysAgo(minDays + pick((maxDays - minDays) * 24) / 24.0 + pick(3600) / 86400.0);
    }

    // m_typeIds receives the active types only, so a random pick never returns the deleted one.
    // The deleted type is still entered in the name and prefix tables, because some machines are
    // given it on purpose and their serials and visits look it up there.
    void seedMachineTypes() {
        for (const auto &kind : seednames::machineKinds()) {
            const QString id = u"mt-"_s + slugify(kind.name);
            m_db.run(u"INSERT INTO machine_types(machine_type_id, name) VALUES(?, ?)"_s, {id, kind.name});
            m_typeIds.append(id);
            m_typeNames.insert(id, kind.name);
            m_typePrefixes.insert(id, kind.serialPrefix);
        }
        // A type in the bin that machines still use.
        m_deletedTypeId = u"mt-distributeur-de-soda"_s;
        m_db.run(u"INSERT INTO machine_types(machine_type_id, name, deleted_at) VALUES(?, ?, ?)"_s,
                 {m_deletedTypeId, u"Distributeur de soda"_s, deletionTime(6, 9)});
        m_typeNames.insert(m_deletedTypeId, u"Distributeur de soda"_s);
        m_typePrefixes.insert(m_deletedTypeId, u"SOD"_s);
    }

    // A null customerId makes the place a generic one. The name is remembered for deleted places
    // too, since visits to machines standing there copy it, and seedClients uses the same table to
    // see whether a slug is taken.
    void insertLocation(const QString &slug, const QString &name, const QString &customerId,
                        const QString &deletedAt = {}, const QString &deletedBy = {}) {
        execWith(m_insertLocation,
                 {slug, name, textOrNull(customerId), textOrNull(deletedAt), textOrNull(deletedBy)});
        m_locationNames.insert(slug, name);
    }

    void seedGenericLocations() {
        for (const QString &name : seednames::genericLocations()) {
            const QString slug = u"site:"_s + slugify(name);
            insertLocation(slug, name, {});
            m_genericLocations.append(slug);
        }
        // Generic locations in the bin; machines still stand at the first one.
        insertLocation(u"site:ancien-local"_s, u"Ancien local"_s, {}, deletionTime(3, 6));
        insertLocation(u"site:entrepot"_s, u"Entrepôt"_s, {}, deletionTime(15, 25));
        // Only this place is handed to machines; the other deleted one stays unused by them.
        m_deletedLocations = {u"site:ancien-local"_s};
    }

    // index counts through m_identities, where the active clients come first and the deleted ones
    // follow. The client is returned without places or signatories and is not yet written.
    ClientSeed newClient(int index) {
        ClientSeed client;
        client.name = m_identities[index].name;
        client.city = m_identities[index].city;
        client.id = uniqueClientId(client.name);
        return client;
    }

    // Records the ID it hands out, so active and deleted clients can never share one. A name that
    // yields an empty ID falls back to "client".
    QString uniqueClientId(const QString &name) {
        const QString base = customerIdFromName(name);
        const QString id = firstFree(base.isEmpty() ? u"client"_s : base,
                                     [this](const QString &c) { return m_clientIds.contains(c); });
        m_clientIds.insert(id);
        return id;
    }

    QString personName() {
        return pickFrom(seednames::firstNames()) + u" "_s + pickFrom(seednames::surnames());
    }

    // A coordinate near a city's: within 0.05 degrees, in steps of 0.00005.
    // Built from a whole number of steps so that the stored double is the
    // one its five-decimal text reads as.
    double near(double cityCoordinate) {
        // pick gives -1000 to 999 after the subtraction, and each step is five units of 0.00001.
        // For 45.7640 the base is 4576400, so results run from 45.71400 to 45.81395. Rounding
        // first removes the error of the multiplication.
        const qint64 steps = qRound64(cityCoordinate * 100000) + (pick(2000) - 1000) * 5;
        return double(steps) / 100000;
    }

    // The index decides which fields are missing, so the gaps fall on the same clients in each
    // run. All random values are drawn before any is blanked, which means that changing a gap rule
    // does not shift the draws that follow.
    void insertClient(const ClientSeed &client, int index, const QString &deletedAt) {
        const seednames::City &city = client.city;
        QVariant latitude = near(city.latitude);
        QVariant longitude = near(city.longitude);
        // The first digit is 1 to 5 and each group 10 to 99, so the number has ten digits without
        // any padding.
        QVariant phone = u"0%1 %2 %3 %4 %5"_s.arg(pick(5) + 1)
                             .arg(pick(90) + 10)
                             .arg(pick(90) + 10)
                             .arg(pick(90) + 10)
                             .arg(pick(90) + 10);
        // The explicit QString matters where + yields a string builder: the variant must receive a
        // finished string.
        QVariant email = QString(u"contact@"_s + emailDomainLabel(client.name) + u".fr"_s);
        QVariant address = QString(QString::number(pick(120) + 1) + u" "_s + pickFrom(seednames::streets()) +
                                   u"\n"_s + city.postcode + u" "_s + city.name);
        // Gaps the data-quality badges point at.
        if (index % 8 == 3) {
            latitude = NullNumber;
            longitude = NullNumber;
        }
        // Index 6 loses only its longitude and keeps a latitude, unlike index 3, which loses both.
        if (index % 13 == 6)
            longitude = NullNumber;
        if (index % 9 == 4)
            phone = NullText;
        if (index % 11 == 2)
            email = NullText;
        if (index % 17 == 8)
            email = u""_s;
        if (index % 19 == 10)
            address = NullText;
        execWith(m_insertClient, {client.id, client.name, email, address, phone, latitude, longitude,
                                  textOrNull(deletedAt), NullText});
    }

    // Writes each active client with its places and signatories. The client joins m_clients only
    // once its lists are complete, because machines and visits read them from there.
    void seedClients() {
        const QStringList &placeNames = seednames::clientLocations();
        for (int i = 0; i < m_sizes.clients; ++i) {
            ClientSeed client = newClient(i);
            insertClient(client, i, {});

            const int locationCount = 1 + pick(3);
            for (int l = 0; l < locationCount; ++l) {
                // Neighbouring clients start at different names, and one client's places lie three
                // apart. Client 8 can get entries 8, 1 and 4.
                const QString name = placeNames[(i + l * 3) % placeNames.size()];
                const QString slug = u"site:"_s + client.id + u":"_s + slugify(name);
                // Guards against two names with the same slug, or a shorter list in which the
                // steps wrap onto each other.
                if (m_locationNames.contains(slug))
                    continue;
                insertLocation(slug, name, client.id);
                client.locations.append(slug);
            }
            // Clients 4, 14, 24 and so on also get a deleted place. It is left out of
            // client.locations, so no machine is put there.
            if (i % 10 == 4) {
                insertLocation(u"site:"_s + client.id + u":ancienne-reserve"_s, u"Ancienne réserve"_s,
                               client.id, deletionTime(1, 30));
            }
            const int signatoryCount = 1 + pick(3);
            QSet<QString> slugs;
            // Clients 5, 14, 23 and so on get one more round, whose signatory is stored as
            // deleted.
            for (int s = 0; s < signatoryCount + (i % 9 == 5 ? 1 : 0); ++s) {
                const QString name = personName();
                const QString slug = u"sig:"_s + client.id + u":"_s + slugify(name);
                // Two random people may share a slug. The repeat is skipped rather than drawn
                // again, so a client can end up with fewer signatories than intended, but the
                // first is never skipped and is always active.
                if (slugs.contains(slug))
                    continue;
                slugs.insert(slug);
                const bool deleted = s == signatoryCount;
                execWith(m_insertSignatory, {slug, client.id, name,
                                             deleted ? QVariant(deletionTime(1, 30)) : NullText, NullText});
                if (!deleted)
                    client.signatories.append(name);
            }
            m_clients.append(client);
        }
    }

    // Draws six-digit numbers until one is free and reserves the result. A machine without a type
    // gets the prefix GEN. The loop relies on free numbers being left among the 900000 of each
    // prefix.
    QString realSerial(const QString &typeId) {
        const QString prefix = m_typePrefixes.value(typeId, u"GEN"_s);
        QString serial;
        do {
            serial = u"ZK-"_s + prefix + u"-"_s + QString::number(100000 + pick(900000));
        } while (m_serials.contains(serial));
        m_serials.insert(serial);
        return serial;
    }

    // Only writes the row. The caller reserves the serial and adds the machine to m_machines if it
    // should receive visits.
    void insertMachine(const MachineSeed &m, const QVariant &deletedAt = NullText,
                       const QVariant &deletedBy = NullText, const QVariant &pendingSerial = NullText,
                       const QVariant &pendingSince = NullText, const QVariant &aliases = NullText,
                       const QVariant &aliasExpiry = NullText) {
        // The parameters start with the deletion fields, but the statement expects them last, so
        // the order here differs from the signature on purpose.
        execWith(m_insertMachine,
                 {m.serial, textOrNull(m.customerId), textOrNull(m.typeId), textOrNull(m.location),
                  pendingSerial, pendingSince, aliases, aliasExpiry, deletedAt, deletedBy});
    }

    // These clients are not added to m_clients, so later steps give them no visits. Three flavours
    // alternate: 0 takes two places, two signatories and three machines with it; 1 takes one
    // signatory only; 2 takes one place, one signatory and two machines.
    void seedDeletedClients() {
        for (int j = 0; j < m_sizes.deletedClients; ++j) {
            ClientSeed client = newClient(m_sizes.clients + j);
            const int flavour = j % 3;
            const QString deletedAt = flavour == 0   ? deletionTime(18, 25)
                                      : flavour == 1 ? deletionTime(4, 6)
                                                     : deletionTime(1, 3);
            insertClient(client, m_sizes.clients + j, deletedAt);
            // Stored as deleted_by on the dependent rows, which also share the client's deletion
            // time. Together these mark them as deleted along with the client and not one by one.
            const QString owner = u"client:"_s + client.id;
            const int cascaded = flavour == 1 ? 0 : (flavour == 0 ? 2 : 1);
            for (int l = 0; l < cascaded; ++l) {
                const QString name = seednames::clientLocations()[l];
                insertLocation(u"site:"_s + client.id + u":"_s + slugify(name), name, client.id, deletedAt,
                               owner);
            }
            for (int s = 0; s < std::max(1, cascaded); ++s) {
                const QString name = personName();
                // The number at the end keeps the slugs apart even if both random names are the
                // same.
                execWith(m_insertSignatory, {QString(u"sig:"_s + client.id + u":"_s + slugify(name) + u"-"_s +
                                                     QString::number(s + 1)),
                                             client.id, name, deletedAt, owner});
            }
            for (int m = 0; m < cascaded + 1 && flavour != 1; ++m) {
                const QString typeId = pickFrom(m_typeIds);
                insertMachine({realSerial(typeId), client.id, typeId, pickFrom(m_genericLocations)},
                              deletedAt, owner);
            }
            if (flavour == 1)
                m_orphanOwners.append(client.id);
        }
    }

    // Writes the active machines, then those of binned clients, then deleted ones. Remainders of i
    // choose the oddities, so they recur at fixed positions, and one machine can have several.
    // m_clients must not be empty.
    void seedMachines() {
        const int n = m_sizes.machines;
        QString lastRealSerial;
        int temporaryCount = 0;
        for (int i = 0; i < n; ++i) {
            const ClientSeed &client = m_clients[pick(int(m_clients.size()))];
            MachineSeed m;
            m.customerId = client.id;
            m.typeId = pickFrom(m_typeIds);
            // A client with places of its own has seven machines in ten there; the rest stand at
            // generic places.
            m.location = (!client.locations.isEmpty() && pick(10) < 7) ? pickFrom(client.locations)
                                                                       : pickFrom(m_genericLocations);
            // Gaps and oddities the data-quality badges count.
            if (i % 97 == 11)
                m.customerId.clear();
            // The first matching rule wins: a machine without a type is not given the deleted type
            // as well. clear() makes the string null, so the column becomes NULL. The location
            // rules below work the same way.
            if (i % 31 == 3)
                m.typeId.clear();
            else if (i % 61 == 9)
                m.typeId = m_deletedTypeId;
            if (i % 37 == 13)
                m.location.clear();
            else if (i % 59 == 17)
                m.location = DefaultLocation;
            else if (i % 71 == 21)
                m.location = pickFrom(m_deletedLocations);

            QVariant pendingSerial = NullText, pendingSince = NullText, aliases = NullText,
                     aliasExpiry = NullText;
            // Machines 5, 28, 51 and so on have only a temporary serial, built from place and
            // type. firstFree separates repeats, which are likely because many machines share both
            // parts.
            if (i % 23 == 5) {
                const QString typePart = m.typeId.isEmpty() ? u"mt-default"_s : typePartForSerial(m.typeId);
                m.serial = firstFree(
                    temporarySerial(m.location, typePart),
                    [this](const QString &c) { return m_serials.contains(c); }, u":"_s);
                m_serials.insert(m.serial);
                // The first, fourth, seventh and so on of these also wait for a real serial.
                // realSerial reserves it, so no other machine can be given it meanwhile.
                if (temporaryCount++ % 3 == 0) {
                    pendingSerial = realSerial(m.typeId);
                    pendingSince = daysAgo(1 + pick(20));
                }
            } else if (i % 50 == 7 && !lastRealSerial.isEmpty()) {
                // The same serial reported twice: the server marks the second one.
                m.serial = firstFree(
                    lastRealSerial, [this](const QString &c) { return m_serials.contains(c); }, u":"_s);
                // lastRealSerial is left alone here, so a later duplicate refers to a serial made
                // by realSerial. Machine 7 repeats the serial of machine 6.
                m_serials.insert(m.serial);
            } else {
                m.serial = realSerial(m.typeId);
                lastRealSerial = m.serial;
                // The alias is a reserved serial of its own, stored as a JSON array with one entry
                // and valid for 60 more days.
                if (i % 101 == 50) {
                    aliases = QString::fromUtf8(
                        QJsonDocument(QJsonArray{realSerial(m.typeId)}).toJson(QJsonDocument::Compact));
                    aliasExpiry = isoUtc(m_now.addDays(60));
                }
            }
            // 57 also leaves remainder 7 when divided by 50, so m already carries the serial of
            // machine 56 with a suffix. It is written here, the suffix is cut at the colon, and
            // the next free variant goes to the row after the block. These rows come on top of n.
            if (i % 150 == 57) {
                // A third machine under the same serial.
                insertMachine(m, NullText, NullText, pendingSerial, pendingSince, aliases, aliasExpiry);
                m_machines.append(m);
                m.serial = firstFree(
                    m.serial.section(u':', 0, 0), [this](const QString &c) { return m_serials.contains(c); },
                    u":"_s);
                m_serials.insert(m.serial);
                // The pending serial and alias belong to the row just written and must not be
                // repeated on the extra one.
                pendingSerial = pendingSince = aliases = aliasExpiry = NullText;
            }
            insertMachine(m, NullText, NullText, pendingSerial, pendingSince, aliases, aliasExpiry);
            m_machines.append(m);
        }
        // Machines still standing for a client that is in the bin.
        const int orphans = std::max(5, n / 60);
        for (int k = 0; k < orphans && !m_orphanOwners.isEmpty(); ++k) {
            const QString typeId = pickFrom(m_typeIds);
            MachineSeed m{realSerial(typeId), m_orphanOwners[k % m_orphanOwners.size()], typeId,
                          pickFrom(m_genericLocations)};
            insertMachine(m);
        }
        // Machines deleted one by one.
        for (int k = 0; k < m_sizes.binMachines; ++k) {
            const ClientSeed &client = m_clients[pick(int(m_clients.size()))];
            const QString typeId = pickFrom(m_typeIds);
            // Even ones were deleted 1 to 10 days ago and odd ones 14 to 28. deleted_by stays
            // NULL, in contrast to machines deleted along with their client.
            insertMachine({realSerial(typeId), client.id, typeId, pickFrom(m_genericLocations)},
                          deletionTime(k % 2 == 0 ? 1 : 14, k % 2 == 0 ? 10 : 28));
        }
    }

    // m_technicians and m_technicianIds run in parallel. The rows below use entries 0, 1 and 3, so
    // the list needs at least four names.
    void seedTechnicians() {
        static const QStringList names = {u"Lucas Martin"_s, u"Sophie Bernard"_s, u"Thomas Petit"_s,
                                          u"Camille Roux"_s, u"Julien Moreau"_s,  u"Léa Fournier"_s};
        for (const QString &name : names) {
            const QString id = u"tech-"_s + slugify(name);
            m_db.run(u"INSERT INTO technicians(technician_id, name) VALUES(?, ?)"_s, {id, name});
            m_technicians.append(name);
            m_technicianIds.append(id);
        }
        // The last setting belongs to an ID that this method does not insert as a technician,
        // which gives a setting without its employee.
        m_db.run(
            u"INSERT INTO report_settings(employee_id, send_report_to_client) VALUES(?, 1), (?, 0), (?, 1), "
            u"(?, 1)"_s,
            {m_technicianIds[0], m_technicianIds[1], m_technicianIds[3], u"tech-ancien-technicien"_s});
        // One device up to date, one that has not synchronised for twelve days.
        m_db.run(
            u"INSERT INTO devices(device_id, employee_id, device_name, last_synced_at) VALUES(?, ?, ?, ?), "
            u"(?, ?, ?, ?)"_s,
            {u"dev-1"_s, m_technicianIds[0], u"Galaxy Tab A8"_s, daysAgo(1.0 / 16), u"dev-2"_s,
             m_technicianIds[1], u"iPad 9"_s, daysAgo(12)});
    }

    // A day of the past year for a visit, as a number of days before today.
    // Few technicians work on Sundays: a Sunday is kept one time in eight.
    int historyDaysBack(QDate today) {
        int days;
        do {
            // Gives 1 to 364, so never today. The extra draw happens only on a Sunday, so the
            // number of draws, and with it the visits that follow, depends on the current date.
            days = 1 + pick(364);
        } while (today.addDays(-days).dayOfWeek() == Qt::Sunday && pick(8) != 0);
        return days;
    }

    // Builds visits in submissions: one client, one time, one report and one to three machines.
    // All are collected first, then sorted and numbered, and only then written.
    void seedVisits() {
        QHash<QString, QList<int>> machinesByClient;
        for (int i = 0; i < m_machines.size(); ++i) {
            if (!m_machines[i].customerId.isEmpty())
                machinesByClient[m_machines[i].customerId].append(i);
        }
        // Pointers into m_clients, which must not change while they are in use. Only clients with
        // a machine are listed, so each submission adds at least one visit and the loop below
        // ends.
        QList<const ClientSeed *> visited;
        for (const ClientSeed &client : m_clients) {
            if (machinesByClient.contains(client.id))
                visited.append(&client);
        }
        if (visited.isEmpty())
            return;

        const QDateTime localNow = m_now.toLocalTime();
        QList<VisitRecord> visits;
        int submission = 0;
        while (visits.size() < m_sizes.visits) {
            const ClientSeed &client = *visited[pick(int(visited.size()))];
            QDateTime when;
            if (submission < 3) {
                // Earlier today, even shortly after midnight: an hour apart, or closer when the
                // day is younger than three hours.
                const qint64 sinceMidnight = localNow.time().msecsSinceStartOfDay() / 1000;
                // At 10:00 the three lie one, two and three hours back. At 00:20 a quarter of the
                // 1200 seconds is used instead, giving 00:15, 00:10 and 00:05, so none falls on
                // the day before. The quarter is the smaller value until 04:00.
                when = localNow.addSecs(-std::min<qint64>(3600 * (submission + 1),
                                                          sinceMidnight * (submission + 1) / 4));
            } else if (submission < 8) {
                // Submissions 3 to 7 lie one to five days back, so each of the last five days has
                // at least one, Sundays included.
                when = localNow.addDays(-(submission - 2));
            } else {
                when = localNow.addDays(-historyDaysBack(localNow.date()));
            }
            // Sets a working hour between 08:00 and 17:55 in steps of five minutes. Today's
            // submissions keep their computed time, as a drawn hour might still lie ahead.
            if (submission >= 3)
                when.setTime(QTime(8 + pick(10), pick(12) * 5));
            const QString visitDate = when.toString(u"yyyy-MM-ddTHH:mm:ss"_s);
            const QString technician = pickFrom(m_technicians);
            const QString signatory =
                (client.signatories.isEmpty() || pick(10) == 0) ? QString() : pickFrom(client.signatories);
            // One submission in twenty has no report path and another gets an empty text. The rest
            // get a path made of time and client ID, shared by all visits of the submission.
            const int roll = pick(20);
            const QString reportPath = roll == 0   ? QString()
                                       : roll == 1 ? u""_s
                                                   : u"reports/"_s + when.toString(u"yyyy/MM"_s) +
                                                         u"/RPT-"_s + when.toString(u"yyyyMMdd-HHmm"_s) +
                                                         u"-"_s + client.id + u".pdf"_s;
            // A copy, from which takeAt removes each machine it picks, so a submission never lists
            // the same machine twice.
            QList<int> candidates = machinesByClient.value(client.id);
            // Six in ten submissions cover one machine and the others two or three, but no more
            // than the client has.
            const int count = std::min<int>(int(candidates.size()), pick(10) < 6 ? 1 : 2 + pick(2));
            for (int k = 0; k < count && visits.size() < m_sizes.visits; ++k) {
                const int index = candidates.takeAt(pick(int(candidates.size())));
                const MachineSeed &machine = m_machines[index];
                VisitRecord v;
                v.visitDate = visitDate;
                v.customerId = client.id;
                v.customerName = client.name;
                v.machineSerialNumber = machine.serial;
                v.machineTypeId = machine.typeId;
                // The names are copied into the visit as text. A missing type, or a place absent
                // from the table, gives a null name.
                v.machineTypeName = m_typeNames.value(machine.typeId);
                v.siteLocation = machine.location;
                v.siteLocationName = m_locationNames.value(machine.location);
                // Now and then a colleague serviced one machine of the submission.
                v.technicianName = (k > 0 && submission % 10 == 4) ? pickFrom(m_technicians) : technician;
                v.interventionType = pickFrom(seednames::interventionTypes());
                v.remarks = pick(3) == 0 ? pickFrom(seednames::remarks()) : QString();
                v.customerSignatory = signatory;
                v.reportPath = reportPath;
                v.receivedAt = isoUtc(when.addSecs(600 + pick(7200)));
                visits.append(v);
            }
            ++submission;
        }
        // The dates are fixed-width text, so comparing them as text orders them by time. Stability
        // keeps the machines of a submission in the order they were drawn.
        std::stable_sort(visits.begin(), visits.end(), [](const VisitRecord &a, const VisitRecord &b) {
            return a.visitDate < b.visitDate;
        });
        VisitWriter writer(m_db);
        for (int i = 0; i < visits.size(); ++i) {
            // Numbered after sorting, so IDs rise with the visit date: the oldest visit is
            // VIS-000001.
            visits[i].id = u"VIS-%1"_s.arg(i + 1, 6, 10, QLatin1Char('0'));
            writer.insert(visits[i]);
        }
    }

    // The Seeder inserts no place with this slug, so visits to machines standing there carry no
    // place name.
    inline static const QString DefaultLocation = u"site:default"_s;

    Database &m_db;
    SeedSizes m_sizes;
    QList<seednames::ClientIdentity> m_identities;
    QDateTime m_now;
    // The fixed seed makes each run draw the same sequence.
    QRandomGenerator m_rng{20250314};
    QSqlQuery m_insertClient;
    QSqlQuery m_insertLocation;
    QSqlQuery m_insertSignatory;
    QSqlQuery m_insertMachine;

    QStringList m_typeIds;
    QHash<QString, QString> m_typeNames;
    QHash<QString, QString> m_typePrefixes;
    QString m_deletedTypeId;
    QStringList m_genericLocations;
    QStringList m_deletedLocations;
    QHash<QString, QString> m_locationNames;
    QSet<QString> m_clientIds;
    QList<ClientSeed> m_clients;
    // IDs of deleted clients that seedMachines gives active machines to.
    QStringList m_orphanOwners;
    // Every serial handed out so far, including pending ones, aliases and those of deleted
    // machines.
    QSet<QString> m_serials;
    // Machines that may receive visits; those of deleted clients and deleted machines are left
    // out.
    QList<MachineSeed> m_machines;
    QStringList m_technicians;
    QStringList m_technicianIds;
};

} // namespace

// The values are positional and must follow the member order of SeedSizes. None leaves the switch
// and gets zeros.
SeedSizes seedSizes(SeedMode mode) {
    switch (mode) {
    case SeedMode::None:
        break;
    case SeedMode::Demo:
        return {40, 3, 300, 6, 2000};
    case SeedMode::Large:
        return {5000, 30, 100000, 60, 20000};
    }
    return {0, 0, 0, 0, 0};
}

// The Seeder takes its names from here, so other callers see the same names without a database.
// Active clients come first, then the deleted ones. Only the demo uses curated names.
QList<seednames::ClientIdentity> seededClients(SeedMode mode) {
    const SeedSizes sizes = seedSizes(mode);
    QList<seednames::ClientIdentity> clients;
    clients.reserve(sizes.clients + sizes.deletedClients);
    for (int i = 0; i < sizes.clients + sizes.deletedClients; ++i)
        clients.append(seednames::clientIdentity(i, mode == SeedMode::Demo));
    return clients;
}

QString emailDomainLabel(const QString &name) {
    // A DNS label holds at most 63 characters.
    QString label = slugify(name).left(63);
    // A DNS label may not end in a hyphen, and cutting at 63 characters can leave one at the end.
    // A slug with a hyphen in position 63 therefore shrinks to 62 characters.
    while (label.endsWith(u'-'))
        label.chop(1);
    return label.isEmpty() ? u"client"_s : label;
}

// The Seeder is created inside the callback, so its statements are prepared and all its rows
// written within the same db.write call.
void seedDatabase(Database &db, SeedMode mode) {
    db.write([&] {
        if (mode == SeedMode::None)
            Seeder::seedCompany(db, false);
        else
            Seeder(db, mode).run();
    });
}

} // namespace zelk::standin
