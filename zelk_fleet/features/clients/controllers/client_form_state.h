#pragma once
// The client form's state where the form's host owns it: the six texts as typed, the two
// duplicate values, whether saving is allowed and whether a save runs, and the save itself.
//
// STAND-IN: the clients list builds against this interface while the client form's own class
// of the same name is written beside it; this file gives way to that one. It holds exactly
// what the clients list relies on:
//   - fillFrom(client): the six texts from the client (the texts of an absent member empty,
//     latitude and longitude in their shortest form that reads back as the same number, an
//     integral value with ".0"); the filled client becomes the client being edited for the
//     duplicate check. A client without customer ID (fillFrom(Client{})) edits nothing.
//   - startNew(): the six texts emptied, nothing edited, only the save-blocking duplicate
//     cleared (the displayed one stays under the empty name).
//   - clear(): the six texts emptied, nothing edited, both duplicate values cleared.
//   - hasUnsavedInput(): the texts differ from those of the last fillFrom, startNew or clear.
//   - every change of the name runs the duplicate check against the existing clients.
//   - save(api, editing): nothing and std::nullopt unless saving is allowed; otherwise the
//     create or the update, whose failure (a refused answer, a latitude that is no number) is
//     raised to the caller; on success the message to show.

#include "features/clients/models/client.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

class ClientFormState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The form's host owns it")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY textsChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY textsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY textsChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY textsChanged)
    Q_PROPERTY(QString latitude READ latitude WRITE setLatitude NOTIFY textsChanged)
    Q_PROPERTY(QString longitude READ longitude WRITE setLongitude NOTIFY textsChanged)
    // The name of the existing client whose ID the name would take: saving is impossible.
    Q_PROPERTY(QString blockingDuplicate READ blockingDuplicate NOTIFY duplicatesChanged)
    // The name shown in the duplicate message under the name field; empty for none.
    Q_PROPERTY(QString displayedDuplicate READ displayedDuplicate NOTIFY duplicatesChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    Q_PROPERTY(bool saving READ isSaving NOTIFY savingChanged)
    Q_PROPERTY(bool hasUnsavedInput READ hasUnsavedInput NOTIFY textsChanged)

public:
    explicit ClientFormState(QObject *parent = nullptr);

    QString name() const { return m_name; }
    QString email() const { return m_email; }
    QString phone() const { return m_phone; }
    QString address() const { return m_address; }
    QString latitude() const { return m_latitude; }
    QString longitude() const { return m_longitude; }
    void setName(const QString &text);
    void setEmail(const QString &text);
    void setPhone(const QString &text);
    void setAddress(const QString &text);
    void setLatitude(const QString &text);
    void setLongitude(const QString &text);

    QString blockingDuplicate() const { return m_blockingDuplicate.value_or(QString()); }
    QString displayedDuplicate() const { return m_displayedDuplicate.value_or(QString()); }
    bool hasBlockingDuplicate() const { return m_blockingDuplicate.has_value(); }
    bool canSave() const;
    bool isSaving() const { return m_saving; }
    bool hasUnsavedInput() const;

    void setExistingClients(std::vector<Client> clients);
    void fillFrom(const Client &client);
    Q_INVOKABLE void startNew();
    Q_INVOKABLE void clear();
    Q_INVOKABLE void clearBlockingDuplicate();

    QCoro::Task<std::optional<QString>> save(ApiService *api, std::optional<Client> editing);

Q_SIGNALS:
    void textsChanged();
    void duplicatesChanged();
    void canSaveChanged();
    void savingChanged();

private:
    void setText(QString &field, const QString &text);
    void takeReference();
    void checkForDuplicates();
    void setDuplicates(std::optional<QString> blocking, std::optional<QString> displayed);
    void setSaving(bool saving);

    QString m_name, m_email, m_phone, m_address, m_latitude, m_longitude;
    std::optional<QString> m_blockingDuplicate;
    std::optional<QString> m_displayedDuplicate;
    std::vector<Client> m_existing;
    QStringList m_reference; // the texts of the last fill, start or clear
    QString m_editedCustomerId;
    bool m_saving = false;
    bool m_lastCanSave = false;
};
