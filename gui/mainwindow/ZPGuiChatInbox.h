// Incoming chat messages taken a slice at a time, one slice per turn of the
// event loop: a burst is shown and stored in batches (one store transaction
// each), so the window keeps answering, calls included, while it lasts.
#pragma once

#include "ChatMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>

#include <functional>
#include <optional>

class ZPGuiChatInbox : public QObject
{
    Q_OBJECT
public:
    // Shows one message; the time to store it with, or none when it is not stored.
    using Show = std::function<std::optional<QDateTime>(const ChatMessage &message)>;
    // Stores the shown messages of one slice.
    using Store = std::function<void(const QList<QPair<ChatMessage, QDateTime>> &messages)>;
    static constexpr int sliceMs = 15;

    ZPGuiChatInbox(Show show, Store store, QObject *parent = nullptr);

    void add(const ChatMessage &message);
    int pending() const
    {
        return m_queue.size() - m_next;
    }

private:
    void takeSlice();

    Show m_show;
    Store m_store;
    QList<ChatMessage> m_queue;
    int m_next = 0;
    bool m_scheduled = false;
};
