/*
 * Keeps the loading, error and busy state of a screen and signals only real changes of it.
 * beginLoad() and finishLoad() enclose a load in runLoad, while runOperation counts operations
 * that may overlap and turns a failure into a message and a false result.
 */
#include "core/state/screen_controller.h"

#include "core/widgets/messages.h"

ScreenController::ScreenController(QObject *parent)
    : QObject(parent) {}

ScreenController::~ScreenController() = default;

quint64 ScreenController::beginLoad() {
    // runLoad compares the returned number after its wait; each new call makes the earlier ones
    // stale.
    ++m_loadGeneration;
    setLoadError({});
    setLoading(true);
    return m_loadGeneration;
}

void ScreenController::finishLoad(const ErrorInfo &error) {
    // The error is set first: otherwise a failed load would look like a successful one while
    // loadingChanged() is handled.
    setLoadError(error);
    setLoading(false);
}

void ScreenController::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void ScreenController::setLoadError(const ErrorInfo &error) {
    if (error == m_loadError)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

void ScreenController::changeRunningOperations(int delta) {
    // Only the steps from 0 to 1 and back signal: when the first of two operations ends, busy
    // stays true.
    const bool wasBusy = isBusy();
    m_runningOperations += delta;
    if (isBusy() != wasBusy)
        Q_EMIT busyChanged();
}

QCoro::Task<bool> ScreenController::runOperation(QCoro::Task<> operation, QString successText,
                                                 AfterSuccess after) {
    QPointer<ScreenController> self(this);
    changeRunningOperations(+1);
    const Outcome<void> outcome = co_await capture(std::move(operation));
    if (!self)
        co_return false;
    changeRunningOperations(-1);
    if (outcome.failed()) {
        const ErrorInfo error = outcome.error();
        Messages::instance()->showFailure(error);
        // The request may have arrived and been carried out, its answer lost on the way back.
        if (error.isConnectionError())
            reloadAfterConnectionFailure();
        co_return false;
    }
    if (!successText.isEmpty())
        Messages::instance()->show(successText);
    // reload() is started, not awaited: true means that the operation succeeded, not that fresh
    // data is in.
    if (after == AfterSuccess::Reload)
        reload();
    co_return true;
}
