// The operations of ApiService on the recycle bin and on the technicians' device sync status.
//
// The bin types contain only letters and underscores; they are still encoded as a query value,
// so any text names exactly one type.

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"
#include "net/url_encoding.h"
#include "services/api_service.h"

using namespace Qt::StringLiterals;

namespace {

JsonValue binItemBody(const QString &type, const QString &id) {
    return RecordWriter().text(u"type"_s, type).text(u"id"_s, id).toJson();
}

// What a purge refused because a device has not synchronised yet raises: the answer's "error"
// text, or a text of our own when it has none. A body that is not JSON, not an object, or whose
// "error" is not a text fails with that decoding or type error instead.
[[noreturn]] void throwPurgeConflict(const HttpResponse &response) {
    const JsonValue json = decodeJsonBody(response);
    const std::optional<QString> error = RecordReader(json).optionalText(u"error");
    throw ApiException(409, error.value_or(u"Not all devices synced"_s));
}

} // namespace

QCoro::Task<std::vector<BinItem>> ApiService::getBinItems(QString type) {
    return exactReadList<BinItem>("/admin/bin?type=" + encodeQueryValue(type));
}

QCoro::Task<std::vector<SyncStatusDevice>> ApiService::getSyncStatus() {
    return exactReadList<SyncStatusDevice>("/admin/sync-status");
}

QCoro::Task<> ApiService::restoreBinItem(QString type, QString id) {
    return action("/admin/bin/restore", binItemBody(type, id));
}

QCoro::Task<> ApiService::purgeBinItem(QString type, QString id) {
    const HttpResponse response = co_await send("POST", "/admin/bin/purge", binItemBody(type, id));
    if (response.statusCode == 409)
        throwPurgeConflict(response);
    expectStatus(response, 200);
}
