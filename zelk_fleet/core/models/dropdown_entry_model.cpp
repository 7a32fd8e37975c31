/*
 * Serves a list view from one vector of entries, which setEntries() replaces whole inside a model
 * reset. data() answers a view role by role, while get() packs one row into a map; both read the
 * same vector. Replaced entries, and those left at destruction, are moved into releaseOnWorker().
 */
#include "core/models/dropdown_entry_model.h"

#include "core/state/worker.h"

using namespace Qt::StringLiterals;

DropdownEntryModel::DropdownEntryModel(QObject *parent)
    : QAbstractListModel(parent) {}

int DropdownEntryModel::rowCount(const QModelIndex &parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant DropdownEntryModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return QVariant();
    const DropdownEntry &entry = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return entry.text;
    case ValueRole:
        return entry.value;
    case EnabledRole:
        return entry.enabled;
    case StruckRole:
        return entry.struck;
    case IconSourceRole:
        return entry.iconSource;
    case IconColorRole:
        // An empty QVariant reaches QML as undefined, so a delegate can tell an unset colour from
        // a real one.
        return entry.iconColor.isValid() ? QVariant(entry.iconColor) : QVariant();
    case TextColorRole:
        return entry.textColor.isValid() ? QVariant(entry.textColor) : QVariant();
    case BoldRole:
        return entry.bold;
    case PixelSizeRole:
        return entry.pixelSize > 0 ? QVariant(entry.pixelSize) : QVariant();
    // Passed on even when negative, whereas get() leaves such a count out.
    case CountRole:
        return entry.count;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> DropdownEntryModel::roleNames() const {
    // get() spells the same names as its keys, so a rename has to be made in both.
    return {{TextRole, "text"},
            {ValueRole, "value"},
            {EnabledRole, "enabled"},
            {StruckRole, "struck"},
            {IconSourceRole, "iconSource"},
            {IconColorRole, "iconColor"},
            {TextColorRole, "textColor"},
            {BoldRole, "bold"},
            {PixelSizeRole, "pixelSize"},
            {CountRole, "count"}};
}

DropdownEntryModel::~DropdownEntryModel() {
    releaseOnWorker(std::move(m_entries));
}

void DropdownEntryModel::setEntries(std::vector<DropdownEntry> entries) {
    if (entries == m_entries)
        return;
    // Read before the exchange, because count() is the size of m_entries.
    const int oldCount = count();
    beginResetModel();
    std::vector<DropdownEntry> previous = std::exchange(m_entries, std::move(entries));
    endResetModel();
    releaseOnWorker(std::move(previous));
    // Three entries replaced by three different ones reset the model without this signal.
    if (count() != oldCount)
        Q_EMIT countChanged();
}

QVariantMap DropdownEntryModel::get(int row) const {
    if (row < 0 || row >= count())
        return {};
    const DropdownEntry &entry = m_entries[size_t(row)];
    QVariantMap map{{u"text"_s, entry.text}, {u"value"_s, entry.value}};
    // From here on only values that differ from the defaults are added: a plain entry yields just
    // text and value, so a missing "enabled" means true.
    if (!entry.enabled)
        map.insert(u"enabled"_s, false);
    if (entry.struck)
        map.insert(u"struck"_s, true);
    if (!entry.iconSource.isEmpty())
        map.insert(u"iconSource"_s, entry.iconSource);
    if (entry.iconColor.isValid())
        map.insert(u"iconColor"_s, entry.iconColor);
    if (entry.textColor.isValid())
        map.insert(u"textColor"_s, entry.textColor);
    if (entry.bold)
        map.insert(u"bold"_s, true);
    if (entry.pixelSize > 0)
        map.insert(u"pixelSize"_s, entry.pixelSize);
    // Zero is a real count and is kept; the default -1 is not.
    if (entry.count >= 0)
        map.insert(u"count"_s, entry.count);
    return map;
}
