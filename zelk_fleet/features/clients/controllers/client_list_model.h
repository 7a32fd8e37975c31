#pragma once
// The rows of the clients list: one card per shown client, with what the card draws.
//
// Roles: customerId, name, contactLine (e-mail and phone number, the non-empty ones, joined by
// " • "; empty when neither), locationCount and signatoryCount (from the counts given with the
// records), frictionCount / frictionToolTip and comfortCount / comfortToolTip (the client's
// completion issues, counted and joined by ", ", in the catalogue in effect), selected, and the
// badges' short texts frictionLabel / comfortLabel (clientBadgeLabels; empty for a badge not
// shown).
//
// The counts per customer ID are handed over with the records, once per load; a row never
// searches the locations or signatories itself.

#include "core/models/record_list_model.h"
#include "features/clients/models/client.h"

#include <QHash>
#include <QString>
#include <QtQmlIntegration>

#include <optional>
#include <vector>

class ClientListModel : public RecordListModel<Client> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The clients list controller provides it")

public:
    // The roles, in the order of the role table.
    enum Roles {
        CustomerIdRole = firstRole,
        NameRole,
        ContactLineRole,
        LocationCountRole,
        SignatoryCountRole,
        FrictionCountRole,
        FrictionToolTipRole,
        ComfortCountRole,
        ComfortToolTipRole,
        SelectedRole,
        FrictionLabelRole,
        ComfortLabelRole,
    };

    explicit ClientListModel(QObject *parent = nullptr);

    // New records, the rows to show of them and the counts per customer ID: one model reset.
    void setClients(std::vector<Client> clients, std::vector<int> shown, QHash<QString, int> locationCounts,
                    QHash<QString, int> signatoryCounts);

    int locationCountFor(const QString &customerId) const { return m_locationCounts.value(customerId); }
    int signatoryCountFor(const QString &customerId) const { return m_signatoryCounts.value(customerId); }

    // The customer ID whose card is drawn selected; none for no selection. Only the rows that
    // change are signalled.
    void setSelectedCustomerId(const std::optional<QString> &customerId);

    // The e-mail and phone number that are present and not empty, in this order, joined by " • ".
    static QString contactLine(const Client &client);

private:
    void signalRows(const QString &customerId, const QList<int> &roles);
    void signalAllRows(const QList<int> &roles);

    QHash<QString, int> m_locationCounts;
    QHash<QString, int> m_signatoryCounts;
    std::optional<QString> m_selected;
};
