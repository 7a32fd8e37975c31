#pragma once
// The Signatories tab of the client detail panel: the people who may sign visit reports for
// the client. The behaviour is ClientEntriesController's.

#include "features/clients/controllers/client_entries_controller.h"

class ClientSignatoriesController : public ClientEntriesController {
    Q_OBJECT
    QML_ELEMENT
public:
    // Takes ApiService from the service registry.
    explicit ClientSignatoriesController(QObject *parent = nullptr);
    explicit ClientSignatoriesController(ApiService *api, QObject *parent = nullptr);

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
