/*
 * Switches the entry list to another client, dropping the previous client's entries on the way.
 */
#include "features/clients/controllers/client_entries_controller.h"

ClientEntriesController::ClientEntriesController(ApiService *api, QObject *parent)
    : NamedEntriesController(api, Rules{.renameRefusesDuplicates = false, .loadFailureAsMessage = true},
                             parent) {}

void ClientEntriesController::setCustomerId(const QString &customerId) {
    if (customerId == m_customerId)
        return;
    // The signal comes last, so its handlers find the new id with the old entries cleared.
    m_customerId = customerId;
    clearEntries();
    Q_EMIT customerIdChanged();
}
