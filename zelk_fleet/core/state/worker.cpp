#include "core/state/worker.h"

#include <QThreadPool>

namespace {

class WorkerPool : public QThreadPool {
public:
    WorkerPool() { setMaxThreadCount(1); }
};

Q_GLOBAL_STATIC(WorkerPool, pool)

} // namespace

QThreadPool *workerPool() {
    return pool();
}
