// A far end's audio for the voice benchmarks and the media tests: 20 ms G.711 u-law packets sent
// from a socket to a port of 127.0.0.1 by a thread of their own until the sender is destroyed.
// Packet i leaves at its nominal time plus a random delay of up to jitterMs, never before packet
// i - 1; `payload` chooses its 160 bytes, and `onSent` (when set) hears of each packet sent with
// its monotonic send time. `header` (when set) may change packet i's SSRC, sequence number and
// timestamp (a stream switch).
#pragma once

#include <QtCore/QtGlobal>

#include <atomic>
#include <functional>
#include <thread>

class PacedRtpSender
{
public:
    using Payload = std::function<const char *(quint32 index)>;
    using SentHook = std::function<void(quint32 index, qint64 monotonicNs)>;
    using Header = std::function<void(quint32 index, quint32 &ssrc, quint16 &seq, quint32 &timestamp)>;

    PacedRtpSender(int socket, quint16 port, int jitterMs, Payload payload, SentHook onSent = {}, Header header = {});
    ~PacedRtpSender();
    quint64 sent() const
    {
        return m_sent;
    }
    static qint64 monotonicNs();

private:
    void run();

    int m_socket;
    quint16 m_port;
    int m_jitterMs;
    Payload m_payload;
    SentHook m_onSent;
    Header m_header;
    std::atomic<bool> m_stop{false};
    std::atomic<quint64> m_sent{0};
    std::thread m_thread;
};
