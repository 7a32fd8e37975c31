#pragma once
// The Locations tab of the client detail panel: the client's own site locations (generic
// site locations never appear). The behaviour is ClientEntriesController's.

#include "features/clients/controllers/client_entries_controller.h"

class ClientLocationsController : public ClientEntriesController {
    Q_OBJECT
    QML_ELEMENT
public:
    // Takes ApiService from the service registry.
    explicit ClientLocationsController(QObject *parent = nullptr);
    explicit ClientLocationsController(ApiService *api, QObject *parent = nullptr);

protected:
    QCoro::Task<std::vector<ClientEntry>> fetchEntries(ApiService *api, QString customerId) const override;
    QCoro::Task<> createEntry(ApiService *api, QString customerId, QString name,
                              QString idempotencyKey) const override;
    QCoro::Task<> renameEntry(ApiService *api, QString slug, QString name) const override;
    QCoro::Task<> deleteEntry(ApiService *api, QString slug) const override;
    QString duplicateText() const override;
    QString addedText() const override;
    QString deletedText() const override;
    QString deletionQuestion(const QString &name) const override;
};
