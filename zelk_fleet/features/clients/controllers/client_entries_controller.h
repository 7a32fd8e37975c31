#pragma once
// What the detail panel's Locations and Signatories tabs share: the named entries of one client
// (its own site locations, or its signatories), with the behaviour of NamedEntriesController.
// ClientLocationsController and ClientSignatoriesController only say which endpoints and texts
// they use.
//
// Without a client (customerId empty) nothing is listed, loaded or added. Renaming makes no
// duplicate check. The tab has no error view: a failed load is told by the failure snackbar.

#include "core/state/named_entries_controller.h"

#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <vector>

using ClientEntry = NamedEntry;

class ClientEntriesController : public NamedEntriesController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use ClientLocationsController or ClientSignatoriesController")
    // The client whose entries are listed; empty lists nothing and loads nothing.
    Q_PROPERTY(QString customerId READ customerId WRITE setCustomerId NOTIFY customerIdChanged)

public:
    QString customerId() const { return m_customerId; }
    void setCustomerId(const QString &customerId);

Q_SIGNALS:
    void customerIdChanged();

protected:
    ClientEntriesController(ApiService *api, QObject *parent);

    // The client's side of the server, as tasks that never touch the controller.
    virtual QCoro::Task<std::vector<ClientEntry>> fetchEntries(ApiService *api, QString customerId) const = 0;
    virtual QCoro::Task<> createEntry(ApiService *api, QString customerId, QString name,
                                      QString idempotencyKey) const = 0;
    virtual QCoro::Task<> renameEntry(ApiService *api, QString slug, QString name) const = 0;
    virtual QCoro::Task<> deleteEntry(ApiService *api, QString slug) const = 0;

private:
    bool isReady() const override { return !m_customerId.isEmpty(); }
    QCoro::Task<std::vector<NamedEntry>> fetchList() const override {
        return fetchEntries(api(), m_customerId);
    }
    QCoro::Task<> createNamed(QString name, QString idempotencyKey) const override {
        return createEntry(api(), m_customerId, std::move(name), std::move(idempotencyKey));
    }
    QCoro::Task<> renameNamed(QString slug, QString name) const override {
        return renameEntry(api(), std::move(slug), std::move(name));
    }
    QCoro::Task<> deleteNamed(QString slug) const override { return deleteEntry(api(), std::move(slug)); }

    QString m_customerId;
};
