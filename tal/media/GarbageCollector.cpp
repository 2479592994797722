/*
 * Deletes retired devices once their threads have ended. A list of devices is parked in a numbered
 * line with a time stamp, and a timer then checks the lines that have rested long enough. Devices
 * whose thread has stopped are handed to deleteLater(), the others stay for a later pass, and
 * freeLine reports a line that has become empty. One mutex guards the lines, and start and stop
 * requests are carried over to the collector's own thread.
 */
#include "GarbageCollector.h"

#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "VirtualDevice.h"

#include "TalGlobals.h"

#include <QtCore/QThread>
#include <QtCore/QTimer>

GarbageCollector::GarbageCollector(Logger *logger)
    : m_timer(new QTimer(this))
    , m_lines(maxLines)
    , m_logger(logger)
{
    connect(m_timer, &QTimer::timeout, this, &GarbageCollector::disposeDevices, Qt::UniqueConnection);
    // A blocking queued connection makes the caller wait until the slot has run. Used from the
    // collector's own thread it would deadlock, which is why start() and stop() compare the
    // threads first.
    connect(this,
            &GarbageCollector::startRequested,
            this,
            &GarbageCollector::onStartRequest,
            Qt::BlockingQueuedConnection);
    connect(this,
            &GarbageCollector::stopRequested,
            this,
            &GarbageCollector::onStopRequest,
            Qt::BlockingQueuedConnection);
}

GarbageCollector::~GarbageCollector()
{
    // The timer belongs to the collector's thread: stop it there. Once that
    // thread has ended its timers are gone and nothing is left to stop.
    QThread *owner = thread();
    // The signal is sent only to a running thread: one that has ended would never run the slot,
    // and the destructor would wait for ever.
    if (owner == QThread::currentThread())
        onStopRequest();
    else if (owner && owner->isRunning())
        Q_EMIT stopRequested();
    // The logger is owned here and goes last, after the timer can no longer start a pass that
    // logs.
    delete m_logger;
}

void GarbageCollector::start()
{
    if (thread() == QThread::currentThread())
        onStartRequest();
    else
        Q_EMIT startRequested();
}

void GarbageCollector::stop()
{
    if (thread() == QThread::currentThread())
        onStopRequest();
    else
        Q_EMIT stopRequested();
}

void GarbageCollector::onStartRequest()
{
    // The interval is 100 ms, and it is also the shortest time before a line is tried again.
    m_timer->start(100);
}

void GarbageCollector::onStopRequest()
{
    // The timer stops before the loop is asked to end, so no further pass is started.
    m_timer->stop();
    Q_EMIT exitLoopRequested();
}

void GarbageCollector::collectVdList(int line, const QList<VirtualDevice *> &devices)
{
    QMutexLocker lock(&m_lock);
    for (VirtualDevice *device : devices)
        MediaLog::text(m_logger,
                       TRWL::PRIO_INFO,
                       QLatin1String(MediaCoreTexts::gcAdding) + device->getName()
                           + QLatin1String(MediaCoreTexts::gcAddingTail));
    // An index outside the range stores nothing.
    if (line < 0 || line >= maxLines)
        return;
    m_lines[line].stamp = QDateTime::currentDateTime();
    // The new list replaces what the line held, so a line should be used again only after its
    // freeLine.
    m_lines[line].devices = devices;
}

void GarbageCollector::flushVdList()
{
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(MediaCoreTexts::gcFlushing));
    QMutexLocker lock(&m_lock);
    // The devices are only forgotten here, not deleted. The stamps may stay, because
    // disposeDevices() skips an empty line.
    for (LineEntry &entry : m_lines)
        entry.devices.clear();
}

void GarbageCollector::disposeDevices()
{
    QMutexLocker lock(&m_lock);
    for (int i = 0; i < maxLines; ++i) {
        LineEntry &entry = m_lines[i];
        if (entry.devices.isEmpty() || !entry.stamp.isValid())
            continue;
        const QDateTime now = QDateTime::currentDateTime();
        // A line must be at least 201 ms old. One stored just after a tick is passed over at about
        // 100 and 200 ms and examined at about 300 ms.
        if (entry.stamp.msecsTo(now) < 201)
            continue;

        // The pass works on a copy, which is written back to the line at the end with the devices
        // that remain.
        QList<VirtualDevice *> pending = entry.devices;
        MediaLog::text(m_logger,
                       TRWL::PRIO_INFO,
                       QLatin1String(MediaCoreTexts::gcListInPos) + QString::number(i)
                           + QLatin1String(MediaCoreTexts::gcHas) + QString::number(pending.size())
                           + QLatin1String(MediaCoreTexts::gcDevicesToCheck));
        for (auto it = pending.begin(); it != pending.end();) {
            VirtualDevice *device = *it;
            MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(MediaCoreTexts::gcExamining) + device->getName());
            MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(MediaCoreTexts::gcAcquiring));
            QMutex *cdLock = muxCD;
            // The global mutex may be null, and is then skipped. tryLock(0) does not wait: if
            // another thread holds it, this device and those after it stay in the list for a later
            // tick.
            if (cdLock && !cdLock->tryLock(0)) {
                MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(MediaCoreTexts::gcCannotAcquire));
                break;
            }
            MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(MediaCoreTexts::gcAcquired));
            // The qualified call asks QThread itself, even if VirtualDevice has an isRunning() of
            // its own.
            const bool running = device->QThread::isRunning();
            if (cdLock)
                cdLock->unlock();
            MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(MediaCoreTexts::gcReleased));
            if (running) {
                MediaLog::text(m_logger,
                               TRWL::PRIO_WARNING,
                               QLatin1String(MediaCoreTexts::gcStillRunningHead) + device->getName()
                                   + QLatin1String(MediaCoreTexts::gcStillRunningTail));
                // A device still running renews the stamp of the whole line, so its remaining
                // devices rest for another 201 ms too.
                entry.stamp = QDateTime::currentDateTime();
                ++it;
                continue;
            }
            MediaLog::text(m_logger,
                           TRWL::PRIO_INFO,
                           QLatin1String(MediaCoreTexts::gcDeletingHead) + device->getName()
                               + QLatin1String(MediaCoreTexts::gcDeletingTail));
            // Cuts every connection from the device's signals, so no receiver hears from it while
            // it waits for deletion.
            QObject::disconnect(device, nullptr, nullptr, nullptr);
            // Deleted by the thread the device belongs to, after this pass.
            device->deleteLater();
            // erase() returns the next device, so the iterator is not advanced again.
            it = pending.erase(it);
        }
        if (MediaLog::wants(m_logger, TRWL::PRIO_DETAIL))
            *m_logger << TRWL::PRIO_DETAIL << MediaCoreTexts::gcTemplistHead << pending.size()
                      << MediaCoreTexts::gcTemplistTail << MediaCoreTexts::gcTemplistTbd << TRWL::endl;
        entry.devices = pending;
        if (pending.isEmpty()) {
            // Emitted with m_lock held, so a directly connected slot must not wait for another
            // thread that needs this lock.
            Q_EMIT freeLine(i);
            // An invalid stamp marks the line as idle until collectVdList() fills it again.
            entry.stamp = QDateTime();
        }
    }
}
