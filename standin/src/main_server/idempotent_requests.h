#pragma once

#include "http/http_types.h"

#include <functional>

namespace zelk::standin {

class Database;

// POST requests made once however often they are sent: a POST that carries an
// Idempotency-Key header is carried out the first time its key is seen, and when it
// succeeds (a 2xx answer) its answer is kept for a day under the key of the employee
// whose device sent it. Within that day:
//   - the same key with the same method, path and body gets the kept answer again, with
//     "Idempotent-Replayed: true", and nothing is carried out;
//   - the same key with another method, path or body is refused with 422;
//   - a key that is empty, longer than 255 characters or not visible ASCII is refused
//     with 400.
// A refused request (any status other than 2xx) keeps nothing: it changed nothing, so
// sending it again simply asks again. Requests of other methods, and POSTs without the
// header, are carried out as they come.
class IdempotentRequests {
public:
    static constexpr int KeptHours = 24;
    static constexpr qsizetype MaxKeyLength = 255;

    explicit IdempotentRequests(Database &db);

    // The answer to request from an employee's device, carry being what carries it out.
    HttpResponse answer(const HttpRequest &request, const QString &employeeId,
                        const std::function<HttpResponse()> &carry);

private:
    Database &m_db;
};

} // namespace zelk::standin
