#include "LinkoraSignalQueue.h"

#include "Linkora.h"

#include <QtCore/QThread>

// Only the library thread collects: a signal emitted elsewhere goes at once.
// While the line is emitted a receiver in this thread may feed the library
// more (an injected message): its signals join the end of the line.
bool LinkoraSignalQueue::collecting() const
{
    return (m_depth > 0 || m_draining) && QThread::currentThread() == m_source->thread();
}

void LinkoraSignalQueue::append(Emission emission)
{
    if (m_next == m_line.size())
        m_since.start();
    m_line.push_back(std::move(emission));
}

void LinkoraSignalQueue::close()
{
    if (m_depth > 0 && --m_depth == 0)
        drain();
}

bool LinkoraSignalQueue::emitIfOlder(qint64 ns)
{
    if (m_draining || m_next >= m_line.size() || m_since.nsecsElapsed() < ns)
        return false;
    drain();
    return true;
}

void LinkoraSignalQueue::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    // An emission may append more (a receiver in this thread injects a
    // message): taken by index, the line may grow meanwhile.
    while (m_next < m_line.size()) {
        Emission emission = std::move(m_line[m_next++]);
        if (emission.call)
            emission.call();
        else
            m_source->sendQueuedAck(emission.ackUuid, emission.ackSocket);
    }
    m_line.clear();
    m_next = 0;
    m_draining = false;
}
