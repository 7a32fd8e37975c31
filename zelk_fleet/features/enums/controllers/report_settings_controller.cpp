/*
 * Lists the technicians with a report switch each, and reconciles switches flipped ahead of the
 * server with the answers that arrive later. Two maps carry this: m_sending is what the switches
 * show, m_confirmed what the server is known to hold. A load fills both; a toggle changes the
 * first at once and the second only on success. When the last pending request of a technician has
 * ended, the confirmed value is copied back to the switch. Toggle numbers decide which answer
 * counts when several overlap.
 */
#include "features/enums/controllers/report_settings_controller.h"

#include "core/service_registry.h"
#include "services/api_service.h"
#include "utils/search_text.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace {

ApiService *registeredApi() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    return registry.isRegistered<ApiService>() ? registry.find<ApiService>() : nullptr;
}

struct ReportSettingsLists {
    std::vector<Technician> technicians;
    std::vector<EmployeeReportSettings> settings;
};

// Both lists, fetched at the same time: each request starts when its task is made.
QCoro::Task<ReportSettingsLists> fetchLists(ApiService *api) {
    // Checked inside the coroutine, so the exception surfaces as a failed load when the task is
    // awaited.
    if (!api)
        throw std::logic_error("no ApiService registered");
    QCoro::Task<std::vector<Technician>> technicians = api->getTechnicians();
    QCoro::Task<std::vector<EmployeeReportSettings>> settings = api->getEmployeeReportSettings();
    ReportSettingsLists lists;
    lists.technicians = co_await std::move(technicians);
    lists.settings = co_await std::move(settings);
    co_return lists;
}

// The id is taken by value, so it lives in the coroutine's frame for as long as the request runs.
QCoro::Task<> upsert(ApiService *api, QString technicianId, bool send) {
    if (!api)
        throw std::logic_error("no ApiService registered");
    co_await api->upsertEmployeeReportSettings(std::move(technicianId), send);
}

} // namespace

EmployeeReportSettingsController::EmployeeReportSettingsController(QObject *parent)
    : EmployeeReportSettingsController(registeredApi(), parent) {}

// The sendReport role reads m_sending through the controller, not the technician record, so a
// changed value reaches the view only when setSending reports the row as changed.
EmployeeReportSettingsController::EmployeeReportSettingsController(ApiService *api, QObject *parent)
    : ScreenController(parent)
    , m_api(api)
    , m_model(new RecordListModel<Technician>(
          {RecordListModel<Technician>::Role::of("technicianId", &Technician::technicianId),
           RecordListModel<Technician>::Role::of("name", &Technician::name),
           RecordListModel<Technician>::Role::of(
               "sendReport",
               [this](const Technician &technician) { return sendsReport(technician.technicianId); })},
          this)) {}

EmployeeReportSettingsController::~EmployeeReportSettingsController() = default;

bool EmployeeReportSettingsController::matchesSearch(const Technician &technician, const QString &query) {
    const QString typed = searchKey(query);
    return typed.isEmpty() || searchKey(technician.name).contains(typed) ||
           searchKey(technician.technicianId).contains(typed);
}

void EmployeeReportSettingsController::setSearchText(const QString &text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    filter();
}

void EmployeeReportSettingsController::filter() {
    const QString query = m_searchText;
    m_model->filter([&query](const Technician &technician) { return matchesSearch(technician, query); });
}

void EmployeeReportSettingsController::loadData() {
    runLoad(fetchLists(m_api),
            [this](ReportSettingsLists lists) { applyLoad(std::move(lists.technicians), lists.settings); });
}

void EmployeeReportSettingsController::applyLoad(std::vector<Technician> technicians,
                                                 const std::vector<EmployeeReportSettings> &settings) {
    QHash<QString, bool> sending;
    for (const EmployeeReportSettings &setting : settings)
        sending.insert(setting.employeeId, setting.sendReportToClient);
    // Copied here and moved on the next line; the order matters, as the move empties the local
    // map. Both are in place before setRecords, so the new rows read the new values.
    m_sending = sending;
    m_confirmed = std::move(sending);
    // Toggles sent before this answer was read do not override it.
    m_confirmedAt.clear();
    // Toggles numbered up to this count no longer alter the confirmed values. m_pending is left
    // alone, because their requests still have to count themselves out.
    m_loadedAt = m_toggles;
    // Every technician, whatever the search field holds: its next change filters again.
    m_model->setRecords(std::move(technicians));
}

void EmployeeReportSettingsController::setSending(const QString &technicianId, bool send) {
    // The value of an unknown id reads as false, so contains() tells "no entry" from "off": a
    // first explicit false is still stored and signalled.
    if (m_sending.value(technicianId) == send && m_sending.contains(technicianId))
        return;
    m_sending.insert(technicianId, send);
    const std::vector<Technician> &records = m_model->records();
    // The loop runs on after a match, so every row is refreshed should an id occur twice.
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].technicianId == technicianId)
            m_model->recordChanged(int(i));
    }
    Q_EMIT sendingChanged(technicianId);
}

QCoro::Task<> EmployeeReportSettingsController::toggleSendReportTask(QString technicianId) {
    const bool wanted = !sendsReport(technicianId);
    setSending(technicianId, wanted);
    ++m_pending[technicianId];
    // Numbers the request by sending order. From a loaded "off", toggle 1 sends on and toggle 2
    // sends off; if 2 succeeds first, it is recorded as 2, and the late success of 1 is ignored
    // because 1 is not above 2.
    const quint64 toggle = ++m_toggles;
    QPointer<EmployeeReportSettingsController> self(this);
    // The operation is made outside the co_await: GCC 12 destroys the temporaries of a co_await
    // expression twice.
    QCoro::Task<bool> operation =
        runOperation(upsert(m_api, technicianId, wanted), QString(), AfterSuccess::Stay);
    const bool sent = co_await std::move(operation);
    if (!self)
        co_return;
    // The server applies the requests in the order they were sent: the newest success wins,
    // whatever order the answers come back in.
    if (sent && toggle > std::max(m_loadedAt, m_confirmedAt.value(technicianId))) {
        m_confirmed.insert(technicianId, wanted);
        m_confirmedAt.insert(technicianId, toggle);
    }
    // While other requests for this technician are out, the switch keeps the user's latest choice;
    // settling now could make it flicker.
    if (--m_pending[technicianId] > 0)
        co_return;
    m_pending.remove(technicianId);
    // After a failure this undoes the early flip: loaded off, shown on, request failed, back to
    // off. After a success the value usually matches already and setSending does nothing.
    setSending(technicianId, m_confirmed.value(technicianId));
}
