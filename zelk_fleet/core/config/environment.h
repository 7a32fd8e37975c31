#pragma once
// The packaged environment file, read as environment files usually are: KEY=value lines, blank
// lines and # comments ignored, a leading "export" tolerated, a quoted value taken between its
// quotes (a comment may follow), an unquoted one up to a comment after whitespace. A key with
// an empty value counts as unset.

#include "net/errors.h"

#include <QHash>
#include <QString>

#include <optional>

class EnvironmentError : public ZelkError {
public:
    explicit EnvironmentError(QString message)
        : m_message(std::move(message)) {}
    QString toString() const override { return m_message; }

private:
    QString m_message;
};

class Environment {
public:
    static constexpr auto ledgerApiUrlKey = "ZELK_LEDGER_API_URL";
    static constexpr auto activationBaseUrlKey = "ZRV_BASE_URL";
    // Used only for keys missing from a file that exists and is not empty.
    static QString defaultLedgerApiUrl() { return QStringLiteral("http://127.0.0.1:8081/api"); }
    static QString defaultActivationBaseUrl() { return QStringLiteral("http://127.0.0.1:7001"); }

    static Environment parse(const QByteArray &text);
    // Throws EnvironmentError when the file is missing or empty.
    static Environment load(const QString &path);

    std::optional<QString> value(const QString &key) const;
    QString value(const QString &key, const QString &fallback) const { return value(key).value_or(fallback); }

    QString ledgerApiUrl() const {
        return value(QString::fromLatin1(ledgerApiUrlKey), defaultLedgerApiUrl());
    }
    QString activationBaseUrl() const {
        return value(QString::fromLatin1(activationBaseUrlKey), defaultActivationBaseUrl());
    }

    // The environment loaded at start, which the services read.
    static const Environment &current();
    static void setCurrent(Environment environment);

private:
    QHash<QString, QString> m_values;
};
