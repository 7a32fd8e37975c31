#pragma once
// The single client of the main server. It alone builds URLs, headers and bodies and turns
// answers into values or errors. One instance lives for the whole process.

#include "core/records/record_reader.h"
#include "core/state/worker.h"
#include "features/bin/models/bin_models.h"
#include "features/clients/models/client.h"
#include "features/clients/models/signatory.h"
#include "features/clients/models/site_location.h"
#include "features/enums/models/company_settings.h"
#include "features/enums/models/enums.h"
#include "features/enums/models/report_settings.h"
#include "features/machines/models/machine.h"
#include "features/visits/models/visit.h"
#include "net/http_exchange.h"
#include "net/json_value.h"
#include "services/api_exception.h"
#include "services/credential_store.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <vector>

class ApiService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasApiKey READ hasApiKey NOTIFY apiKeyChanged)
public:
    static constexpr auto apiKeyName = "api_key";
    // The header every create carries (see IdempotencyKey).
    static constexpr auto idempotencyKeyHeader = "Idempotency-Key";

    explicit ApiService(CredentialStore store = CredentialStore(), QObject *parent = nullptr);

    // Base URL from the loaded environment, the move of a key left in the preferences by
    // earlier versions, then the key from the protected store. Called once, at start.
    QCoro::Task<ApiService *> init();

    bool hasApiKey() const { return m_apiKey.has_value() && !m_apiKey->isEmpty(); }
    QCoro::Task<> setApiKey(QString key);
    QCoro::Task<> clearApiKey();

    QString baseUrl() const { return m_baseUrl; }
    const CredentialStore &credentialStore() const { return m_store; }

    // The headers of every request: the content type, and the bearer key when one is held. A
    // create adds its Idempotency-Key after them.
    HttpHeaders headers() const;

    // The service a fetch of several requests in a row goes on with after each answer: a fetch
    // resumed after the service went away (the app closing while a load runs) fails with a
    // TransportError rather than ask anything more of it.
    static ApiService &require(const QPointer<ApiService> &api);

    // A 2xx answer gives its JSON object (an empty body gives an empty object; JSON that is
    // not an object is a JsonTypeError); any other status raises ApiException with the
    // server's "error" text, "Unknown error", or the raw body.
    static JsonValue::Object handleResponse(const HttpResponse &response);
    // A 2xx answer read as one record by Record::fromJson in one forward pass over the text (an
    // empty body reads as an empty object); handleResponse's rules otherwise.
    template <typename Record> static Record readAnswer(const HttpResponse &response);
    // The records of the list under key of an answer, with handleResponse's rules (a 2xx answer
    // whose body is empty or whose member is missing or null has none): every element read by
    // Record::fromJson as the text is read, without the tree of the whole answer; one bad
    // element fails the whole list. seen, when given, is shown each element before it is read.
    template <typename Record>
    static std::vector<Record>
    readExportList(const HttpResponse &response, QStringView key,
                   const std::function<void(size_t, const JsonElement &)> &seen = {});

    // The endpoint patterns every resource operation follows. Paths are already encoded.

    // GET through handleResponse; the member under key must be an array of objects (absent or
    // null is an empty list); each element is read by Record::fromJson. The answer is read on
    // the worker thread (onWorker).
    template <typename Record> QCoro::Task<std::vector<Record>> exportRead(QByteArray path, QString key);
    // GET through handleResponse: the whole object.
    QCoro::Task<JsonValue::Object> objectRead(QByteArray path);
    // GET answered with exactly 200: the body as JSON (object or array).
    QCoro::Task<JsonValue> exactRead(QByteArray path);
    // GET answered with exactly 200: a top-level array (null is empty) read by Record::fromJson.
    template <typename Record> QCoro::Task<std::vector<Record>> exactReadList(QByteArray path);
    // GET answered with exactly 200: the raw body.
    QCoro::Task<QByteArray> exactReadBytes(QByteArray path);
    // POST with the Idempotency-Key header, answered with exactly 201. The key is the one of the
    // record being created (IdempotencyKey); an empty key sends a new one.
    QCoro::Task<> create(QByteArray path, JsonValue body, QString idempotencyKey);
    // As create, whose answer object carries what the server assigned.
    QCoro::Task<JsonValue::Object> createReturning(QByteArray path, JsonValue body, QString idempotencyKey);
    // PUT answered with exactly 200.
    QCoro::Task<> update(QByteArray path, JsonValue body);
    // DELETE answered with exactly 204.
    QCoro::Task<> remove(QByteArray path);
    // POST answered with exactly 200.
    QCoro::Task<> action(QByteArray path, std::optional<JsonValue> body = std::nullopt);

    // One exchange with the main server: base URL + path, the headers above and then extra, a
    // JSON body.
    QCoro::Task<HttpResponse> send(QByteArray method, QByteArray path,
                                   std::optional<JsonValue> body = std::nullopt, HttpHeaders extra = {});
    // A GET of base URL + path + "?" + an encoded query (encodeQuery); any query or fragment of
    // the base URL itself is left out, so the path always follows the base URL's path.
    QCoro::Task<HttpResponse> sendQuery(QByteArray path, QByteArray encodedQuery);

    // Raises ApiException(status, raw body) unless the answer has exactly the expected status.
    static void expectStatus(const HttpResponse &response, int expected);

    // Clients, signatories and site locations. The fetches return every record in the order
    // the server sent it, soft-deleted ones included. A create returns the record made of the
    // identifier the server assigned and the fields sent, without deletion time. Every create
    // is sent with the Idempotency-Key given (see create()).
    QCoro::Task<std::vector<Client>> getClients();
    QCoro::Task<Client> createClient(ClientCreate client, QString idempotencyKey);
    QCoro::Task<> updateClient(QString customerId, ClientUpdate client);
    // Also deletes the client's machines and signatories on the server.
    QCoro::Task<> deleteClient(QString customerId);

    QCoro::Task<std::vector<Signatory>> getSignatories();
    QCoro::Task<Signatory> createSignatory(SignatoryCreate signatory, QString idempotencyKey);
    // The name is sent as given; callers trim it.
    QCoro::Task<> updateSignatory(QString slug, QString name);
    QCoro::Task<> deleteSignatory(QString slug);

    // The site locations of the enumerations export: generic and client-specific ones.
    QCoro::Task<std::vector<SiteLocation>> getSiteLocations();
    QCoro::Task<SiteLocation> createSiteLocation(SiteLocationCreate location, QString idempotencyKey);
    // The name is sent as given; callers trim it.
    QCoro::Task<> updateSiteLocation(QString slug, QString name);
    QCoro::Task<> deleteSiteLocation(QString slug);

    // Machines. The serial number names the machine in the update and delete paths, encoded as
    // one path segment (":" stays, so a temporary serial appears as typed).
    // GET /machines/export through handleResponse: every machine of "machines" (absent or null:
    // none) in the server's order, soft-deleted ones included; one bad element fails the whole
    // call. Writes diagnostic lines to the "zelk.api" debug log: the first three raw elements,
    // the first three machines read, and how many machines have a type name. The answer is read
    // on the worker thread.
    QCoro::Task<std::vector<Machine>> getMachines();
    // POST /admin/machines, exactly 201. The machine returned is the serial_number of the
    // answer (which must be a text: the server's choice when none was sent) with customer_id,
    // machine_type_id and site_location as sent; nothing else. Callers reload the list. Sent
    // with the Idempotency-Key given (see create()).
    QCoro::Task<Machine> createMachine(MachineCreate machine, QString idempotencyKey);
    // PUT /admin/machines/<current serial>, exactly 200. See MachineUpdate for what the body
    // clears or keeps.
    QCoro::Task<> updateMachine(QString serial, MachineUpdate machine);
    // DELETE /admin/machines/<serial>, exactly 204: the machine goes to the recycle bin.
    QCoro::Task<> deleteMachine(QString serial);
    // The enumerations export and machine types (api_service_enums.cpp).
    // getEnums: any 2xx answer (an empty body is an empty export), read as EnumsData; after a
    // good read it logs the first three machine types and their total to the zelk.api category.
    // The answer is read on the worker thread.
    QCoro::Task<EnumsData> getEnums();
    // A machine type is addressed by its name, sent as given (callers trim it) and encoded as
    // one path segment. Each call accepts exactly one status: 201, 200 and 204. The create is
    // sent with the Idempotency-Key given (see create()).
    QCoro::Task<> createMachineType(QString name, QString idempotencyKey);
    QCoro::Task<> updateMachineType(QString oldName, QString newName);
    QCoro::Task<> deleteMachineType(QString name);
    // Visits (api_service_visits.cpp), read only.
    // GET /visits with the filter's query (form-encoded: a space as "+", "&" and "=" encoded),
    // replacing any query of the base URL. Exactly 200: the body must be a JSON object read as
    // VisitsListResponse; any other status raises ApiException(status, raw body).
    QCoro::Task<VisitsListResponse> getVisits(VisitsFilter filter);
    // GET /visits/<id>/report, the id encoded as one path segment. Exactly 200: the body's
    // bytes as received (the content type is not examined); any other status raises
    // ApiException(status, body text).
    QCoro::Task<QByteArray> downloadVisitReport(QString visitId);

    // Settings (api_service_settings.cpp).
    // GET /admin/technicians, exactly 200: a JSON array of technicians (null: none).
    QCoro::Task<std::vector<Technician>> getTechnicians();
    // GET /admin/employee-report-settings through handleResponse: the array under "settings"
    // (absent or null: none).
    QCoro::Task<std::vector<EmployeeReportSettings>> getEmployeeReportSettings();
    // PUT /admin/employee-report-settings/<employee id>, exactly 200: creates or changes the
    // technician's setting.
    QCoro::Task<> upsertEmployeeReportSettings(QString employeeId, bool sendReportToClient);
    // GET /admin/company, exactly 200: an object whose name, email and logo are texts or null.
    QCoro::Task<CompanySettings> getCompanySettings();
    // PUT /admin/company, exactly 200, with name and email, then logo only when given: the empty
    // text removes the stored logo, no logo keeps it.
    QCoro::Task<> updateCompanySettings(QString name, QString email, std::optional<QString> logo);

    // The recycle bin and the technicians' device sync status (api_service_bin.cpp).
    // GET /admin/bin?type=<bin type>, exactly 200: the items of that bin type in the server's
    // order (a null body is none); one bad item fails the whole call.
    QCoro::Task<std::vector<BinItem>> getBinItems(QString type);
    // GET /admin/sync-status, exactly 200: every technician device (a null body is none).
    QCoro::Task<std::vector<SyncStatusDevice>> getSyncStatus();
    // POST /admin/bin/restore with {"type", "id"}, exactly 200.
    QCoro::Task<> restoreBinItem(QString type, QString id);
    // POST /admin/bin/purge with {"type", "id"}, exactly 200. A 409 (a device has not
    // synchronised since the deletion) raises ApiException 409 with the answer's "error" text,
    // or "Not all devices synced" when it is missing or null; a 409 body that is not a JSON
    // object, or whose "error" is not a text, fails with that decoding or type error.
    QCoro::Task<> purgeBinItem(QString type, QString id);

