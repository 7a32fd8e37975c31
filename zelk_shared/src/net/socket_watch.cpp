#include "net/socket_watch.h"

#include <QSslSocket>

SocketWatch::SocketWatch(QAbstractSocket *socket, bool secured, std::chrono::milliseconds idleTime)
    : m_socket(socket) {
    m_idleClock.setSingleShot(true);
    m_idleClock.setInterval(idleTime);
    connect(&m_idleClock, &QTimer::timeout, this, [this] {
        if (m_ended)
            return;
        m_idle = true;
        Q_EMIT changed();
    });
    m_idleClock.start();

    connect(socket, &QAbstractSocket::connected, this, [this, secured] {
        m_connected = true;
        m_open = !secured;
        sawActivity();
        Q_EMIT changed();
    });
    if (secured) {
        connect(static_cast<QSslSocket *>(socket), &QSslSocket::encrypted, this, [this] {
            m_open = true;
            sawActivity();
            Q_EMIT changed();
        });
    }
    connect(socket, &QIODevice::readyRead, this, &SocketWatch::receive);
    // A large request on a slow line takes its time to go out; the server answers only after.
    connect(socket, &QIODevice::bytesWritten, this, &SocketWatch::sawActivity);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (!m_failed) {
            m_failed = true;
            m_error = error;
            m_errorString = m_socket->errorString();
        }
        end();
    });
    // A failed connection attempt reports its state before its error; both arrive before the
    // waiting coroutine resumes, so the error is known by then.
    connect(socket, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            end();
    });
}

QByteArray SocketWatch::takeReceived() {
    if (m_socket->isReadable())
        m_received += m_socket->readAll();
    return std::exchange(m_received, {});
}

void SocketWatch::receive() {
    m_received += m_socket->readAll();
    sawActivity();
    Q_EMIT changed();
}

void SocketWatch::sawActivity() {
    if (!m_idle && !m_ended)
        m_idleClock.start(); // from the beginning again
}

void SocketWatch::end() {
    if (m_socket->isReadable())
        m_received += m_socket->readAll(); // what arrived before the end is still part of the answer
    m_ended = true;
    m_idleClock.stop();
    Q_EMIT changed();
}
