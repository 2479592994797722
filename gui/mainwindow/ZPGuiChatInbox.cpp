#include "ZPGuiChatInbox.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

ZPGuiChatInbox::ZPGuiChatInbox(Show show, Store store, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_store(std::move(store))
{
}

void ZPGuiChatInbox::add(const ChatMessage &message)
{
    m_queue.append(message);
    if (m_scheduled)
        return;
    // The messages already posted come first: the slice then takes them together.
    m_scheduled = true;
    QTimer::singleShot(0, this, &ZPGuiChatInbox::takeSlice);
}

void ZPGuiChatInbox::takeSlice()
{
    m_scheduled = false;
    QElapsedTimer spent;
    spent.start();
    QList<QPair<ChatMessage, QDateTime>> shown;
    while (m_next < m_queue.size()) {
        const ChatMessage &message = m_queue.at(m_next++);
        if (const std::optional<QDateTime> time = m_show(message))
            shown.append(qMakePair(message, *time));
        if (spent.elapsed() >= sliceMs)
            break;
    }
    if (!shown.isEmpty())
        m_store(shown);
    if (m_next < m_queue.size()) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &ZPGuiChatInbox::takeSlice);
        return;
    }
    m_queue.clear();
    m_next = 0;
}
