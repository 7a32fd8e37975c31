// How long the window's thread is kept from its work while the real app, on a display, loads the
// dashboard and the machines list of a large fleet from the stand-in on loopback; and how much
// memory the app holds with that fleet listed, beside a bare Qt Quick window.
//
// Run by hand (never by CTest), on a display as the UI tests get one:
//
//   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_BUILD_BENCHMARKS=ON
//   cmake --build build --parallel 4 --target bench_window_load zelk-standin
//   dbus-run-session -- bash scripts/test-session.sh build/benchmarks/bench_window_load [--data FOLDER]
//       [--loads N] [--later SECONDS] [--standin PATH]
//   dbus-run-session -- bash scripts/test-session.sh build/benchmarks/bench_window_load --bare
//
// The stand-in (the build's zelk-standin unless --standin names another) serves FOLDER, seeded
// with --seed-large (5,000 clients, 100,000 machines) when the folder is empty; without --data a
// temporary folder is seeded for the run (a few seconds). The app starts as its main() starts
// it, pairs (the stand-in's demo mode approves the code by itself) and opens the dashboard;
// then the benchmark goes N times (default 5) from the dashboard to the machines list and back
// through the sidebar, and once more to the machines list; each screen, once opened, is loaded
// a second time as its Refresh button does (its lists replaced by new ones).
//
// Lateness: a 4 ms timer on the window's thread; how much later than 4 ms a tick comes is how
// long the thread was kept from preparing a frame or taking an input event. (The intervals
// between swapped frames would not show it: with the threaded render loop the busy indicator
// turns on the render thread while the window's thread is held.) For each screen change or
// refresh the largest lateness is given over three stretches: opening (from the sidebar's
// choice until the screen's load has started: the old screen torn down, the new one made),
// loading (until the load has ended, its lists applied), showing (the 500 ms after it: the
// list's first frames). The goal: no frame delayed by more than 20 ms while a load runs
// (loading and showing).
//
// Each figure is also given less the time the window's thread waited for the render thread
// (the render loop's own timing, "blockedForSync"): on the test display the frames are drawn
// by a software rasteriser, whose buffer swaps take up to 100 ms now and then, and the window's
// thread waits for them before it hands over its next frame. What is left is the app's own work.
//
// Memory: VmRSS of /proc/self/status once the last machines list is shown and 3 s have passed,
// and with --later that many seconds after it (the window left alone meanwhile);
// --bare gives the same for a process that shows nothing but an empty Qt Quick window of the
// app window's size.

#include "app.h"
#include "core/config/environment.h"
#include "core/state/outcome.h"
#include "core/state/screen_controller.h"
#include "features/dashboard/controllers/dashboard_controller.h"
#include "features/dashboard/controllers/dashboard_home_controller.h"
#include "features/dashboard/controllers/quick_find_controller.h"
#include "features/machines/controllers/machines_list_controller.h"
#include "services/credential_store.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/prctl.h>

Q_IMPORT_QML_PLUGIN(ZelkFleetPlugin)
Q_IMPORT_QML_PLUGIN(ZelkSharedPlugin)

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 tickNs = 4'000'000;
constexpr int showingMs = 500;
constexpr int settleMs = 3000;
constexpr double goalMs = 20.0;

QElapsedTimer &benchClock() {
    static QElapsedTimer timer;
    return timer;
}

qint64 now() {
    return benchClock().nsecsElapsed();
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

// When the window's thread waited for the render thread, as the render loop tells it: the end of
// each wait and its length (whole milliseconds).
struct Wait {
    qint64 end;
    qint64 length;
};
std::vector<Wait> &renderWaits() {
    static std::vector<Wait> waits;
    return waits;
}

QtMessageHandler &forwardedHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Takes the render loop's timing lines ("[gui thread] Frame prepared, ... blockedForSync=12 ms")
// and forwards every other message.
void takeRenderTimes(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    static const QRegularExpression blocked(u"\\[gui thread\\] Frame prepared.*blockedForSync=(\\d+) ms"_s);
    if (context.category && qstrcmp(context.category, "qt.scenegraph.time.renderloop") == 0) {
        const QRegularExpressionMatch match = blocked.match(message);
        if (match.hasMatch())
            renderWaits().push_back({now(), match.captured(1).toLongLong() * 1'000'000});
        return;
    }
    forwardedHandler()(type, context, message);
}

// The ticks of a 4 ms timer on the window's thread.
class Ticker {
public:
    Ticker() {
        m_ticks.reserve(1 << 20);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(int(tickNs / 1'000'000));
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ticks.push_back(now()); });
        m_timer.start();
    }
    size_t count() const { return m_ticks.size(); }
    // The largest lateness of a tick that came within (from, to]; with ownWork, less the part of
    // it the window's thread spent waiting for the render thread.
    double worstMs(qint64 from, qint64 to, bool ownWork = false) const {
        qint64 worst = 0;
        for (size_t i = 1; i < m_ticks.size(); ++i) {
            if (m_ticks[i] <= from || m_ticks[i] > to)
                continue;
            qint64 late = m_ticks[i] - m_ticks[i - 1] - tickNs;
            if (ownWork) {
                for (const Wait &wait : renderWaits()) {
                    const qint64 overlap =
                        std::min(wait.end, m_ticks[i]) - std::max(wait.end - wait.length, m_ticks[i - 1]);
                    late -= std::max<qint64>(0, overlap);
                }
            }
            worst = std::max(worst, late);
        }
        return ms(worst);
    }

