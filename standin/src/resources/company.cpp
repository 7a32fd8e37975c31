/*
 * Reads and updates the operator's details, which are held in the single company row with id 1. An
 * update checks all fields, the logo included, before it writes, so a refused logo leaves the name
 * and e-mail unchanged too.
 */
#include "resources/company.h"

#include "http/json_body.h"
#include "http/router.h"
#include "resources/resource_context.h"
#include "storage/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

// Without a row the answer has the same keys, with empty texts and a null logo.
QJsonObject loadCompany(Database &db) {
    QSqlQuery q = db.run(u"SELECT name, email, logo FROM company WHERE id = 1"_s);
    if (!q.next())
        return QJsonObject{{u"name"_s, u""_s}, {u"email"_s, u""_s}, {u"logo"_s, QJsonValue::Null}};
    return QJsonObject{
        {u"name"_s, q.value(0).toString()},
        {u"email"_s, q.value(1).toString()},
        {u"logo"_s, wire::text(q.value(2))},
    };
}

// The logo must be standard, padded base64 without line breaks, of at most MaxLogoBytes bytes.
void checkLogo(const QString &logo) {
    // Characters outside Latin-1 are lost in this conversion; comparing the text converted back
    // reveals them.
    const QByteArray encoded = logo.toLatin1();
    if (QString::fromLatin1(encoded) != logo)
        throw HttpError(400, u"Field 'logo' must be base64 text"_s);
    // Encoding the result again must give the same text. "QQ" stands for one byte whose padded
    // form is "QQ==", so it is refused.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.toBase64() != encoded)
        throw HttpError(400, u"Field 'logo' must be standard padded base64 text"_s);
    // The limit counts decoded bytes: an image of exactly 512000 bytes passes, although its base64
    // text has 682668 characters.
    if (decoded.decoded.size() > MaxLogoBytes)
        throw HttpError(400, u"The logo must not be larger than 512000 bytes"_s);
}

} // namespace

void addCompanyRoutes(Router &router, Database &db) {
    router.add(HttpMethod::Get, u"admin/company"_s, [&db](const HttpRequest &, const Router::Params &) {
        return HttpResponse::json(200, loadCompany(db));
    });

    router.add(
        HttpMethod::Put, u"admin/company"_s, [&db](const HttpRequest &request, const Router::Params &) {
            const JsonBody body(request, {u"name"_s, u"email"_s, u"logo"_s});
            const QString name = checkedText(body.requiredString(u"name"_s), u"name"_s, MaxNameLength);
            const QString email = checkedText(body.requiredString(u"email"_s), u"email"_s, 254);
            const std::optional<QString> logo = body.optionalString(u"logo"_s);
            // An empty text is the request to remove the logo, so it is not checked as base64.
            if (logo && !logo->isEmpty())
                checkLogo(*logo);
            db.write([&] {
                db.run(u"UPDATE company SET name = ?, email = ? WHERE id = 1"_s, {name, email});
                // No logo key keeps the stored logo; an empty text removes it.
                if (logo) {
                    db.run(u"UPDATE company SET logo = ? WHERE id = 1"_s,
                           {logo->isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(*logo)});
                }
            });
            return HttpResponse::json(200, loadCompany(db));
        });
}

} // namespace zelk::standin
