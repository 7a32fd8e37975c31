// The operations of ApiService on visits: both only read. Each accepts exactly 200 and turns
// any other answer into ApiException with the status and the body as received, never the
// server's "error" member.

#include "net/url_encoding.h"
#include "services/api_service.h"

QCoro::Task<VisitsListResponse> ApiService::getVisits(VisitsFilter filter) {
    const HttpResponse response = co_await sendQuery("/visits", encodeQuery(filter.toQueryParams()));
    expectStatus(response, 200);
    co_return VisitsListResponse::fromJson(decodeJsonBody(response).asObject());
}

QCoro::Task<QByteArray> ApiService::downloadVisitReport(QString visitId) {
    return exactReadBytes("/visits/" + encodePathSegment(visitId) + "/report");
}