private:
    QTimer m_timer;
    std::vector<qint64> m_ticks;
};

bool waitUntil(const std::function<bool()> &done, int timeoutMs) {
    const qint64 deadline = now() + qint64(timeoutMs) * 1'000'000;
    while (!done()) {
        if (now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // As the app's own event loop would: objects let go with deleteLater (a screen replaced)
        // are deleted here too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void waitFor(int timeMs) {
    waitUntil([] { return false; }, timeMs);
}

double residentMb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression rss(u"VmRSS:\\s+(\\d+) kB"_s);
    const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

// Starts the stand-in on free loopback ports (seeding an empty folder with the large fleet) and
// gives the environment that points the app at it; empty when it did not come up.
QByteArray startStandin(QProcess &process, const QString &executable, const QString &folder) {
    QStringList arguments{u"serve"_s, u"--data"_s, folder, u"--main-port"_s, u"0"_s, u"--activation-port"_s,
                          u"0"_s,     u"--demo"_s};
    if (QDir(folder).isEmpty())
        arguments << u"--seed-large"_s;
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(executable, arguments);
    if (!process.waitForStarted())
        return {};
    static const QRegularExpression ready(u"ZELK_STANDIN_READY activation_port=(\\d+) main_port=(\\d+)"_s);
    QRegularExpressionMatch match;
    if (!waitUntil([&] { return (match = ready.match(QString::fromUtf8(process.peek(4096)))).hasMatch(); },
                   120000))
        return {};
    return "ZRV_BASE_URL=http://127.0.0.1:" + match.captured(1).toUtf8() +
           "\nZELK_LEDGER_API_URL=http://127.0.0.1:" + match.captured(2).toUtf8() + "/api\n";
}

// One screen change and its load, as measured.
struct Change {
    double opening = 0;
    double loading = 0;
    double showing = 0;
    // The same less the waits for the render thread.
    double loadingOwn = 0;
    double showingOwn = 0;
    double loadMs = 0; // how long the load took
};

struct Run {
    QQuickWindow *window = nullptr;
    DashboardController *shell = nullptr;
    Ticker *ticker = nullptr;
};

// Waits for the load of the controller that started at started, and the 500 ms after it.
bool measureLoad(const Run &run, QPointer<ScreenController> controller, qint64 started, Change &measured) {
    qint64 loaded = 0;
    const QMetaObject::Connection watching =
        QObject::connect(controller, &ScreenController::loadingChanged, controller, [&loaded, controller] {
            if (!controller->isLoading())
                loaded = now();
        });
    if (!waitUntil([&] { return loaded != 0 || !controller; }, 120000) || !controller) {
        std::fprintf(stderr, "the screen did not load\n");
        return false;
    }
    QObject::disconnect(watching);
    if (!controller->loadError().isNull()) {
        std::fprintf(stderr, "the screen failed to load: %s\n", qPrintable(controller->loadError().text()));
        return false;
    }
    waitFor(showingMs);
    const qint64 shown = now();
    measured.loading = run.ticker->worstMs(started, loaded);
    measured.showing = run.ticker->worstMs(loaded, shown);
    measured.loadingOwn = run.ticker->worstMs(started, loaded, true);
    measured.showingOwn = run.ticker->worstMs(loaded, shown, true);
    measured.loadMs = ms(loaded - started);
    return true;
}

// The controller of the screen shown (the workspace's Ctrl+K box has one too, which stays).
ScreenController *shownScreen(QQuickWindow *window) {
    for (ScreenController *controller : window->findChildren<ScreenController *>()) {
        if (!qobject_cast<QuickFindController *>(controller))
            return controller;
    }
    return nullptr;
}

// Chooses the sidebar's entry of the screen whose controller is a Controller and measures the
// screen's opening, its load and its first frames.
template <typename Controller> bool change(const Run &run, int index, Change &measured) {
    // The screen shown before, gone once the new one has replaced it.
    QPointer<ScreenController> before = shownScreen(run.window);
    const qint64 chosen = now();
    run.shell->selectFromSidebar(index);
    const size_t ticksBefore = run.ticker->count();
    QPointer<Controller> controller;
    if (!waitUntil([&] { return !before && run.ticker->count() > ticksBefore; }, 10000) ||
        !(controller = run.window->findChild<Controller *>()) || !controller->isLoading()) {
        std::fprintf(stderr, "the screen %d did not start loading\n", index);
        return false;
    }
    const qint64 started = now();
    measured.opening = run.ticker->worstMs(chosen, started);
    return measureLoad(run, controller.data(), started, measured);
}

// The screen shown loads again, as its Refresh button does: the lists it holds are replaced.
template <typename Controller> bool refresh(const Run &run, Change &measured) {
    QPointer<Controller> controller = run.window->findChild<Controller *>();
    if (!controller)
        return false;
    const qint64 started = now();
    controller->reload();
    measured.opening = 0;
    return measureLoad(run, controller.data(), started, measured);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void summarize(const char *screen, const std::vector<Change> &changes) {
    std::vector<double> opening, loading, showing;
    for (const Change &c : changes) {
        opening.push_back(c.opening);
        loading.push_back(c.loading);
        showing.push_back(c.showing);
    }
    const auto worst = [](const std::vector<double> &values) {
        return *std::max_element(values.begin(), values.end());
    };
    std::printf(
        "%-21s median / worst: opening %.1f / %.1f ms, loading %.1f / %.1f ms, showing %.1f / %.1f ms\n",
        screen, median(opening), worst(opening), median(loading), worst(loading), median(showing),
        worst(showing));
}

int bare() {
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1280; height: 800; visible: true; color: \"white\" }");
    if (engine.rootObjects().isEmpty())
        return 1;
    waitFor(settleMs);
    std::printf("VmRSS, a bare Qt Quick window: %.1f MB\n", residentMb());
    return 0;
}

int app(const QString &standin, QString folder, int loads, int laterSeconds) {
    QTemporaryDir scratch;
    if (folder.isEmpty())
        folder = scratch.path();
    QDir().mkpath(folder);
    QProcess server;
    const QByteArray environment = startStandin(server, standin, folder);
    if (environment.isEmpty()) {
        std::fprintf(stderr, "the stand-in %s did not start\n", qPrintable(standin));
        return 1;
    }

    bool started = false;
    [](QByteArray environment, bool *done) -> QCoro::Task<> {
        const Outcome<void> initialized = co_await capture(ZelkFleetApp::initialize(
            Environment::parse(environment),
            CredentialStore(u"zelk_fleet_bench_"_s + QString::number(QCoreApplication::applicationPid()))));
        if (initialized.failed())
            std::fprintf(stderr, "start-up failed: %s\n", qPrintable(initialized.error().text()));
        else
            *done = true;
    }(environment, &started);
    if (!waitUntil([&] { return started; }, 30000)) {
        std::fprintf(stderr, "the app did not start\n");
        return 1;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(u"qrc:/"_s);
    ZelkFleetApp::show(engine);
    if (engine.rootObjects().isEmpty())
        return 1;

    Run run;
    run.window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    Ticker ticker;
    run.ticker = &ticker;

    // Pairing (approved by the stand-in), then the dashboard's first load.
    if (!waitUntil([&] { return (run.shell = run.window->findChild<DashboardController *>()) != nullptr; },
                   60000)) {
        std::fprintf(stderr, "the dashboard did not open\n");
        return 1;
    }
    if (!waitUntil(
            [&] {
                auto *home = run.window->findChild<DashboardHomeController *>();
                return home && !home->isLoading() && home->machineCount() > 0;
            },
            120000)) {
        std::fprintf(stderr, "the dashboard did not load\n");
        return 1;
    }
    waitFor(1000);

    // Each screen opened from the sidebar, then loaded again with Refresh.
    struct Series {
        const char *name;
        std::vector<Change> changes;
    };
    Series machines{"machines"}, machinesAgain{"machines, refreshed"}, dashboard{"dashboard"},
        dashboardAgain{"dashboard, refreshed"};
    const auto step = [](Series &series, bool measured, const Change &c) {
        if (!measured)
            return false;
        series.changes.push_back(c);
        std::printf(
            "%-21s #%zu  opening %6.1f ms  loading %6.1f ms (own %5.1f)  showing %6.1f ms (own %5.1f)  "
            "(the load took %.0f ms)\n",
            series.name, series.changes.size(), c.opening, c.loading, c.loadingOwn, c.showing, c.showingOwn,
            c.loadMs);
        return true;
    };
    for (int i = 1; i <= loads + 1; ++i) {
        Change c;
        if (!step(machines, change<MachinesListController>(run, 2, c), c) ||
            !step(machinesAgain, refresh<MachinesListController>(run, c), c))
            return 1;
        if (i > loads)
            break;
        if (!step(dashboard, change<DashboardHomeController>(run, 0, c), c) ||
            !step(dashboardAgain, refresh<DashboardHomeController>(run, c), c))
            return 1;
    }
    for (const Series *series : {&machines, &machinesAgain, &dashboard, &dashboardAgain})
        summarize(series->name, series->changes);
    // The first machines list of the process also makes its cards' QML for the first time.
    const auto worstOf = [](const Change &c) { return std::max(c.loading, c.showing); };
    const double first = worstOf(machines.changes.front());
    double later = 0;
    for (const Series *series : {&machines, &machinesAgain, &dashboard, &dashboardAgain})
        for (size_t i = series == &machines ? 1 : 0; i < series->changes.size(); ++i)
            later = std::max(later, worstOf(series->changes[i]));
    std::printf(
        "goal, no frame delayed by more than %.0f ms while loading and showing: %s (the first machines "
        "list of the process %.1f ms, every other load %.1f ms)\n",
        goalMs, std::max(first, later) <= goalMs ? "met" : "not met", first, later);
    // The same for the app's own work: the waits for the render thread taken out.
    const auto ownOf = [](const Change &c) { return std::max(c.loadingOwn, c.showingOwn); };
    const double firstOwn = ownOf(machines.changes.front());
    double laterOwn = 0;
    for (const Series *series : {&machines, &machinesAgain, &dashboard, &dashboardAgain})
        for (size_t i = series == &machines ? 1 : 0; i < series->changes.size(); ++i)
            laterOwn = std::max(laterOwn, ownOf(series->changes[i]));
    std::printf("  less the waits for the render thread: %s (the first machines list %.1f ms, every other "
                "load %.1f ms)\n",
                std::max(firstOwn, laterOwn) <= goalMs ? "met" : "not met", firstOwn, laterOwn);

    waitFor(settleMs);
    auto *list = run.window->findChild<MachinesListController *>();
    std::printf("VmRSS, the app with %d machines listed: %.1f MB\n", list ? list->machineCount() : 0,
                residentMb());
    if (laterSeconds > 0) {
        waitFor(laterSeconds * 1000);
        std::printf("VmRSS, %d s later: %.1f MB\n", laterSeconds, residentMb());
    }

    engine.clearComponentCache();
    ZelkFleetApp::shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    benchClock().start();
    QApplication application(argc, argv);
    QGuiApplication::setOrganizationName(u"Zelk"_s);
    QGuiApplication::setApplicationName(u"zelk_fleet_bench"_s);
    QQuickStyle::setStyle(u"Material"_s);
    // The app's diagnostic lines are not what is measured; the render loop's timing is taken.
    QLoggingCategory::setFilterRules(u"zelk.*.debug=false\nqt.scenegraph.time.renderloop.debug=true"_s);
    forwardedHandler() = qInstallMessageHandler(takeRenderTimes);

    const QStringList arguments = application.arguments();
    const auto option = [&](const QString &name) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
    };
    if (arguments.contains(u"--bare"_s))
        return bare();
    const QString standin =
        option(u"--standin"_s).isEmpty() ? QStringLiteral(ZELK_STANDIN_EXECUTABLE) : option(u"--standin"_s);
    const int loads = option(u"--loads"_s).isEmpty() ? 5 : option(u"--loads"_s).toInt();
    return app(standin, option(u"--data"_s), std::max(1, loads), option(u"--later"_s).toInt());
}
