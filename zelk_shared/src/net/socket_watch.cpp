#include "net/socket_watch.h"

#include <QSslSocket>

SocketWatch::SocketWatch(QAbstractSocket *socket, bool secured)
    : m_socket(socket) {
    connect(socket, &QAbstractSocket::connected, this, [this, secured] {
        m_connected = true;
        m_open = !secured;
        Q_EMIT changed();
    });
    if (secured) {
        connect(static_cast<QSslSocket *>(socket), &QSslSocket::encrypted, this, [this] {
            m_open = true;
            Q_EMIT changed();
        });
    }
    connect(socket, &QIODevice::readyRead, this, &SocketWatch::receive);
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
    Q_EMIT changed();
}

void SocketWatch::end() {
    if (m_socket->isReadable())
        m_received += m_socket->readAll(); // what arrived before the end is still part of the answer
    m_ended = true;
    Q_EMIT changed();
}
