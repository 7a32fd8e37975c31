#include "core/state/worker.h"

#include <QThreadPool>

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

} // namespace

QThreadPool *workerPool() {
    return pool();
}
