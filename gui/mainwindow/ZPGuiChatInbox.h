// Incoming chat messages taken a slice at a time, one slice per turn of the
// event loop: a burst is shown and stored in batches (one store transaction
// each), so the window keeps answering, calls included, while it lasts.
#pragma once

#include "ChatMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QTimer>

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
    // A slice's share of a turn, its store included: what follows in the same
    // turn (layout, painting, the other timers) needs its room as well.
    static constexpr int sliceMs = 8;
    // Messages a slice stores at least, unless showing them takes the whole slice.
    static constexpr int leastStored = 20;

    ZPGuiChatInbox(Show show, Store store, QObject *parent = nullptr);

    // Called after every slice, its store done.
    void setSliceDone(std::function<void()> done)
    {
        m_sliceDone = std::move(done);
    }
    void add(const ChatMessage &message);
    // Shows and stores every message still waiting, at once: the program is about to quit.
    void drain();
    int pending() const
    {
        return m_queue.size() - m_next;
    }

private:
    void takeSlice();
    bool m_draining = false;

    Show m_show;
    Store m_store;
    std::function<void()> m_sliceDone;
    QList<ChatMessage> m_queue;
    int m_next = 0;
    // A zero timer, not a posted call: posted calls one after the other would
    // hold the window's other timers back to every second turn.
    QTimer m_turn;
    // What storing one message cost in the last slice; a guess before the first.
    qint64 m_storeNsPerMessage = 100000;
};
