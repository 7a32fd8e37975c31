// Every screen's controller closed while its load is on its way: the server still receives the
// load's requests and answers them, and once the answers are in nothing of the closed screen is
// touched, nothing is shown and nothing is logged, whether the answers could be shown or were
// refusals (which some screens report with the failure snackbar). One row per screen controller
// and kind of answer.

#include "core/state/screen_controller.h"
#include "features/bin/controllers/bin_controller.h"
#include "features/clients/controllers/client_form_controller.h"
#include "features/clients/controllers/client_locations_controller.h"
#include "features/clients/controllers/client_signatories_controller.h"
#include "features/clients/controllers/clients_list_controller.h"
#include "features/dashboard/controllers/dashboard_home_controller.h"
#include "features/dashboard/controllers/quick_find_controller.h"
#include "features/enums/controllers/company_settings_controller.h"
#include "features/enums/controllers/machine_types_controller.h"
#include "features/enums/controllers/report_settings_controller.h"
#include "features/enums/controllers/site_locations_controller.h"
#include "features/machines/controllers/machine_form_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "features/visits/controllers/visits_list_controller.h"
#include "l10n/localization.h"
#include "loopback_api.h"
#include "test_environment.h"
#include "test_server.h"
#include "widgets/snackbar_queue.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using MakeController = std::function<std::unique_ptr<ScreenController>(ApiService *)>;

template <typename Controller> MakeController make() {
    return [](ApiService *api) { return std::make_unique<Controller>(api); };
}

template <typename Controller> MakeController makeForClient() {
    return [](ApiService *api) {
        auto controller = std::make_unique<Controller>(api);
        controller->setCustomerId(u"acme"_s);
        return controller;
    };
}

// How long every answer of the loopback server waits: the screen is closed meanwhile.
constexpr int answerDelayMs = 300;

struct Screen {
    const char *name;
    MakeController make;
};

} // namespace

Q_DECLARE_METATYPE(MakeController)

class TestScreensClosedMidLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void closedWhileLoading_data();
    void closedWhileLoading();

private:
    TestServer m_server;
    std::unique_ptr<ApiService> m_api;
};

void TestScreensClosedMidLoad::initTestCase() {
    Localization::instance()->setPreferredLanguages({u"en"_s});
    TestEnvironment::isolatePreferences();
    QVERIFY(m_server.listen());
    m_api = LoopbackApi::make(m_server, "/api", {.key = u"k3y"_s});
}

void TestScreensClosedMidLoad::closedWhileLoading_data() {
    QTest::addColumn<MakeController>("makeController");
    QTest::addColumn<int>("status");
    const Screen screens[] = {
        {"dashboard home", make<DashboardHomeController>()},
        {"clients list", make<ClientsListController>()},
        {"client form", make<ClientFormController>()},
        {"client's locations", makeForClient<ClientLocationsController>()},
        {"client's signatories", makeForClient<ClientSignatoriesController>()},
        {"machines list", make<MachinesListController>()},
        {"machine form", make<MachineFormController>()},
        {"machine types", make<MachineTypesController>()},
        {"generic site locations", make<SiteLocationsController>()},
        {"report settings", make<EmployeeReportSettingsController>()},
        {"company settings", make<CompanySettingsController>()},
        {"visits list", make<VisitsListController>()},
        {"bin", make<BinController>()},
        {"go to anything box", make<QuickFindController>()},
    };
    for (const Screen &screen : screens) {
        // An empty object: a list without entries, or an answer the screen cannot read.
        QTest::addRow("%s, answered", screen.name) << screen.make << 200;
        QTest::addRow("%s, refused", screen.name) << screen.make << 500;
    }
}

void TestScreensClosedMidLoad::closedWhileLoading() {
    QFETCH(MakeController, makeController);
    QFETCH(int, status);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    m_server.onPrefix("GET", "/api/", [status](const TestServer::Request &) {
        return TestServer::Reply::json(status, status == 200 ? "{}" : R"({"error":"down"})", answerDelayMs);
    });
    SnackbarQueue::instance()->clear();
    QSignalSpy shown(SnackbarQueue::instance(), &SnackbarQueue::activeChanged);
    m_server.clearLog();

    std::unique_ptr<ScreenController> controller = makeController(m_api.get());
    controller->reload();
    QVERIFY(controller->isLoading());
    QTRY_VERIFY(!m_server.requests().isEmpty());
    controller.reset();

    // The answers still come (a load's later steps may ask for more); once they are all in,
    // nothing of the closed screen was touched and nothing was said.
    qsizetype received = 0;
    do {
        received = m_server.requests().size();
        QTest::qWait(2 * answerDelayMs);
    } while (m_server.requests().size() != received);
    QCOMPARE(shown.count(), 0);
}

QTEST_GUILESS_MAIN(TestScreensClosedMidLoad)
#include "tst_screens_closed_mid_load.moc"
