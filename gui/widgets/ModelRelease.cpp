#include "ModelRelease.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QAbstractItemModel>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ModelRelease
{
void deleteLater(QAbstractItemModel *model)
{
    if (!model)
        return;
    model->setParent(nullptr);
    QPointer<QAbstractItemModel> guard(model);
    // Back in the event loop first, as a deferred deletion would be.
    QTimer::singleShot(0, model, [guard] {
        if (!guard)
            return;
        QAbstractItemModel *m = guard.data();
        // Without a thread until the worker takes it: an object may be moved from no thread to the current one.
        m->moveToThread(nullptr);
        QtConcurrent::run([m] {
            m->moveToThread(QThread::currentThread());
            delete m;
            returnFreedMemory();
        });
    });
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // One pass at a time is enough: a pass returns whatever is free when it runs.
    static std::atomic<bool> queued{false};
    if (queued.exchange(true))
        return;
    QtConcurrent::run([] {
        queued = false;
        malloc_trim(0);
    });
#endif
}

} // namespace ModelRelease
