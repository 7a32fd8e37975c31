/*
 * Builds what a bin card shows from an item and the device list, so that its texts and blocking
 * devices are worked out once and then merely read. BinCard::of drives the work: it filters the
 * devices, writes one line for each that is left, joins the lines and collects the cascaded names.
 * The current time comes in as an argument, so one load can use the same moment for its cards.
 */
#include "features/bin/controllers/bin_rules.h"

#include "net/iso_date_time.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BinRules {

std::vector<SyncStatusDevice> blockingDevices(const BinItem &item, const std::vector<SyncStatusDevice> &devices) {
    std::vector<SyncStatusDevice> blocking;
    if (item.allDevicesSynced)
        return blocking;
    const std::optional<QDateTime> deleted = readIsoDateTime(item.deletedAt);
    if (!deleted)
        return blocking;
    for (const SyncStatusDevice &device : devices) {
        const std::optional<QDateTime> synced = readIsoDateTime(device.lastSyncedAt);
        // Both sides compare as instants. A sync at exactly the deletion time does not block.
        if (!synced || *synced < *deleted)
            blocking.push_back(device);
    }
    return blocking;
}

QString blockingDeviceLine(const SyncStatusDevice &device, const QDateTime &now) {
    const QString who = device.name.isEmpty() ? device.employeeId : device.name;
    const std::optional<QDateTime> synced = readIsoDateTime(device.lastSyncedAt);
    if (!synced)
        return who;
    // Whole days, the fraction dropped (towards zero).
    const qint64 days = synced->msecsTo(now) / (24 * 3600 * 1000LL);
    // A last sync 47 hours ago shows as 1, one 23 hours ago as 0.
    return who + u" : "_s + QString::number(days);
}

QString formatDeletedAt(const QString &text) {
    const std::optional<QDateTime> time = readIsoDateTime(text);
    if (!time)
        return text;
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(time->toLocalTime(), u"MMM d, yyyy HH:mm"_s);
}

std::vector<int> orderByName(const std::vector<BinItem> &items) {
    std::vector<QString> keys;
    keys.reserve(items.size());
    for (const BinItem &item : items)
        keys.push_back(item.name.toLower());
    // Positions are sorted, not items, so keys keeps matching items by index: the names "beta",
    // "Alpha" give 1, 0.
    std::vector<int> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
    return order;
}

} // namespace BinRules

BinCard BinCard::of(BinItem item, const std::vector<SyncStatusDevice> &devices, const QDateTime &now) {
    BinCard card;
    card.deletedAtText = BinRules::formatDeletedAt(item.deletedAt);
    card.blocking = BinRules::blockingDevices(item, devices);
    QStringList lines;
    for (const SyncStatusDevice &device : card.blocking)
        lines.append(BinRules::blockingDeviceLine(device, now));
    card.blockingText = lines.join(u'\n');
    card.activeMachines = item.activeMachineSerials();
    card.locations = item.cascadedNames(BinCascadedItem::siteLocationType);
    card.signatories = item.cascadedNames(BinCascadedItem::signatoryType);
    // A machine without a name is listed by its id, while locations and signatories keep an empty
    // name as it is.
    for (const BinCascadedItem &cascaded : item.cascadedItems) {
        if (cascaded.type == BinCascadedItem::machineType)
            card.cascadedMachines.append(cascaded.name.isEmpty() ? cascaded.id : cascaded.name);
    }
    // Moved last, because the lines above still read item.
    card.item = std::move(item);
    return card;
}
