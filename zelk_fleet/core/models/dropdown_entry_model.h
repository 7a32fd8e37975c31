#pragma once
// The entries of an AppDropdown (ZelkShared) as a list model, for lists a controller builds:
// long ones (every client) and ones rebuilt at every keystroke (the facets). Each entry has the
// members AppDropdown reads (text, value, enabled, struck, iconSource, iconColor, textColor,
// bold, pixelSize, count); get(row) hands one entry to the dropdown as an object.
//
//     DropdownEntryModel *types = new DropdownEntryModel(this);
//     types->setEntries({{.text = catalogue.noneEntry(), .value = QString()},
//                        {.text = u"Grinder"_s, .value = u"MT-9"_s, .struck = true}});

#include <QAbstractListModel>
#include <QColor>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <vector>

struct DropdownEntry {
    QString text;
    QVariant value;
    bool enabled = true;
    bool struck = false;
    QUrl iconSource;
    QColor iconColor; // invalid: the text colour
    QColor textColor; // invalid: the dropdown's own
    bool bold = false;
    int pixelSize = 0; // 0: the dropdown's own
    int count = -1;    // negative: no count pill

    friend bool operator==(const DropdownEntry &, const DropdownEntry &) = default;
};

class DropdownEntryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A controller provides the entries")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        TextRole = Qt::UserRole,
        ValueRole,
        EnabledRole,
        StruckRole,
        IconSourceRole,
        IconColorRole,
        TextColorRole,
        BoldRole,
        PixelSizeRole,
        CountRole,
    };

    explicit DropdownEntryModel(QObject *parent = nullptr);
    ~DropdownEntryModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const std::vector<DropdownEntry> &entries() const { return m_entries; }
    // New entries: one model reset, none when they are the same as now.
    void setEntries(std::vector<DropdownEntry> entries);

    // The entry in row as an object with the members above (absent ones left out); an empty
    // object outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    std::vector<DropdownEntry> m_entries;
};
