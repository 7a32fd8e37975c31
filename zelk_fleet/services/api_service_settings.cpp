// The operations of ApiService on the settings: the technicians with their report setting, and
// the company's own settings.
//
// A technician's id in a path is encoded as a URI component, so an id holding "/", "?", "#",
// "%" or ":" addresses exactly that technician; the empty id addresses the empty segment.

#include "core/records/record_writer.h"
#include "net/url_encoding.h"
#include "services/api_service.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto companyPath = "/admin/company";

} // namespace

QCoro::Task<std::vector<Technician>> ApiService::getTechnicians() {
    return exactReadList<Technician>("/admin/technicians");
}

QCoro::Task<std::vector<EmployeeReportSettings>> ApiService::getEmployeeReportSettings() {
    return exportRead<EmployeeReportSettings>("/admin/employee-report-settings", u"settings"_s);
}

QCoro::Task<> ApiService::upsertEmployeeReportSettings(QString employeeId, bool sendReportToClient) {
    return update("/admin/employee-report-settings/" + encodeUriComponent(employeeId),
                  RecordWriter().boolean(u"send_report_to_client"_s, sendReportToClient).toJson());
}

QCoro::Task<CompanySettings> ApiService::getCompanySettings() {
    const JsonValue json = co_await exactRead(companyPath);
    co_return CompanySettings::fromJson(json.asObject());
}

QCoro::Task<> ApiService::updateCompanySettings(QString name, QString email, std::optional<QString> logo) {
    const CompanySettingsUpdate body{.name = std::move(name), .email = std::move(email), .logo = std::move(logo)};
    return update(companyPath, body.toJson());
}
