/*
 * Sends a list of steps strictly in sequence and records how each ended. start() resets the state
 * and launches the coroutine run(), which awaits one send() at a time and reads the flag that
 * cancel() sets. m_running guards m_steps: the list is replaced only between runs, so run() can
 * index it across suspensions.
 */
#include "features/machines/controllers/machine_bulk_run.h"

#include "core/state/outcome.h"
#include "services/api_service.h"

#include <utility>

namespace {

// One step's request; a missing service fails the step like a refused request.
QCoro::Task<> send(QPointer<ApiService> api, MachineBulkRun::Step step) {
    ApiService &service = ApiService::require(api);
    if (step.update)
        co_await service.updateMachine(step.serial, std::move(*step.update));
    else
        co_await service.deleteMachine(step.serial);
}

} // namespace

MachineBulkRun::MachineBulkRun(ApiService *api, QObject *parent)
    : QObject(parent)
    , m_api(api) {}

bool MachineBulkRun::start(std::vector<Step> steps, bool deleting) {
    if (m_running || steps.empty())
        return false;
    m_steps = std::move(steps);
    m_result = Result{.deleting = deleting, .total = int(m_steps.size())};
    m_done = 0;
    m_cancel = false;
    m_running = true;
    Q_EMIT runningChanged();
    Q_EMIT progressChanged();
    run();
    return true;
}

void MachineBulkRun::cancel() {
    if (!m_running || m_cancel)
        return;
    m_cancel = true;
    Q_EMIT progressChanged();
}

QCoro::Task<> MachineBulkRun::run() {
    // Lives in the coroutine's frame, so it can still be tested after the object is destroyed
    // during a request; members may be read only after that test.
    QPointer<MachineBulkRun> self(this);
    for (size_t i = 0; i < m_steps.size(); ++i) {
        if (m_cancel) {
            // With 5 steps and a cancel during the second request, i is 2 here: three serials go
            // to notSent and done stays 2. A cancel during the last request leaves nothing unsent.
            for (size_t rest = i; rest < m_steps.size(); ++rest)
                m_result.notSent.push_back(m_steps[rest].serial);
            break;
        }
        const QString serial = m_steps[i].serial;
        Outcome<void> outcome = co_await capture(send(m_api, m_steps[i]));
        if (!self)
            co_return;
        if (outcome.failed())
            m_result.failures.push_back({serial, outcome.error()});
        else
            ++m_result.succeeded;
        ++m_done;
        Q_EMIT progressChanged();
    }
    // Cleared before the signals, so that a handler of finished() can already start the next run.
    m_running = false;
    Q_EMIT runningChanged();
    Q_EMIT finished();
}
