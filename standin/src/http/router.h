#pragma once

#include "http/http_types.h"

#include <functional>
#include <vector>

namespace zelk::standin {

// Maps a method and decoded path segments to a handler. Patterns are written
// as "admin/clients/{}", where each "{}" matches exactly one segment and is
// handed to the handler as a parameter.
class Router {
public:
    using Params = QStringList;
    using Handler = std::function<HttpResponse(const HttpRequest &, const Params &)>;

    void add(HttpMethod method, const QString &pattern, Handler handler);

    // Runs the matching handler; answers 404 for an unknown path and 405 (with
    // an Allow header) for a known path with another method.
    HttpResponse dispatch(const HttpRequest &request) const;

private:
    struct Route {
        HttpMethod method;
        QStringList pattern;
        Handler handler;
    };
    static bool matches(const QStringList &pattern, const QStringList &segments, Params *params);

    std::vector<Route> m_routes;
};

} // namespace zelk::standin
