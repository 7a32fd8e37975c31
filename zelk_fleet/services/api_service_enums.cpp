// The operations of ApiService on the enumerations export and on machine types.
//
// A machine type's name in a path is encoded as one RFC 3986 path segment: "/", "?", "#", "%"
// and spaces are escaped, so a name always addresses exactly that type.

#include "core/records/record_writer.h"
#include "net/url_encoding.h"
#include "services/api_log.h"
#include "services/api_service.h"
#include "utils/log_text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr auto machineTypesPath = "/admin/machine-types";

QByteArray machineTypePath(const QString &name) {
    return QByteArray(machineTypesPath) + '/' + encodePathSegment(name);
}

JsonValue typeBody(const QString &name) {
    return RecordWriter().text(u"type"_s, name).toJson();
}

// The diagnostic lines of a fetched export: its first machine types, then how many it holds,
// the soft-deleted ones included.
void logMachineTypes(const EnumsData &enums) {
    const size_t shown = std::min<size_t>(enums.machineTypes.size(), 3);
    for (size_t i = 0; i < shown; ++i) {
        const MachineType &type = enums.machineTypes[i];
        qCDebug(lcApi).noquote() << u"🔍 [API-DEBUG] MachineType["_s + QString::number(i) + u"]: id="_s +
                                        escapedForLog(type.machineTypeId) + u", name="_s +
                                        escapedForLog(type.name);
    }
    qCDebug(lcApi).noquote() << u"🔍 [API-DEBUG] Total machine types: "_s +
                                    QString::number(enums.machineTypes.size());
}

} // namespace

QCoro::Task<EnumsData> ApiService::getEnums() {
    HttpResponse response = co_await send("GET", "/enums/export");
    // Read on the worker thread; logged here.
    QCoro::Task<EnumsData> reading = onWorker(&ApiService::readAnswer<EnumsData>, std::move(response));
    EnumsData enums = co_await std::move(reading);
    logMachineTypes(enums);
    co_return enums;
}

QCoro::Task<> ApiService::createMachineType(QString name, QString idempotencyKey) {
    return create(machineTypesPath, typeBody(name), std::move(idempotencyKey));
}

QCoro::Task<> ApiService::updateMachineType(QString oldName, QString newName) {
    return update(machineTypePath(oldName), typeBody(newName));
}

QCoro::Task<> ApiService::deleteMachineType(QString name) {
    return remove(machineTypePath(name));
}
