/*
 * Holds the visit shown on a detail view and saves its report to disk. setVisit converts whatever
 * it is given into an optional Visit, and the text getters read from that, answering with an empty
 * text when there is none. downloadReport runs a coroutine that works on copies, because the visit
 * may be replaced, or the controller destroyed, while the download is pending. The downloading
 * flag serves both as state to observe and as the lock against a second download.
 */
#include "features/visits/controllers/visit_detail_controller.h"

#include "core/service_registry.h"
#include "core/state/outcome.h"
#include "core/widgets/messages.h"
#include "features/visits/models/visit_dates.h"
#include "features/visits/models/visit_report_file.h"
#include "l10n/localization.h"
#include "net/json_value.h"
#include "services/api_service.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// Gives null when no ApiService is registered, so the default constructor works without one.
ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

QString shown(const std::optional<QString> &text) {
    return text.value_or(QString());
}

} // namespace

VisitDetailController::VisitDetailController(QObject *parent)
    : VisitDetailController(registeredApi(), parent) {}

VisitDetailController::VisitDetailController(ApiService *api, QObject *parent)
    : QObject(parent)
    , m_api(api) {}

VisitDetailController::~VisitDetailController() = default;

void VisitDetailController::setFolders(ReportFolders folders) {
    m_folders = std::move(folders);
}

// A Visit is taken as it is. A map, or a JavaScript object turned into one, goes through JSON text
// into Visit::fromJson, so it needs the keys that function reads and is held to its checks.
std::optional<Visit> VisitDetailController::visitFromVariant(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<Visit>())
        return value.value<Visit>();
    QVariant plain = value;
    if (plain.metaType() == QMetaType::fromType<QJSValue>())
        plain = plain.value<QJSValue>().toVariant();
    if (plain.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QByteArray json =
        QJsonDocument(QJsonObject::fromVariantMap(plain.toMap())).toJson(QJsonDocument::Compact);
    try {
        return Visit::fromJson(JsonValue::parse(json).asObject());
    } catch (const std::exception &) {
        // Input that cannot be parsed becomes "no visit" and does not throw into the caller.
        return std::nullopt;
    }
}

// Both members are set before the signal, so its receivers read the new visit. The signal is sent
// even for an equal value, and m_argument keeps the original value when conversion gives no visit.
void VisitDetailController::setVisit(const QVariant &value) {
    m_argument = value;
    m_visit = visitFromVariant(value);
    Q_EMIT visitChanged();
}

void VisitDetailController::setVisit(const Visit &visit) {
    // Goes through the QVariant overload so that m_argument is filled here too; visitFromVariant
    // then takes its first branch.
    setVisit(QVariant::fromValue(visit));
}

QString VisitDetailController::dateText() const {
    return m_visit ? formatDate(m_visit->visitDate) : QString();
}
QString VisitDetailController::interventionType() const {
    return m_visit ? m_visit->interventionType : QString();
}
QString VisitDetailController::technicianName() const {
    return m_visit ? m_visit->technicianName : QString();
}
QString VisitDetailController::customerName() const {
    return m_visit ? m_visit->customerName : QString();
}
QString VisitDetailController::customerId() const {
    return m_visit ? m_visit->customerId : QString();
}
QString VisitDetailController::customerSignatory() const {
    return m_visit ? shown(m_visit->customerSignatory) : QString();
}
QString VisitDetailController::serialNumber() const {
    return m_visit ? m_visit->machineSerialNumber : QString();
}
QString VisitDetailController::machineTypeName() const {
    return m_visit ? shown(m_visit->machineTypeName) : QString();
}
QString VisitDetailController::location() const {
    return m_visit ? m_visit->displaySiteLocation() : QString();
}
QString VisitDetailController::remarks() const {
    return m_visit ? shown(m_visit->remarks) : QString();
}

void VisitDetailController::setDownloading(bool downloading) {
    if (downloading == m_downloading)
        return;
    m_downloading = downloading;
    Q_EMIT downloadingChanged();
}

void VisitDetailController::downloadReport() {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs to its end
    // without its handle.
    downloadReportTask();
}

QCoro::Task<> VisitDetailController::downloadReportTask() {
    // Nothing suspends between this test and setDownloading(true), so a second call made during a
    // download returns here.
    if (!m_visit || m_downloading)
        co_return;
    if (!m_visit->hasReport()) {
        Messages::instance()->show(Localization::instance()->app()->noReportAvailable());
        co_return;
    }
    // The controller can be deleted during the co_await. The QPointer then turns null, and no
    // member may be touched after the wait until it has been checked.
    QPointer<VisitDetailController> self(this);
    setDownloading(true);
    // Copied because setVisit may replace m_visit during the download; the ID and the file name
    // must belong to the same visit.
    const Visit visit = *m_visit;
    const ReportFolders folders = m_folders ? *m_folders : ReportFolders::system();
    const QString fileName = visitDetailReportFileName(visit);
    // The folder is taken once the report is in.
    const std::function<QString()> pathFor = [folders, fileName] {
        return reportPathIn(folders.downloadsOrDocuments(), fileName);
    };
    QCoro::Task<QString> download = downloadReportTo(m_api, visit.id, pathFor);
    // A failure is read from the Outcome, so success and failure both go on to the reset of the
    // flag below.
    Outcome<QString> written = co_await capture(std::move(download));
    if (!self)
        co_return;
    if (written.failed())
        Messages::instance()->showFailure(written.error());
    else
        Messages::instance()->show(Localization::instance()->app()->reportSaved(written.value()));
    // Skipping this on a live controller would leave the flag set, and the test at the top would
    // refuse every later download.
    setDownloading(false);
}
