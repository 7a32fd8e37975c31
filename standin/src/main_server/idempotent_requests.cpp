/*
 * Carries out a POST with a given key once per employee and answers repeats from the database. The
 * lookup, the request's own work and the storing of its answer run inside one write call on the
 * database, so a repeat finds either the finished answer or no trace of the first attempt.
 * Requests without a key, or with another method, go straight to the callback.
 */
#include "main_server/idempotent_requests.h"

#include "storage/database.h"
#include "storage/identifiers.h"
#include "storage/timestamps.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

bool isValidKey(const QByteArray &key) {
    if (key.isEmpty() || key.size() > IdempotentRequests::MaxKeyLength)
        return false;
    for (const char c : key) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned they fail the second.
        if (c < 0x21 || c > 0x7e)
            return false;
    }
    return true;
}

// What makes two requests the same request: the method, the decoded path and the body.
QString requestHash(const HttpRequest &request) {
    return sha256Hex(request.methodName + ' ' + request.segments.join(u'/').toUtf8() + '\n' + request.body);
}

} // namespace

IdempotentRequests::IdempotentRequests(Database &db)
    : m_db(db) {}

HttpResponse IdempotentRequests::answer(const HttpRequest &request, const QString &employeeId,
                                        const std::function<HttpResponse()> &carry) {
    if (request.method != HttpMethod::Post || !request.idempotencyKey)
        return carry();
    const QByteArray &key = *request.idempotencyKey;
    // Checked before the write begins, so a malformed key costs no transaction.
    if (!isValidKey(key))
        throw HttpError(400, u"The Idempotency-Key header must be 1 to 255 visible ASCII characters"_s);

    return m_db.write([&] {
        // Runs before the lookup, so an expired key counts as new: one stored 25 hours ago is
        // removed here and its request is carried out again.
        m_db.run(u"DELETE FROM idempotency_keys WHERE created_at < ?"_s,
                 {isoUtc(Clock::now().addSecs(-3600 * KeptHours))});
        const QString hash = requestHash(request);
        QSqlQuery kept = m_db.run(u"SELECT request_hash, status, content_type, body FROM idempotency_keys "
                                  u"WHERE employee_id = ? AND idempotency_key = ?"_s,
                                  {employeeId, QString::fromLatin1(key)});
        if (kept.next()) {
            if (kept.value(0).toString() != hash)
                throw HttpError(422, u"This Idempotency-Key was already used for another request"_s);
            // The replay is rebuilt from the stored status, body and content type.
            HttpResponse replay = HttpResponse::bytes(kept.value(1).toInt(), kept.value(3).toByteArray(),
                                                      kept.value(2).toString().toLatin1());
            replay.headers.append({QByteArrayLiteral("Idempotent-Replayed"), QByteArrayLiteral("true")});
            return replay;
        }
        // Ends the SELECT before carry runs statements of its own on the database.
        kept.finish();
        // In the same transaction as the request's own changes: its answer is kept exactly
        // when what it did is.
        HttpResponse response = carry();
        // Other statuses are returned without being stored, and an HttpError thrown by carry
        // leaves before this point, so the key stays free for another try.
        if (response.status >= 200 && response.status <= 299) {
            m_db.run(u"INSERT INTO idempotency_keys(employee_id, idempotency_key, request_hash, status, "
                     u"content_type, body, created_at) VALUES(?, ?, ?, ?, ?, ?, ?)"_s,
                     {employeeId, QString::fromLatin1(key), hash, response.status,
                      QString::fromLatin1(response.contentType), response.body, nowIso()});
        }
        return response;
    });
}

} // namespace zelk::standin
