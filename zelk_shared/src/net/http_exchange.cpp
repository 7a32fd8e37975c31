#include "net/http_exchange.h"

#include "net/errors.h"
#include "net/transport_error.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <QCoroNetworkReply>

#include <memory>

using namespace Qt::StringLiterals;

QByteArray HttpResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QNetworkAccessManager *sharedNetworkAccessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager->setTransferTimeout(0);
    }
    return manager;
}

QCoro::Task<HttpResponse> sendHttp(HttpRequest request, QNetworkAccessManager *manager)
{
    if (!manager)
        manager = sharedNetworkAccessManager();
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto &[name, value] : request.headers)
        networkRequest.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        manager->sendCustomRequest(networkRequest, request.method, request.body),
        [](QNetworkReply *r) { r->deleteLater(); });
    QPointer<QNetworkReply> guard = reply.get();
    co_await reply.get();
    if (!guard) {
        reply.release(); // already gone with its manager
        throw TransportError(TransportError::Kind::Other, QNetworkReply::OperationCanceledError,
                             u"ClientException: Request cancelled"_s);
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && (isTransportFailure(error) || !status.isValid()))
        throw TransportError::fromReply(error, reply->errorString(), request.url, status.isValid());

    HttpResponse response;
    response.statusCode = status.toInt();
    response.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        response.headers.append(pair);
    co_return response;
}

namespace {

struct ContentType {
    QByteArray mediaType;
    std::optional<QByteArray> charset;
};

ContentType parseContentType(const QByteArray &header)
{
    ContentType result;
    const QList<QByteArray> parts = header.split(';');
    result.mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0)
            continue;
        if (parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        result.charset = value;
    }
    return result;
}

QString decodeStrict(const QByteArray &bytes, QStringConverter::Encoding encoding, const QByteArray &name)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw DecodingError(u"Invalid "_s + QString::fromLatin1(name) + u" data in the answer body"_s);
    return text;
}

} // namespace

QString decodeBody(const HttpResponse &response)
{
    const ContentType contentType = parseContentType(response.header("content-type"));
    if (!contentType.charset) {
        if (contentType.mediaType == "application/json")
            return decodeStrict(response.body, QStringConverter::Utf8, "UTF-8");
        return QString::fromLatin1(response.body);
    }
    const QByteArray charset = contentType.charset->toLower();
    if (charset == "us-ascii" || charset == "ascii") {
        for (char c : response.body) {
            if (static_cast<unsigned char>(c) > 0x7f)
                throw DecodingError(u"Invalid US-ASCII data in the answer body"_s);
        }
        return QString::fromLatin1(response.body);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "latin-1" || charset == "l1")
        return QString::fromLatin1(response.body);
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(charset);
    if (!encoding || *encoding == QStringConverter::System)
        throw DecodingError(u"Unsupported charset: "_s + QString::fromLatin1(*contentType.charset));
    return decodeStrict(response.body, *encoding, contentType.charset->toUpper());
}

JsonValue decodeJsonBody(const HttpResponse &response)
{
    return JsonValue::parse(decodeBody(response).toUtf8());
}
