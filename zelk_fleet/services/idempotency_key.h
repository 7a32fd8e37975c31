#pragma once
// The Idempotency-Key of the record a form is creating. Every create request carries one, so
// that a create whose answer was lost (the connection dropped after the server had stored the
// record) can be sent again without making the record twice: the server answers a key it has
// seen with its first answer.
//
// The form that types the record owns its key:
//   keyFor(content)  the key to send the record with. content is what identifies the record
//                    sent (its JSON body): the same content as the last send keeps the key (the
//                    user sends the same form again after a failure); other content, or the
//                    first send, gets a new key (the form now describes another record).
//   renew()          the record was created, or the form is started anew or cleared: the next
//                    send gets a new key, whatever it sends.

#include <QByteArray>
#include <QString>

class IdempotencyKey {
public:
    // A new key: a random UUID, without braces.
    static QString generate();

    QString keyFor(const QByteArray &content);
    void renew();

private:
    QString m_key;
    QByteArray m_content;
};