Q_SIGNALS:
    void apiKeyChanged();

private:
    CredentialStore m_store;
    QString m_baseUrl;
    std::optional<QString> m_apiKey;
    bool m_initialized = false;
};

// Reads each element of a JSON array as an object with Record::fromJson; one bad element
// fails the whole list.
template <typename Record> std::vector<Record> readRecords(const JsonValue::Array &array) {
    std::vector<Record> records;
    records.reserve(array.size());
    for (const JsonValue &element : array)
        records.push_back(Record::fromJson(element.asObject()));
    return records;
}

template <typename Record> Record ApiService::readAnswer(const HttpResponse &response) {
    if (response.statusCode < 200 || response.statusCode > 299 || response.body.isEmpty()) {
        const JsonValue::Object object = handleResponse(response); // raises for a refusal
        return Record::fromJson(object);
    }
    std::optional<Record> record;
    JsonValue::readRoot(jsonBodyText(response), [&](const JsonElement &root) {
        record.emplace(Record::fromJson(RecordReader(root)));
    });
    return std::move(*record);
}

template <typename Record>
std::vector<Record> ApiService::readExportList(const HttpResponse &response, QStringView key,
                                               const std::function<void(size_t, const JsonElement &)> &seen) {
    std::vector<Record> records;
    if (response.statusCode < 200 || response.statusCode > 299 || response.body.isEmpty()) {
        handleResponse(response); // raises for a refusal
        return records;
    }
    JsonValue::forEachListElement(
        jsonBodyText(response), key,
        [&](size_t index, const JsonElement &element) {
            if (seen)
                seen(index, element);
            records.push_back(Record::fromJson(RecordReader(element)));
        },
        [&](size_t count) {
            records.clear();
            records.reserve(count);
        });
    return records;
}

template <typename Record>
QCoro::Task<std::vector<Record>> ApiService::exportRead(QByteArray path, QString key) {
    HttpResponse response = co_await send("GET", path);
    QCoro::Task<std::vector<Record>> reading = onWorker(
        [](HttpResponse answer, QString member) { return readExportList<Record>(answer, member); },
        std::move(response), std::move(key));
    co_return co_await std::move(reading);
}

template <typename Record> QCoro::Task<std::vector<Record>> ApiService::exactReadList(QByteArray path) {
    const JsonValue json = co_await exactRead(path);
    if (json.isNull())
        co_return std::vector<Record>();
    co_return readRecords<Record>(json.asArray());
}
