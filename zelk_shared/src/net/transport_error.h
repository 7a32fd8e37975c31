#pragma once
// The HTTP client's own error: no usable answer came back (refused, unreachable, name not
// found, connection dropped before or during the answer). Its text form names the failure
// in the words the connection-error classification reads.

#include "net/errors.h"

#include <QNetworkReply>
#include <QUrl>

class TransportError : public ZelkError {
public:
    enum class Kind {
        Socket,       // the platform's networking layer: refused, unreachable, lookup failed
        HttpProtocol, // the HTTP exchange broke: closed early, malformed answer
        Tls,          // the TLS handshake failed
        Other,        // anything else the client reports
    };

    TransportError(Kind kind, QNetworkReply::NetworkError code, QString message)
        : m_kind(kind), m_code(code), m_message(std::move(message))
    {
    }

    // Classifies what Qt reported for a request to url. receivedHeaders tells whether the
    // answer's head had arrived when the connection broke.
    static TransportError fromReply(QNetworkReply::NetworkError code, const QString &qtErrorString,
                                    const QUrl &url, bool receivedHeaders);

    Kind kind() const { return m_kind; }
    QNetworkReply::NetworkError code() const { return m_code; }
    QString toString() const override { return m_message; }

private:
    Kind m_kind;
    QNetworkReply::NetworkError m_code;
    QString m_message;
};

// Whether Qt reports a failure of the exchange itself rather than an HTTP status.
bool isTransportFailure(QNetworkReply::NetworkError code);
