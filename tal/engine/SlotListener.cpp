/*
 * Relays a shutdown() call as a signal after printing the current thread.
 */
#include "SlotListener.h"

#include "EngineTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>

void SlotListener::shutdown()
{
    qDebug() << EngineTexts::slotListenerShutdown << EngineTexts::currentThreadIs << QThread::currentThread();
    Q_EMIT requestInternalShutdown();
}
