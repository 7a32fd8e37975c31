#pragma once
// The generic site locations screen (screen index 5 and the "/site-locations" page): the site
// locations that belong to no client and are not in the recycle bin, sorted by their lower-cased
// names, with their addition, renaming and deletion (NamedEntriesController).
//
// The list comes from the enumerations export; a client's location or a deleted one is never
// listed and never counts as a duplicate. A renaming to another listed location's name (letter
// case ignored) is refused with "This location already exists"; to its own name in another
// letter case it is sent. A failed load shows the screen's error view.

#include "core/state/named_entries_controller.h"

#include <QtQmlIntegration>

class SiteLocationsController : public NamedEntriesController {
    Q_OBJECT
    QML_ELEMENT
    // How many locations are listed (the count pill).
    Q_PROPERTY(int locationCount READ locationCount NOTIFY locationCountChanged)

public:
    // Takes ApiService from the service registry.
    explicit SiteLocationsController(QObject *parent = nullptr);
    explicit SiteLocationsController(ApiService *api, QObject *parent = nullptr);

    int locationCount() const { return entries()->totalCount(); }

Q_SIGNALS:
    void locationCountChanged();

protected:
    QCoro::Task<std::vector<NamedEntry>> fetchList() const override;
    QCoro::Task<> createNamed(QString name, QString idempotencyKey) const override;
    QCoro::Task<> renameNamed(QString slug, QString name) const override;
    QCoro::Task<> deleteNamed(QString slug) const override;
    QString duplicateText() const override;
    QString addedText() const override;
    QString deletedText() const override;
    QString deletionQuestion(const QString &name) const override;
};
