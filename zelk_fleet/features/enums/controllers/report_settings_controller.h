#pragma once
// The employee report settings screen (screen index 6 and the "/employee-report-settings"
// page): the technicians, each with whether the server sends its visit reports to the clients,
// changed by a switch and saved at once.
//
// A load fetches the technicians and the settings at the same time; if either fails, the load
// fails (the screen shows its error view). The settings become the sending map, a later entry
// for an id replacing an earlier one; a technician whose id has no entry does not send. Entries
// for ids of no technician are kept but never shown.
//
// The search keeps the technicians, in the server's order, whose name or id contains the text,
// letter case ignored and the text untrimmed; an empty text shows everyone. It filters at every
// change of the text. A load (at open, Refresh, Retry) lists every technician again, even while
// the search field still holds a text, which it keeps: the next change of the text filters again.
//
// toggleSendReport(id) flips the technician's value at once (the switch and its icon follow
// before the server answers) and sends the new value. The switch stays usable meanwhile: a
// second toggle flips the already flipped value and sends its own request. A failure shows the
// failure snackbar. Once no request for that technician is out any more, the switch shows what
// the server holds as far as known: the value of the newest request (in sending order) that
// succeeded, or the loaded one when none did; so a single failed toggle returns the switch to
// where it was, and two failed ones leave it as the server has it.
//
// Messages and state changes only while the controller exists (the screen is shown).

#include "core/models/record_list_model.h"
#include "core/state/screen_controller.h"
#include "features/enums/models/report_settings.h"

#include <QHash>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <vector>

class ApiService;

class EmployeeReportSettingsController : public ScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The technicians the search keeps; roles technicianId, name and sendReport.
    Q_PROPERTY(RecordListModelBase *technicians READ technicians CONSTANT)
    // The text of the search field.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

public:
    // Takes ApiService from the service registry.
    explicit EmployeeReportSettingsController(QObject *parent = nullptr);
    explicit EmployeeReportSettingsController(ApiService *api, QObject *parent = nullptr);
    ~EmployeeReportSettingsController() override;

    RecordListModelBase *technicians() const { return m_model; }
    const std::vector<Technician> &allTechnicians() const { return m_model->records(); }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    // Whether the technician of that id has its reports sent, as the switch shows it.
    Q_INVOKABLE bool sendsReport(const QString &technicianId) const { return m_sending.value(technicianId); }
    // Whether the search keeps the technician.
    static bool matchesSearch(const Technician &technician, const QString &query);

    void reload() override { loadData(); }
    // Loads the technicians and the settings again (at open, Refresh and Retry); the list shows
    // every technician once loaded, the search text left as it is.
    Q_INVOKABLE void loadData();
    // What a load applies.
    void applyLoad(std::vector<Technician> technicians, const std::vector<EmployeeReportSettings> &settings);

    Q_INVOKABLE void toggleSendReport(const QString &technicianId) { toggleSendReportTask(technicianId); }
    // The toggle as a task, which ends once its answer is applied.
    QCoro::Task<> toggleSendReportTask(QString technicianId);

Q_SIGNALS:
    void searchTextChanged();
    // The value of that technician's switch changed.
    void sendingChanged(const QString &technicianId);

private:
    void filter();
    void setSending(const QString &technicianId, bool send);

    ApiService *m_api;
    RecordListModel<Technician> *m_model;
    QString m_searchText;
    // What the switches show, by technician id.
    QHash<QString, bool> m_sending;
    // What the server holds as far as known: the load's values, then those of the newest
    // requests that succeeded.
    QHash<QString, bool> m_confirmed;
    // The toggles started so far, which numbers them; the newest succeeded one by id; the count
    // when the last load was applied.
    quint64 m_toggles = 0;
    QHash<QString, quint64> m_confirmedAt;
    quint64 m_loadedAt = 0;
    // Requests still out, by technician id.
    QHash<QString, int> m_pending;
};
