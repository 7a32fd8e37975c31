// The operations of ApiService on clients, signatories and site locations.
//
// Identifiers in paths: a customer ID and a signatory slug are encoded as a path segment, a
// site-location slug as a URI component (its ":" become %3A).

#include "core/records/record_reader.h"
#include "core/records/record_writer.h"
#include "net/url_encoding.h"
#include "services/api_service.h"

using namespace Qt::StringLiterals;

namespace {

// Shared by update and delete so that both address a client in the same way.
QByteArray clientPath(const QString &customerId) {
    return "/admin/clients/" + encodePathSegment(customerId);
}

QByteArray signatoryPath(const QString &slug) {
    return "/admin/signatories/" + encodePathSegment(slug);
}

// The slug "a:b" gives "/admin/site-locations/a%3Ab".
QByteArray siteLocationPath(const QString &slug) {
    return "/admin/site-locations/" + encodeUriComponent(slug);
}

// The whole body of a rename: updateSignatory() and updateSiteLocation() send the name alone, so
// neither can move a record to another client.
JsonValue nameBody(const QString &name) {
    return RecordWriter().text(u"name"_s, name).toJson();
}

} // namespace

// Not a coroutine itself: it hands on the task of exportRead(), whose errors reach the caller when
// that task is awaited.
QCoro::Task<std::vector<Client>> ApiService::getClients() {
    return exportRead<Client>("/clients/export", u"clients"_s);
}

// The client is taken by value so that it lives in the coroutine's frame across the wait for the
// answer; a reference could dangle by then.
QCoro::Task<Client> ApiService::createClient(ClientCreate client, QString idempotencyKey) {
    const JsonValue::Object answer =
        co_await createReturning("/admin/clients", client.toJson(), std::move(idempotencyKey));
    // The fields are moved out only here, after toJson() has read them for the request. Only the
    // identifier comes from the answer, so a value the server altered on saving shows up only with
    // the next getClients().
    co_return Client{
        .customerId = RecordReader(answer).text(u"customer_id"),
        .name = std::move(client.name),
        .email = std::move(client.email),
        .address = std::move(client.address),
        .phoneNumber = std::move(client.phoneNumber),
        .latitude = client.latitude,
        .longitude = client.longitude,
        .deletedAt = std::nullopt,
    };
}

// Path and body are built before update() starts and are passed by value, so the returned task
// does not depend on these parameters.
QCoro::Task<> ApiService::updateClient(QString customerId, ClientUpdate client) {
    return update(clientPath(customerId), client.toJson());
}

QCoro::Task<> ApiService::deleteClient(QString customerId) {
    return remove(clientPath(customerId));
}

QCoro::Task<std::vector<Signatory>> ApiService::getSignatories() {
    return exportRead<Signatory>("/signatories/export", u"signatories"_s);
}

QCoro::Task<Signatory> ApiService::createSignatory(SignatoryCreate signatory, QString idempotencyKey) {
    const JsonValue::Object answer =
        co_await createReturning("/admin/signatories", signatory.toJson(), std::move(idempotencyKey));
    // The slug read here is what updateSignatory() and deleteSignatory() later take to address the
    // record.
    co_return Signatory{
        .slug = RecordReader(answer).text(u"slug"),
        .customerId = std::move(signatory.customerId),
        .name = std::move(signatory.name),
        .deletedAt = std::nullopt,
    };
}

QCoro::Task<> ApiService::updateSignatory(QString slug, QString name) {
    return update(signatoryPath(slug), nameBody(name));
}

QCoro::Task<> ApiService::deleteSignatory(QString slug) {
    return remove(signatoryPath(slug));
}

// Takes just the "site_locations" member of the export; when it is absent or null the list is
// empty, not an error.
QCoro::Task<std::vector<SiteLocation>> ApiService::getSiteLocations() {
    return exportRead<SiteLocation>("/enums/export", u"site_locations"_s);
}

QCoro::Task<SiteLocation> ApiService::createSiteLocation(SiteLocationCreate location,
                                                         QString idempotencyKey) {
    const JsonValue::Object answer =
        co_await createReturning("/admin/site-locations", location.toJson(), std::move(idempotencyKey));
    // As with clients, the slug is the server's and the rest is what was sent, moved out after the
    // request body was made from it.
    co_return SiteLocation{
        .slug = RecordReader(answer).text(u"slug"),
        .name = std::move(location.name),
        .customerId = std::move(location.customerId),
        .deletedAt = std::nullopt,
    };
}

QCoro::Task<> ApiService::updateSiteLocation(QString slug, QString name) {
    return update(siteLocationPath(slug), nameBody(name));
}

QCoro::Task<> ApiService::deleteSiteLocation(QString slug) {
    return remove(siteLocationPath(slug));
}
