/*
 * Connects three HTTP requests to the PairingStore: a device starts a session, asks for its status
 * and claims its key. The handlers check the form of the input and shape the JSON answers, while
 * the store holds the sessions and decides whether a claim is allowed. Approval has no route here
 * and reaches the store by other calls.
 */
#include "pairing/activation_routes.h"

#include "http/json_body.h"
#include "pairing/pairing_store.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zelk::standin {

// The handlers keep a reference to the store, so it must outlive the router; onStarted is copied
// into its handler.
void addActivationRoutes(Router &router, PairingStore &store,
                         std::function<void(const QString &)> onStarted) {
    router.add(HttpMethod::Post, u"api/v1/pairing/sessions/start"_s,
               [&store, onStarted](const HttpRequest &request, const Router::Params &) {
                   const JsonBody body(request, {u"app_slug"_s});
                   const QString appSlug = body.requiredString(u"app_slug"_s);
                   // The first character must be a letter or digit, so "-app" is refused. Being
                   // static, the pattern is built once and not on each request.
                   static const QRegularExpression slugPattern(u"^[a-z0-9][a-z0-9-]{0,63}$"_s);
                   if (!slugPattern.match(appSlug).hasMatch())
                       throw HttpError(400, u"Field 'app_slug' must be a lower-case slug"_s);
                   const PairingStore::Started started = store.start(appSlug);
                   // Called only after the store has returned the new session, so the callback can
                   // already use its ID. An empty function is allowed and skipped.
                   if (onStarted)
                       onStarted(started.sessionId);
                   return HttpResponse::json(201, QJsonObject{
                                                      {u"session_id"_s, started.sessionId},
                                                      {u"pairing_code"_s, started.pairingCode},
                                                      {u"claim_token"_s, started.claimToken},
                                                      {u"expires_at"_s, started.expiresAt},
                                                  });
               });

    router.add(HttpMethod::Get, u"api/v1/pairing/sessions/{}/status"_s,
               [&store](const HttpRequest &, const Router::Params &params) {
                   // An expired session is still a known one: it gets 200 with "EXPIRED", and 404
                   // is kept for an ID that has no row.
                   const auto status = store.status(params[0]);
                   if (!status)
                       throw HttpError(404, u"Unknown pairing session"_s);
                   return HttpResponse::json(200, QJsonObject{{u"status"_s, *status}});
               });

    router.add(HttpMethod::Post, u"api/v1/pairing/sessions/{}/claim"_s,
               [&store](const HttpRequest &request, const Router::Params &params) {
                   const JsonBody body(request, {u"claim_token"_s});
                   const QString token = body.requiredString(u"claim_token"_s);
                   // Refusals leave claim as HttpError with their own status codes, so no result
                   // has to be tested here.
                   const PairingStore::Claimed claimed = store.claim(params[0], token);
                   return HttpResponse::json(200, QJsonObject{
                                                      {u"employee_id"_s, claimed.employeeId},
                                                      {u"employee_name"_s, claimed.employeeName},
                                                      {u"api_key"_s, claimed.apiKey},
                                                      {u"app_slug"_s, claimed.appSlug},
                                                      {u"company_id"_s, claimed.companyId},
                                                  });
               });
}

} // namespace zelk::standin
