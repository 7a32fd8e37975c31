#pragma once
// One change applied to several machines: one request per machine (an update, or a delete),
// sent one after the other, each once the one before has answered, since the server takes one
// machine per request. Progress is done of total; cancel() stops before the next request (the
// one on the way is answered first and counts). The run ends with finished(), after which
// result() says what happened to each machine: the succeeded count, each failure with its
// serial and error, and the serials a cancel left unsent.
//
// It belongs to the screen's controller: destroyed with it (the screen closed), it sends
// nothing more and signals nothing; start() refuses a second run while one goes.

#include "core/widgets/connection_error_widget.h"
#include "features/machines/models/machine.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

#include <QCoroTask>

#include <optional>
#include <vector>

class ApiService;

class MachineBulkRun : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The machines list controller provides it")
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    // Requests answered so far, of total.
    Q_PROPERTY(int done READ done NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY runningChanged)
    // A cancel was asked for: no request follows the one on the way.
    Q_PROPERTY(bool cancelling READ isCancelling NOTIFY progressChanged)

public:
    // One machine's request: its update, or its deletion without update.
    struct Step {
        QString serial;
        std::optional<MachineUpdate> update;
    };
    struct Failure {
        QString serial;
        ErrorInfo error;
    };
    struct Result {
        bool deleting = false;
        int total = 0;
        int succeeded = 0;
        std::vector<Failure> failures;
        std::vector<QString> notSent; // left by a cancel
    };

    explicit MachineBulkRun(ApiService *api, QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    int done() const { return m_done; }
    int total() const { return int(m_steps.size()); }
    bool isCancelling() const { return m_cancel; }
    const Result &result() const { return m_result; }

    // Starts sending steps; false (nothing sent) while a run goes or without steps.
    bool start(std::vector<Step> steps, bool deleting);
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void runningChanged();
    void progressChanged();
    void finished();

private:
    QCoro::Task<> run();

    QPointer<ApiService> m_api;
    std::vector<Step> m_steps;
    Result m_result;
    int m_done = 0;
    bool m_running = false;
    bool m_cancel = false;
};
