#pragma once
// The state every screen controller shares, and the two ways a screen talks to the server:
// a load (what the screen shows) and an operation (a change the user asked for).
//
// A screen's controller derives from ScreenController and writes each load and operation as
// one call; the fetch is a coroutine that does not touch the controller (a static or free
// function over ApiService), so only the helpers below touch it, and only while it exists:
//
//     void ClientsController::loadClients() {
//         runLoad(fetchClientLists(m_api), [this](ClientLists lists) { setLists(std::move(lists)); });
//     }
//     void ClientsController::deleteClient(const QString &customerId) {
//         runOperation(m_api->deleteClient(customerId), L10n::app()->clientDeleted());
//     }
//
// A load shows the busy indicator (loading) while it runs and the load-failure view (loadError)
// when it fails; an answer that a newer load has superseded is dropped, whatever it is. An
// operation marks the screen busy while it runs, shows the failure snackbar when it fails, and
// on success shows its message and loads the screen again. An operation that fails on the
// connection (a connection error: the request may have reached the server and been carried out,
// only its answer lost) also loads the screen again, once, so that the user sees what the server
// holds; what the user typed stays (see reloadAfterConnectionFailure). Nothing is changed or
// shown once the controller is gone (the screen was closed meanwhile).

#include "core/state/outcome.h"
#include "core/widgets/connection_error_widget.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <type_traits>
#include <utility>

class ScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each screen creates its own controller")
    // A load is running: the screen shows the busy indicator in place of its body.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    // The failure of the last load; null while loading and after a load that succeeded.
    Q_PROPERTY(ErrorInfo loadError READ loadError NOTIFY loadErrorChanged)
    // At least one operation is running.
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    enum class AfterSuccess { Reload, Stay };

    explicit ScreenController(QObject *parent = nullptr);
    ~ScreenController() override;

    bool isLoading() const { return m_loading; }
    ErrorInfo loadError() const { return m_loadError; }
    bool isBusy() const { return m_runningOperations > 0; }
    // Counts the loads started; the newest load is the only one whose answer is applied.
    quint64 loadGeneration() const { return m_loadGeneration; }

    // The screen's load: at open, on "Refresh" and "Retry", and after every successful change.
    Q_INVOKABLE virtual void reload() {}

Q_SIGNALS:
    void loadingChanged();
    void loadErrorChanged();
    void busyChanged();

protected:
    // Runs one load. When fetch succeeds, this load is still the newest and the controller still
    // exists, apply(value) stores what was fetched (apply() for a fetch without a value). A
    // failure of fetch, or an error raised by apply, becomes loadError. Returns whether the
    // answer was applied.
    template <typename T, typename Apply> QCoro::Task<bool> runLoad(QCoro::Task<T> fetch, Apply apply);

    // Runs one operation (a change: create, update, delete, restore, purge, switch). On success
    // shows successText (unless empty) and, with Reload, loads the screen again; on failure
    // shows the failure snackbar and, for a connection error, calls
    // reloadAfterConnectionFailure() once. Returns whether it succeeded.
    QCoro::Task<bool> runOperation(QCoro::Task<> operation, QString successText,
                                   AfterSuccess after = AfterSuccess::Reload);

    // The load after an operation failed on the connection: reload(), which keeps every form's
    // typed values. A screen whose own load puts the server's values into its form instead
    // (discarding what was typed, as its Refresh does) loads here without touching the form.
    virtual void reloadAfterConnectionFailure() { reload(); }

private:
    quint64 beginLoad();
    void finishLoad(const ErrorInfo &error);
    void setLoading(bool loading);
    void setLoadError(const ErrorInfo &error);
    void changeRunningOperations(int delta);

    bool m_loading = false;
    ErrorInfo m_loadError;
    quint64 m_loadGeneration = 0;
    int m_runningOperations = 0;
};

template <typename T, typename Apply>
QCoro::Task<bool> ScreenController::runLoad(QCoro::Task<T> fetch, Apply apply) {
    QPointer<ScreenController> self(this);
    const quint64 load = beginLoad();
    Outcome<T> outcome = co_await capture(std::move(fetch));
    if (!self || load != m_loadGeneration)
        co_return false;
    if (outcome.failed()) {
        finishLoad(outcome.error());
        co_return false;
    }
    std::exception_ptr applyFailure;
    try {
        if constexpr (std::is_void_v<T>)
            apply();
        else
            apply(outcome.takeValue());
    } catch (...) {
        applyFailure = std::current_exception();
    }
    finishLoad(ErrorInfo::from(applyFailure));
    co_return !applyFailure;
}
