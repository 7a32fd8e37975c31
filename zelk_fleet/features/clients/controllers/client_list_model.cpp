/*
 * Supplies the rows of the clients list through a table of roles, each reading one value from a
 * client, from the counts per customer ID or from the selection. New data arrives as a whole
 * through setClients and resets the model. Selection and language changes only signal the roles
 * they affect, so the rows stay in place. The selection is held by customer ID, not by row, and
 * therefore survives a reset.
 */
#include "features/clients/controllers/client_list_model.h"

#include "features/clients/widgets/client_completion_rules.h"
#include "l10n/localization.h"

using namespace Qt::StringLiterals;

namespace {

// Looked up on each call instead of being stored, so texts read after a language change come from
// the catalogue then in effect.
const AppLocalizations &catalogue() {
    return *Localization::instance()->app();
}

} // namespace

// The table's order must match the Roles enum: "selected" is the tenth entry, as SelectedRole is
// firstRole + 9. A role added in one place only would shift the ones after it. The lambdas capture
// this before the model's own members are constructed, so they must not run until construction is
// done.
ClientListModel::ClientListModel(QObject *parent)
    : RecordListModel(
          {
              Role::of("customerId", &Client::customerId),
              Role::of("name", &Client::name),
              Role::of("contactLine", &ClientListModel::contactLine),
              Role::of("locationCount",
                       [this](const Client &client) { return locationCountFor(client.customerId); }),
              Role::of("signatoryCount",
                       [this](const Client &client) { return signatoryCountFor(client.customerId); }),
              Role::of("frictionCount",
                       [](const Client &client) { return int(getClientFrictionIssues(client).size()); }),
              Role::of("frictionToolTip",
                       [](const Client &client) -> QString {
                           return getClientFrictionIssues(client).join(u", "_s);
                       }),
              Role::of("comfortCount",
                       [](const Client &client) {
                           return int(getClientComfortIssues(client, catalogue()).size());
                       }),
              Role::of("comfortToolTip",
                       [](const Client &client) -> QString {
                           return getClientComfortIssues(client, catalogue()).join(u", "_s);
                       }),
              Role::of(
                  "selected",
                  [this](const Client &client) { return m_selected && *m_selected == client.customerId; }),
              Role::of("frictionLabel",
                       [](const Client &client) { return clientBadgeLabels(client, catalogue()).friction; }),
              Role::of("comfortLabel",
                       [](const Client &client) { return clientBadgeLabels(client, catalogue()).comfort; }),
          },
          parent) {
    // The issue texts follow the language.
    connect(Localization::instance(), &Localization::changed, this, [this] {
        signalAllRows({FrictionToolTipRole, ComfortToolTipRole, FrictionLabelRole, ComfortLabelRole});
    });
}

// The entries of shown are indices into clients, so the two belong together. A customer ID missing
// from a count hash reads as 0.
void ClientListModel::setClients(std::vector<Client> clients, std::vector<int> shown,
                                 QHash<QString, int> locationCounts, QHash<QString, int> signatoryCounts) {
    // The counts are in place before the reset, so the new rows read them.
    m_locationCounts = std::move(locationCounts);
    m_signatoryCounts = std::move(signatoryCounts);
    setRecords(std::move(clients), std::move(shown));
}

void ClientListModel::setSelectedCustomerId(const std::optional<QString> &customerId) {
    if (customerId == m_selected)
        return;
    const std::optional<QString> previous = m_selected;
    // Assigned before signalling, because a view may read the role again during dataChanged. Going
    // from A to B signals A's rows and then B's; an ID that is not shown is remembered without a
    // signal.
    m_selected = customerId;
    if (previous)
        signalRows(*previous, {SelectedRole});
    if (m_selected)
        signalRows(*m_selected, {SelectedRole});
}

QString ClientListModel::contactLine(const Client &client) {
    QStringList parts;
    if (client.email && !client.email->isEmpty())
        parts.append(*client.email);
    if (client.phoneNumber && !client.phoneNumber->isEmpty())
        parts.append(*client.phoneNumber);
    return parts.join(u" • "_s);
}

void ClientListModel::signalRows(const QString &customerId, const QList<int> &roles) {
    const std::vector<Client> &all = records();
    const std::vector<int> &rows = shown();
    // Rows and records are numbered differently: with shown {4, 1}, the client at record 1 sits in
    // row 1 and record 4 in row 0. The signal needs the row.
    for (size_t row = 0; row < rows.size(); ++row) {
        if (all[size_t(rows[row])].customerId == customerId) {
            const QModelIndex at = index(int(row));
            Q_EMIT dataChanged(at, at, roles);
        }
    }
}

void ClientListModel::signalAllRows(const QList<int> &roles) {
    // An empty list has no first or last row; index(count() - 1) would ask for row -1.
    if (count() > 0)
        Q_EMIT dataChanged(index(0), index(count() - 1), roles);
}
