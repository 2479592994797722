#include "ZPGuiChatInbox.h"

#include <QtCore/QElapsedTimer>

ZPGuiChatInbox::ZPGuiChatInbox(Show show, Store store, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_store(std::move(store))
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &ZPGuiChatInbox::takeSlice);
}

void ZPGuiChatInbox::add(const ChatMessage &message)
{
    m_queue.append(message);
    // The messages already posted come first: the slice then takes them together.
    if (!m_turn.isActive())
        m_turn.start();
}

void ZPGuiChatInbox::drain()
{
    m_turn.stop();
    m_draining = true;
    while (m_next < m_queue.size())
        takeSlice();
    m_draining = false;
    m_turn.stop();
}

void ZPGuiChatInbox::takeSlice()
{
    constexpr qint64 sliceNs = qint64(sliceMs) * 1000000;
    QElapsedTimer spent;
    spent.start();
    QList<QPair<ChatMessage, QDateTime>> shown;
    while (m_next < m_queue.size()) {
        const ChatMessage &message = m_queue.at(m_next++);
        if (const std::optional<QDateTime> time = m_show(message))
            shown.append(qMakePair(message, *time));
        // The store of what is shown comes out of the same slice. Its commit
        // costs the same for one message as for many, so the estimate, which
        // holds that share, does not cut a slice below a few messages.
        const qint64 showNs = spent.nsecsElapsed();
        if (!m_draining
            && (showNs >= sliceNs
                || (shown.size() >= leastStored && showNs + shown.size() * m_storeNsPerMessage >= sliceNs)))
            break;
    }
    if (!shown.isEmpty()) {
        QElapsedTimer storing;
        storing.start();
        m_store(shown);
        m_storeNsPerMessage = storing.nsecsElapsed() / shown.size();
    }
    if (m_sliceDone)
        m_sliceDone();
    if (m_next < m_queue.size()) {
        if (!m_draining)
            m_turn.start();
        return;
    }
    m_queue.clear();
    m_next = 0;
}
