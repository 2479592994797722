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
    if (m_line.empty())
        m_since.start();
    m_line.push_back(std::move(emission));
}

void LinkoraSignalQueue::close()
{
    if (m_depth > 0 && --m_depth == 0)
        drain();
}

void LinkoraSignalQueue::emitIfOlder(qint64 ns)
{
    if (!m_line.empty() && m_since.nsecsElapsed() >= ns)
        drain();
}

void LinkoraSignalQueue::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    while (!m_line.empty()) {
        const Emission emission = std::move(m_line.front());
        m_line.pop_front();
        emission.call();
    }
    m_draining = false;
}
