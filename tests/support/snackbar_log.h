#pragma once
// Every message the snackbar shows, in order, as soon as it is asked for: each one is taken
// and dismissed at once, so the next one shows without waiting for the first one's time.

#include "widgets/snackbar_queue.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

class SnackbarLog : public QObject {
public:
    SnackbarLog() {
        SnackbarQueue *queue = SnackbarQueue::instance();
        queue->clear();
        connect(queue, &SnackbarQueue::activeChanged, this, [this, queue] {
            if (!queue->isActive())
                return;
            messages.append(queue->text());
            QTimer::singleShot(0, queue, &SnackbarQueue::dismiss);
        });
    }
    ~SnackbarLog() override { SnackbarQueue::instance()->clear(); }

    QStringList messages;
};
