// The operations of ApiService on machines.
//
// The serial number is encoded as a path segment: ":" passes unchanged, so a temporary serial
// ("uid:mt-default:generic:hall") and a duplicate serial ("SN-1:2") appear in the path as typed.

#include "core/records/record_reader.h"
#include "net/url_encoding.h"
#include "services/api_log.h"
#include "services/api_service.h"
#include "utils/log_text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QByteArray machinePath(const QString &serial) {
    return "/admin/machines/" + encodePathSegment(serial);
}

// A field as its diagnostic line shows it: escaped, "null" when absent.
QString orNull(const std::optional<QString> &text) {
    return text ? escapedForLog(*text) : u"null"_s;
}

// How many leading elements and machines the export's diagnostic lines show.
constexpr size_t loggedMachines = 3;

// The machines of the export, read on the worker thread; the raw elements' lines are written
// from there (the log takes lines from any thread).
std::vector<Machine> readMachines(HttpResponse response) {
    return ApiService::readExportList<Machine>(
        response, u"machines", [](size_t index, const JsonElement &element) {
            if (index >= loggedMachines)
                return;
            QString raw;
            try {
                raw = escapedForLog(QString::fromUtf8(element.toValue().serialize()));
            } catch (const JsonFormatError &error) { // a member no record reads may hold no text
                raw = error.toString();
            }
            qCDebug(lcApi).noquote().nospace() << "🔍 [API-DEBUG] Raw machine[" << index << "]: " << raw;
        });
}

} // namespace

QCoro::Task<std::vector<Machine>> ApiService::getMachines() {
    HttpResponse response = co_await send("GET", "/machines/export");
    QCoro::Task<std::vector<Machine>> reading = onWorker(readMachines, std::move(response));
    std::vector<Machine> machines = co_await std::move(reading);

    qsizetype withTypeName = 0;
    for (size_t i = 0; i < machines.size(); ++i) {
        const Machine &machine = machines[i];
        if (machine.machineTypeName && !machine.machineTypeName->isEmpty())
            ++withTypeName;
        if (i < loggedMachines)
            qCDebug(lcApi).noquote().nospace()
                << "🔍 [API-DEBUG] Parsed machine[" << i << "]: sn=" << escapedForLog(machine.serialNumber)
                << ", typeId=" << orNull(machine.machineTypeId)
                << ", typeName=" << orNull(machine.machineTypeName);
    }
    qCDebug(lcApi).noquote().nospace()
        << "🔍 [API-DEBUG] Machines with typeName: " << withTypeName << "/" << machines.size();
    co_return machines;
}

QCoro::Task<Machine> ApiService::createMachine(MachineCreate machine, QString idempotencyKey) {
    const JsonValue::Object answer =
        co_await createReturning("/admin/machines", machine.toJson(), std::move(idempotencyKey));
    co_return Machine{
        .serialNumber = RecordReader(answer).text(u"serial_number"),
        .customerId = std::move(machine.customerId),
        .machineTypeId = std::move(machine.machineTypeId),
        .siteLocation = std::move(machine.siteLocation),
    };
}

QCoro::Task<> ApiService::updateMachine(QString serial, MachineUpdate machine) {
    return update(machinePath(serial), machine.toJson());
}

QCoro::Task<> ApiService::deleteMachine(QString serial) {
    return remove(machinePath(serial));
}
