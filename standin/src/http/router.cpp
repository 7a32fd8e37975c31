/*
 * Keeps routes as lists of segments and compares a request with every one of them before choosing
 * a handler. The scan gathers two results at once: the best route for the request's method, and
 * the other methods that the same path accepts. The second matters only when the first is empty.
 */
#include "http/router.h"

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

QByteArray methodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Delete:
        return "DELETE";
    case HttpMethod::Other:
        break;
    }
    return {};
}

} // namespace

void Router::add(HttpMethod method, const QString &pattern, Handler handler) {
    m_routes.push_back({method, pattern.split(u'/'), std::move(handler)});
}

bool Router::matches(const QStringList &pattern, const QStringList &segments, Params *params) {
    if (pattern.size() != segments.size())
        return false;
    Params found;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // A parameter takes its segment whatever the text is. The caller's params are set only
        // after a full match.
        if (pattern[i] == u"{}"_s)
            found.append(segments[i]);
        else if (pattern[i] != segments[i])
            return false;
    }
    *params = found;
    return true;
}

HttpResponse Router::dispatch(const HttpRequest &request) const {
    // A literal route wins over a parameter route for the same path.
    const Route *best = nullptr;
    Params bestParams;
    QList<QByteArray> allowed;
    for (const Route &route : m_routes) {
        Params params;
        if (!matches(route.pattern, request.segments, &params))
            continue;
        if (route.method != request.method) {
            const QByteArray name = methodName(route.method);
            if (!allowed.contains(name))
                allowed.append(name);
            continue;
        }
        // Fewer parameters win: for "a/b", the pattern "a/b" with none beats "a/{}" with one. The
        // strict comparison keeps the route added first on a tie.
        if (!best || params.size() < bestParams.size()) {
            best = &route;
            bestParams = params;
        }
    }
    if (best)
        return best->handler(request, bestParams);
    if (!allowed.isEmpty()) {
        HttpResponse response = HttpResponse::error(405, u"Method not allowed"_s);
        response.headers.append({"Allow", allowed.join(", ")});
        return response;
    }
    // Thrown, whereas the 405 above is returned as a response, so callers must handle both.
    throw HttpError(404, u"No such endpoint"_s);
}

} // namespace zelk::standin
