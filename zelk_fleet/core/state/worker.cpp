#include "core/state/worker.h"

#include "net/json_value.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <chrono>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

class WorkerPool : public QThreadPool {
public:
    WorkerPool() {
        setMaxThreadCount(1);
        // The thread, and with it its JSON reader's buffers (tens of megabytes once it has read
        // a large fleet's export), ends soon after its last work; a screen's load keeps it.
        setExpiryTimeout(2000);
    }
};

Q_GLOBAL_STATIC(WorkerPool, pool)

// How long after the worker's last work the memory it freed is given back.
constexpr std::chrono::milliseconds freedMemoryDelay(1500);

} // namespace

QThreadPool *workerPool() {
    return pool();
}

void returnFreedMemorySoon() {
    static QPointer<QTimer> quiet;
    if (!quiet) {
        quiet = new QTimer(QCoreApplication::instance());
        quiet->setSingleShot(true);
        quiet->setInterval(freedMemoryDelay);
        QObject::connect(quiet, &QTimer::timeout, [] {
            (void)QtConcurrent::run(workerPool(), [] {
                // The JSON reader's buffers first: kept for the next answer of a load, they are
                // not wanted once the loads are over.
                JsonValue::releaseThreadBuffers();
#ifdef __GLIBC__
                malloc_trim(0);
#endif
            });
        });
    }
    quiet->start(); // again: the time runs from the last work
}
