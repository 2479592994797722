/*
 * Sends a paced RTP stream to loopback from a thread that the constructor starts and the
 * destructor stops. For each index the loop fixes a departure time, sleeps until then, builds the
 * header, copies the payload and sends. The callbacks run on that thread, so whatever they use
 * must outlive the sender.
 */
#include "PacedRtpSender.h"

#include <QtCore/QtEndian>

#include <arpa/inet.h>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>

PacedRtpSender::PacedRtpSender(int socket, quint16 port, int jitterMs, Payload payload, SentHook onSent, Header header)
    : m_socket(socket)
    , m_port(port)
    , m_jitterMs(jitterMs)
    , m_payload(std::move(payload))
    , m_onSent(std::move(onSent))
    , m_header(std::move(header))
{
    m_thread = std::thread([this] {
        run();
    });
}

PacedRtpSender::~PacedRtpSender()
{
    m_stop = true;
    m_thread.join();
}

qint64 PacedRtpSender::monotonicNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void PacedRtpSender::run()
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(m_port);
    std::mt19937 random(62);
    std::uniform_int_distribution<qint64> delay(0, qint64(m_jitterMs) * 1000000);
    const qint64 start = monotonicNs();
    qint64 last = start;
    unsigned char packet[12 + 160];
    for (quint32 i = 0; !m_stop; ++i) {
        qint64 at = start + qint64(i) * 20000000 + (m_jitterMs > 0 ? delay(random) : 0);
        // With jitterMs 50, draws of 45 ms for packet 0 and 5 ms for packet 1 give 45 and 25 ms;
        // this moves packet 1 to 45 ms too.
        if (at < last)
            at = last;
        const timespec wake{time_t(at / 1000000000), long(at % 1000000000)};
        // An absolute deadline keeps the time spent sending from adding up as drift.
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
        last = at;
        packet[0] = 0x80;
        // The marker bit is set on packet 0 only; payload type 0 is PCMU.
        packet[1] = i == 0 ? 0x80 : 0x00;
        quint32 ssrc = 0x6201u;
        quint16 seq = quint16(i);
        quint32 timestamp = i * 160;
        if (m_header)
            m_header(i, ssrc, seq, timestamp);
        qToBigEndian<quint16>(seq, packet + 2);
        qToBigEndian<quint32>(timestamp, packet + 4);
        qToBigEndian<quint32>(ssrc, packet + 8);
        std::memcpy(packet + 12, m_payload(i), 160);
        // Stamped before sendto, so the time cannot fall after the packet's arrival.
        const qint64 sent = monotonicNs();
        if (::sendto(m_socket, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to) > 0) {
            ++m_sent;
            if (m_onSent)
                m_onSent(i, sent);
        }
    }
}
