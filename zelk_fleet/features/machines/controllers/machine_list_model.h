#pragma once
// The rows of the machines list: one card per shown machine, with what the card draws.
//
// Roles: serialNumber; title (the type name and " – " when the type name is present and not
// empty, then the serial number); subtitle (the client name when the machine has a customer
// ID, and the location name, leaving out empty texts and "-", joined by " • "); the badge
// entries criticalEntries, frictionEntries, comfortEntries (lists of texts in the catalogue in
// effect, as MachineCompletionBadges takes them); selected (the panel's machine, or one of the
// machines picked for a change of several); the badges' short texts criticalLabel,
// frictionLabel, comfortLabel (machineBadgeLabels; empty for a badge not shown).
//
// What a row reads beyond its machine (client names, location names, the badge context) is
// handed over with the records, once per load; a row never searches the lists itself, and its
// badge entries are built only when the row is drawn.

#include "core/models/record_list_model.h"
#include "features/machines/models/machine.h"
#include "features/machines/widgets/machine_completion_rules.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QtQmlIntegration>

#include <memory>
#include <optional>
#include <vector>

class MachineListModel : public RecordListModel<Machine> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The machines list controller provides it")

public:
    enum Roles {
        SerialNumberRole = firstRole,
        TitleRole,
        SubtitleRole,
        CriticalEntriesRole,
        FrictionEntriesRole,
        ComfortEntriesRole,
        SelectedRole,
        CriticalLabelRole,
        FrictionLabelRole,
        ComfortLabelRole,
    };

    // What the rows of one load read besides their machine.
    struct Lookups {
        QHash<QString, QString> clientNames;   // customer ID to the first client's name
        QHash<QString, QString> locationNames; // slug to the first site location's name
        std::shared_ptr<const MachineBadgeContext> badges;
    };

    explicit MachineListModel(QObject *parent = nullptr);
    ~MachineListModel() override;

    // New records, the rows to show of them and what the rows read: one model reset.
    void setMachines(std::vector<Machine> machines, std::vector<int> shown, Lookups lookups);

    // The serial number whose card is drawn selected; none for no selection. Only the rows
    // that change are signalled.
    void setSelectedSerial(const std::optional<QString> &serial);
    // The serial numbers picked for a change of several machines, drawn selected too.
    void setPickedSerials(const QSet<QString> &serials);

    const Lookups &lookups() const { return m_lookups; }

    // "Type – serial", or the serial alone without type name.
    static QString titleOf(const Machine &machine);
    // The client name (with a customer ID) and the location name, without empty texts and
    // "-", joined by " • ".
    QString subtitleOf(const Machine &machine) const;
    // The name of the first client with that customer ID; the customer ID itself when none.
    QString clientName(const QString &customerId) const;
    // "-" without slug; the name of the first site location with that slug; else the slug.
    QString siteLocationName(const std::optional<QString> &slug) const;

private:
    MachineBadgeEntries entriesOf(const Machine &machine) const;
    MachineBadgeLabels labelsOf(const Machine &machine) const;
    void signalRows(const QString &serial, const QList<int> &roles);
    void signalAllRows(const QList<int> &roles);

    Lookups m_lookups;
    std::optional<QString> m_selected;
    QSet<QString> m_picked;
};
