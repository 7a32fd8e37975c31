#include "services/idempotency_key.h"

#include <QUuid>

QString IdempotencyKey::generate() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString IdempotencyKey::keyFor(const QByteArray &content) {
    if (m_key.isEmpty() || content != m_content) {
        m_key = generate();
        m_content = content;
    }
    return m_key;
}

void IdempotencyKey::renew() {
    m_key.clear();
    m_content.clear();
}
