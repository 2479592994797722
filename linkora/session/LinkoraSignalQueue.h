// The signals and acknowledgements of one read of the socket, in the order
// the messages gave them. Emitted while each message is dispatched, every
// signal to a receiver in another thread posts an event that wakes that
// thread between two messages; emitted together when the read has been
// dispatched (still in the library thread, each signal before its
// message's acknowledgement), they reach the host in one wake-up.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class Linkora;
class QSslSocket;

// A deferred signal: the call with copies of its arguments, kept in place,
// so a signal takes no allocation of its own.
class EmissionCall
{
public:
    EmissionCall() = default;
    template<typename Call, typename = std::enable_if_t<!std::is_same_v<std::decay_t<Call>, EmissionCall>>>
    explicit EmissionCall(Call &&call)
    {
        using C = std::decay_t<Call>;
        static_assert(sizeof(C) <= kRoom && alignof(C) <= alignof(std::max_align_t),
                      "a signal's arguments fit in the room of its emission");
        static_assert(std::is_nothrow_move_constructible_v<C>, "an emission moves without throwing");
        new (m_room) C(std::forward<Call>(call));
        m_ops = &opsOf<C>;
    }
    EmissionCall(EmissionCall &&other) noexcept
    {
        take(other);
    }
    EmissionCall &operator=(EmissionCall &&other) noexcept
    {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    EmissionCall(const EmissionCall &) = delete;
    EmissionCall &operator=(const EmissionCall &) = delete;
    ~EmissionCall()
    {
        reset();
    }

    explicit operator bool() const
    {
        return m_ops != nullptr;
    }
    void operator()()
    {
        m_ops->call(m_room);
    }

private:
    // The largest call event with the signal and its source takes 128.
    static constexpr std::size_t kRoom = 160;
    struct Ops {
        void (*call)(void *room);
        void (*moveTo)(void *to, void *from); // leaves `from` destroyed
        void (*destroy)(void *room);
    };
    template<typename C>
    static constexpr Ops opsOf = {[](void *room) {
                                      (*static_cast<C *>(room))();
                                  },
                                  [](void *to, void *from) {
                                      new (to) C(std::move(*static_cast<C *>(from)));
                                      static_cast<C *>(from)->~C();
                                  },
                                  [](void *room) {
                                      static_cast<C *>(room)->~C();
                                  }};

    void take(EmissionCall &other) noexcept
    {
        if (other.m_ops) {
            other.m_ops->moveTo(m_room, other.m_room);
            m_ops = other.m_ops;
            other.m_ops = nullptr;
        }
    }
    void reset() noexcept
    {
        if (m_ops) {
            m_ops->destroy(m_room);
            m_ops = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char m_room[kRoom];
    const Ops *m_ops = nullptr;
};

// One signal with its arguments, or one acknowledgement. A type of the
// library's own, so that the containers of them stay out of its exported
// symbols. An acknowledgement (every message has one) is kept as its UUID
// and socket rather than as a call: no allocation for its closure.
struct Emission {
    EmissionCall call; // empty for an acknowledgement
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
        Emission emission;
        emission.call =
            EmissionCall([source, signal, values = std::make_tuple(std::decay_t<Params>(std::forward<Args>(args))...)] {
                std::apply(
                    [source, signal](const auto &...value) {
                        (source->*signal)(value...);
                    },
                    values);
            });
        append(std::move(emission));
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
