#pragma once
// Which failures are connection failures, and what the user is told about a failure.
//
// A connection error is a failure where no exchange with the server took place at all: the
// HTTP client's socket or protocol errors, or any error whose text form names such a failure.
// Refused answers of the server (ApiException) never are. Two kinds of connection error are
// told apart: noNetwork (the device itself has no route, no name resolution) and
// serverUnavailable (everything else).
//
// In QML (module ZelkFleet) a failure travels as an errorInfo value (ErrorInfo), and the
// FailureMessages singleton turns it into the failure snackbar's text. The panel itself is the
// QML component ConnectionErrorWidget; LoadStateView applies the load-failure rule.

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <exception>

class AppLocalizations;

enum class ConnectionErrorType { noNetwork, serverUnavailable };

// "ConnectionErrorType." followed by the value's name.
QString connectionErrorTypeText(ConnectionErrorType type);

// The classification, as static functions.
class ConnectionErrorWidget {
public:
    ConnectionErrorWidget() = delete;

    // None is not; a TransportError of kind Socket or HttpProtocol is; an ApiException never
    // is; any other error is when its text form names a connection failure.
    static bool isConnectionError(const std::exception_ptr &error);
    // Whether a text form names a connection failure (case-sensitive).
    static bool isConnectionError(const QString &text);

    // noNetwork when the text form (in any case) names a missing route or a failed name
    // resolution, otherwise serverUnavailable. Meaningful only for a connection error; it does
    // not check that it is one.
    static ConnectionErrorType detectErrorType(const std::exception_ptr &error);
    static ConnectionErrorType detectErrorType(const QString &text);
};

// A failure as the user interface sees it: its text form and its classification. A
// default-constructed value means "no failure" (isNull, empty text).
class ErrorInfo {
    Q_GADGET
    QML_VALUE_TYPE(errorInfo)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(bool isConnectionError READ isConnectionError CONSTANT)
    Q_PROPERTY(bool noNetwork READ noNetwork CONSTANT)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)

public:
    ErrorInfo() = default;

    // The null value for no error; otherwise the error's text form and classification.
    static ErrorInfo from(const std::exception_ptr &error);

    QString text() const { return m_text; }
    bool isConnectionError() const { return m_connectionError; }
    // The type a connection error is shown with.
    ConnectionErrorType type() const { return m_type; }
    bool noNetwork() const { return m_type == ConnectionErrorType::noNetwork; }
    bool isNull() const { return m_null; }

    bool operator==(const ErrorInfo &) const = default;

private:
    QString m_text;
    bool m_connectionError = false;
    ConnectionErrorType m_type = ConnectionErrorType::serverUnavailable;
    bool m_null = true;
};

// The failure snackbar's text: the fixed connection-failure sentence for a connection error,
// otherwise "Error: " and the error's text form, from the catalogue in effect.
class FailureMessages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit FailureMessages(QObject *parent = nullptr)
        : QObject(parent) {}

    Q_INVOKABLE QString snackbarText(const ErrorInfo &error) const;
    static QString snackbarText(const ErrorInfo &error, const AppLocalizations &l10n);
};
