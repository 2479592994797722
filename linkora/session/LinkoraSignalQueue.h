// The signals and acknowledgements of one read of the socket, in the order
// the messages gave them. Emitted while each message is dispatched, every
// signal to a receiver in another thread posts an event that wakes that
// thread between two messages; emitted together when the read has been
// dispatched (still in the library thread, each signal before its
// message's acknowledgement), they reach the host in one wake-up.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class Linkora;
class QSslSocket;

// One signal with its arguments, or one acknowledgement. A type of the
// library's own, so that the containers of them stay out of its exported
// symbols. An acknowledgement (every message has one) is kept as its UUID
// and socket rather than as a call: no allocation for its closure.
struct Emission {
    std::function<void()> call; // empty for an acknowledgement
    QString ackUuid;
    QSslSocket *ackSocket = nullptr; // the socket it is due on
};

class LinkoraSignalQueue
{
public:
    explicit LinkoraSignalQueue(Linkora *source)
        : m_source(source)
    {
    }

    // Between open and the matching close the library thread's signals are
    // collected; the outermost close emits them.
    void open()
    {
        ++m_depth;
    }
    void close();
    // Emits what waits once the first of it has waited `ns`; true when it did.
    bool emitIfOlder(qint64 ns);
    // Emits what waits (a request is about to leave after it). Inside an
    // emission it does nothing: what waits comes after that one.
    void drain();
    // Something waits that a later step must not overtake.
    bool holds() const
    {
        return m_next < m_line.size() && collecting();
    }
    void append(Emission emission);

    // Emits `signal` with `args`, at once or, while collecting, with copies
    // of them when the line is emitted.
    template<typename... Params, typename... Args>
    void emitSignal(void (Linkora::*signal)(Params...), Args &&...args)
    {
        if (!collecting()) {
            (m_source->*signal)(std::forward<Args>(args)...);
            return;
        }
        Linkora *source = m_source;
        append({[source, signal, values = std::make_tuple(std::decay_t<Params>(std::forward<Args>(args))...)] {
            std::apply(
                [source, signal](const auto &...value) {
                    (source->*signal)(value...);
                },
                values);
        }});
    }

private:
    bool collecting() const;

    Linkora *m_source;
    // What waits is m_line from m_next on; emptied once all is emitted, so
    // its room stays for the next read.
    std::vector<Emission> m_line;
    size_t m_next = 0;
    QElapsedTimer m_since; // when the first of m_line was collected
    int m_depth = 0;
    bool m_draining = false;
};
