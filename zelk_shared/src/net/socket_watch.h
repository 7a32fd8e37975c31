#pragma once
// Follows one client socket through an exchange: keeps every byte that arrives and the
// error that ended the connection, and signals each change, so that a coroutine can check
// the state and then wait for the next change without missing one.
//
// It also keeps the exchange's idle clock: a connection on which nothing moves for the idle
// time (no byte received, none of the request written, no step of the connection or of its
// TLS handshake) is given up as idle. Every sign of life starts the clock again, so an answer
// that keeps coming, however slowly, is never cut.

#include <QAbstractSocket>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

class SocketWatch : public QObject {
    Q_OBJECT
public:
    // secured: the connection is open only once its TLS handshake is done (a QSslSocket).
    // idleTime: how long nothing may move before the connection is idle; the clock starts now.
    SocketWatch(QAbstractSocket *socket, bool secured, std::chrono::milliseconds idleTime);

    // Connected, and secured when it has to be.
    bool isOpen() const { return m_open; }
    // The TCP connection was made (a TLS handshake may still be running or have failed).
    bool isConnected() const { return m_connected; }
    // The connection failed or was closed: nothing more will arrive.
    bool hasEnded() const { return m_ended; }
    // What ended it; RemoteHostClosedError for a close the socket did not report as an error.
    QAbstractSocket::SocketError error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // Nothing moved on the connection for the idle time; it is not followed any further.
    bool isIdle() const { return m_idle; }
    // The bytes received since the last call.
    QByteArray takeReceived();

Q_SIGNALS:
    void changed();

private:
    void receive();
    void end();
    void sawActivity();

    QAbstractSocket *m_socket;
    QTimer m_idleClock;
    QByteArray m_received;
    bool m_open = false;
    bool m_connected = false;
    bool m_ended = false;
    bool m_failed = false; // the socket reported an error
    bool m_idle = false;
    QAbstractSocket::SocketError m_error = QAbstractSocket::RemoteHostClosedError;
    QString m_errorString = QStringLiteral("The remote host closed the connection");
};
