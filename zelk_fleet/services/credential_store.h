#pragma once
// The operating system's protected credential store (Secret Service, Credential Manager,
// Keychain), one text per key. Errors are thrown, never ignored here.

#include "net/errors.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class CredentialStoreError : public ZelkError {
public:
    // Mirrors QKeychain::Error without exposing its header to every user of the store.
    enum Code {
        NoError = 0,
        EntryNotFound,
        CouldNotDeleteEntry,
        AccessDeniedByUser,
        AccessDenied,
        NoBackendAvailable,
        NotImplemented,
        OtherError
    };

    CredentialStoreError(Code code, QString message)
        : m_code(code)
        , m_message(std::move(message)) {}
    Code code() const { return m_code; }
    // A failure of the platform's store itself (cannot be opened, locked, refused).
    bool isPlatformError() const { return m_code != NoError && m_code != EntryNotFound; }
    QString toString() const override { return QStringLiteral("CredentialStoreError: ") + m_message; }

private:
    Code m_code;
    QString m_message;
};

class CredentialStore {
public:
    static QString defaultService() { return QStringLiteral("zelk_fleet"); }

    explicit CredentialStore(QString service = defaultService())
        : m_service(std::move(service)) {}
    QString service() const { return m_service; }

    // The text under key, or none when there is no entry.
    QCoro::Task<std::optional<QString>> read(QString key) const;
    QCoro::Task<> write(QString key, QString value) const;
    // Removing an entry that does not exist succeeds.
    QCoro::Task<> remove(QString key) const;

private:
    QString m_service;
};
