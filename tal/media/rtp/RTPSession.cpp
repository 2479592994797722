/*
 * Runs one RTP session over a pair of UDP sockets. Create opens the sockets and resets the state,
 * SendPacket numbers and sends media, and Poll drains both sockets, sorts packets into sources by
 * SSRC and sends RTCP reports when due. Accepted packets wait in their source until GetNextPacket
 * takes them, and DeletePacket returns them to the pool. m_dataMutex guards the receiving side and
 * m_sendMutex the sending side; where both are needed, the data lock is taken first. m_sendMutex
 * is not recursive, so methods that lock it must not be called with it held.
 */
#include "RTPSession.h"

#include "RTPPacket.h"
#include "RTPSourceData.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace talrtp
{

namespace
{
// Upper bound of the packet pool. At 2048 bytes a buffer, a full pool holds 8 MiB of datagrams.
constexpr size_t maxPooledPackets = 4096;
// Applies to each socket in turn, so a steady flood cannot keep Poll in its receive loop with the
// data lock held.
constexpr int maxDatagramsPerPoll = 256;
constexpr double sourceTimeoutSeconds = 30.0;

uint32_t randomWord()
{
    // One generator per thread, so callers need no lock around it.
    static thread_local std::mt19937 generator(std::random_device{}());
    return generator();
}

double randomFactor()
{
    // A word of 0 gives 0.5 and 2147483648 gives 1.0; a 5 second report interval thus varies from
    // 2.5 to just under 7.5 seconds.
    return 0.5 + double(randomWord()) / 4294967296.0; // [0.5, 1.5)
}

// Returns the descriptor, -1 when no socket could be set up and -2 when the bind failed; Create
// retries other ports on the second alone. The socket is non-blocking, which lets the receive
// loops end once the queue is empty. A negative buffer size keeps the system default, and port 0
// lets the kernel choose.
int openUdp(uint32_t bindIP, uint16_t port, int sendBuffer, int receiveBuffer)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (sendBuffer >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    if (receiveBuffer >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    // The kernel stamps each datagram as it arrives: a report's arrival time
    // must not include how late the reader got round to polling.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMP, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(bindIP);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -2;
    }
    return fd;
}

// One datagram into buffer; `arrival` is the kernel's time stamp of it, or
// now when there is none.
ssize_t receiveDatagram(int fd, uint8_t *buffer, size_t size, sockaddr_in &from, RTPTime &arrival)
{
    iovec part{buffer, size};
    // Aligned for cmsghdr, because the kernel's control data is read through pointers of that
    // type.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timeval))];
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &message, 0);
    if (n < 0)
        return n;
    for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMP && c->cmsg_len >= CMSG_LEN(sizeof(timeval))) {
            timeval stamp{};
            // Copied out, since CMSG_DATA need not be aligned for a timeval.
            std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
            arrival = RTPTime{uint32_t(stamp.tv_sec), uint32_t(stamp.tv_usec)};
            return n;
        }
    }
    arrival = RTPTime::CurrentTime();
    return n;
}

// Asks the socket itself, as after a bind to port 0 the kernel's choice is known nowhere else.
uint16_t boundPort(int fd)
{
    sockaddr_in addr{};
    socklen_t length = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length);
    return ntohs(addr.sin_port);
}
} // namespace

RTPSession::RTPSession()
{
    // Returning a packet never allocates.
    m_freePackets.reserve(maxPooledPackets);
    // The store owns the packets, while the free list holds plain pointers to idle ones. These
    // stay valid as the store grows, because the packets are allocated one by one.
    m_packetStore.reserve(maxPooledPackets);
}

RTPSession::~RTPSession()
{
    Destroy();
}

// Opens the sockets by one of three port rules, then resets the sending and receiving state and
// marks the session active as the last step. On failure it returns before any of that state is
// touched.
int RTPSession::Create(const RTPSessionParams &sessionParams, RTPUDPv4TransmissionParams &transmissionParams)
{
    if (m_active.load())
        return ERR_RTP_SESSION_ALREADYCREATED;
    const auto &tp = transmissionParams;
    // Opens RTP on the port and RTCP one above it. Both must succeed before the members are set;
    // if the second fails, the first is closed, so a retry starts with nothing open.
    auto openPair = [&](uint16_t port) -> int {
        const int rtp = openUdp(tp.bindIP, port, tp.RTPSendBuffer, tp.RTPReceiveBuffer);
        if (rtp < 0)
            return rtp == -1 ? ERR_RTP_CANTCREATESOCKET : ERR_RTP_CANTBINDSOCKET;
        const uint16_t rtpPort = boundPort(rtp);
        const int rtcp = openUdp(tp.bindIP, uint16_t(rtpPort + 1), tp.RTCPSendBuffer, tp.RTCPReceiveBuffer);
        if (rtcp < 0) {
            ::close(rtp);
            return rtcp == -1 ? ERR_RTP_CANTCREATESOCKET : ERR_RTP_CANTBINDSOCKET;
        }
        // Senders read the descriptors under the send lock.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_rtpSocket = rtp;
        m_rtcpSocket = rtcp;
        m_rtpPort = rtpPort;
        return 0;
    };

    int result = ERR_RTP_NOFREEPORTINRANGE;
    if (tp.portbase != 0) {
        result = openPair(tp.portbase);
    } else if (tp.usePortRange) {
        // Even RTP ports, RTCP one above, from a random point of the range on.
        const uint32_t low = (tp.portRangeLow + 1u) & ~1u;
        const uint32_t high = tp.portRangeHigh;
        // Port 0 would make the kernel choose outside the range, and the range must hold at least
        // one even port with its odd neighbour.
        if (low == 0 || high < low + 1)
            return ERR_RTP_INVALIDPORTRANGE;
        // For a range of 10001 to 10010, low becomes 10002 and there are 4 pairs, the last being
        // 10008 and 10009. Port 10010 is left out because its RTCP port would fall outside.
        const uint32_t pairs = (high - low + 1) / 2;
        const uint32_t start = randomWord() % pairs;
        for (uint32_t i = 0; i < pairs; ++i) {
            // Wraps round the range: with 4 pairs from 10002 and a start of 3, the order is 10008,
            // 10002, 10004, 10006.
            const uint16_t port = uint16_t(low + ((start + i) % pairs) * 2);
            result = openPair(port);
            // A failure to create a socket does not depend on the port, so trying further ones
            // would not help.
            if (result == 0 || result == ERR_RTP_CANTCREATESOCKET)
                break;
        }
        if (result == ERR_RTP_CANTBINDSOCKET)
            result = ERR_RTP_NOFREEPORTINRANGE;
    } else {
        for (int attempt = 0; attempt < 64; ++attempt) {
            // An ephemeral even port for RTP whose odd neighbour is free too.
            const int probe = openUdp(tp.bindIP, 0, -1, -1);
            if (probe < 0)
                return ERR_RTP_CANTCREATESOCKET;
            // Rounds an odd port down, 40001 to 40000. The probe must be closed before openPair,
            // which may want the very port it occupies.
            const uint16_t port = boundPort(probe) & ~1u;
            ::close(probe);
            result = openPair(port);
            // A bind failure means that one of the two ports is taken, so another probe is made;
            // other results end the search.
            if (result != ERR_RTP_CANTBINDSOCKET)
                break;
        }
    }
    if (result != 0)
        return result;

    // Tells the caller which RTP port was really bound, as it may have been picked from a range or
    // by the kernel.
    transmissionParams.portbase = m_rtpPort;
    m_params = sessionParams;
    m_timestampUnit = sessionParams.ownTimestampUnit > 0 ? sessionParams.ownTimestampUnit : 1.0 / 8000.0;
    if (m_params.cname.empty()) {
        // Zero filled and passed one byte short, so the name stays terminated even when it is cut
        // off.
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        m_params.cname = std::string("tal@") + host;
    }
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        // SSRC, sequence number and timestamp start at random values, as RFC 3550 asks.
        m_ssrc.store(randomWord());
        m_sequence = uint16_t(randomWord());
        m_sequenceCycles = 0;
        m_lastSentExtendedSequence.store(0);
        m_timestamp = randomWord();
        m_lastPacketTimestamp = m_timestamp;
        m_packetCount = m_octetCount = 0;
        m_sentSinceReport = false;
        // Until SetDefaultPayloadType is called again, the SendPacket overload that relies on
        // defaults returns an error.
        m_hasDefaultPayloadType = false;
        m_defaultMark = false;
        m_defaultIncrement = 0;
        m_destinations.clear();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_dataMutex);
        m_latchedRtp = m_latchedRtcp = false;
        m_ssrcLocked = false;
        m_releaseSsrcLock.store(false);
        m_conflictingAddresses.fill(ConflictingAddress());
        // Allocates a first stock of packets ahead of traffic. When the session is created again
        // after Destroy, the store is already filled and the loop adds nothing.
        while (m_packetStore.size() < 64) {
            m_packetStore.push_back(std::make_unique<RTPPacket>());
            m_freePackets.push_back(m_packetStore.back().get());
        }
    }
    const RTPTime now = RTPTime::CurrentTime();
    scheduleRtcp(now, 0.5); // the first report after half the interval (RFC 3550 6.2)
    // Set last: SendPacket and Poll turn back while it is false, so they do not meet
    // half-initialised state.
    m_active.store(true);
    return 0;
}

// Says BYE, closes the sockets and empties the source table; the packet store is kept for a later
// Create. A session that is not active is left alone, so a second call does nothing.
void RTPSession::Destroy()
{
    if (!m_active.load())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_dataMutex);
    // Must come before the send lock below, because sendRtcp takes that lock itself, and before
    // the sockets are closed.
    sendRtcp(RTPTime::CurrentTime(), true);
    {
        // A sender past its activity check holds the send lock: the descriptors go only after it,
        // and no later send finds them (a closed or reused number).
        std::lock_guard<std::mutex> sendLock(m_sendMutex);
        m_active.store(false);
        closeSockets();
        m_destinations.clear();
    }
    m_sources.clear();
    m_currentSource = 0;
    // Rebuilds the free list from the whole store, which also takes back the packets that were
    // still queued in the dropped sources.
    m_freePackets.clear();
    for (auto &packet : m_packetStore)
        m_freePackets.push_back(packet.get());
}

void RTPSession::closeSockets()
{
    if (m_rtpSocket >= 0)
        ::close(m_rtpSocket);
    if (m_rtcpSocket >= 0)
        ::close(m_rtcpSocket);
    // SendPacket tests for a negative descriptor under the send lock, so the reset has to happen
    // under that lock as well.
    m_rtpSocket = m_rtcpSocket = -1;
}

// Refuses a zero address or port and an address already listed, which would otherwise receive
// every packet twice. The SSRC lock belongs to the receiving side, so it is not changed here: an
// atomic flag asks admitsSource to release it at its next packet, and the data lock is not needed.
int RTPSession::AddDestination(const RTPIPv4Address &address)
{
    if (!m_active.load())
        return ERR_RTP_SESSION_NOTCREATED;
    if (address.GetIP() == 0 || address.GetPort() == 0)
        return ERR_RTP_INVALIDADDRESS;
    std::lock_guard<std::mutex> lock(m_sendMutex);
    for (const auto &d : m_destinations)
        if (d == address)
            return ERR_RTP_DESTINATIONEXISTS;
    m_destinations.push_back(address);
    // A new far end (a re-INVITE): its stream may come with any SSRC.
    m_releaseSsrcLock.store(true);
    return 0;
}

// With the list empty, SendPacket reports that there is no destination, and media from an address
// not yet latched is refused.
void RTPSession::ClearDestinations()
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_destinations.clear();
    m_releaseSsrcLock.store(true);
}

std::vector<RTPIPv4Address> RTPSession::GetDestinations() const
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    // Returns a copy, so the caller can walk it without the lock.
    return m_destinations;
}

int RTPSession::SetDefaultPayloadType(uint8_t payloadType)
{
    if (payloadType > 127)
        return ERR_RTP_INVALIDPAYLOADTYPE;
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_defaultPayloadType = payloadType;
    m_hasDefaultPayloadType = true;
    return 0;
}

int RTPSession::SetDefaultMark(bool mark)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_defaultMark = mark;
    return 0;
}

int RTPSession::SetDefaultTimestampIncrement(uint32_t increment)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_defaultIncrement = increment;
    return 0;
}

int RTPSession::SetMaximumPacketSize(size_t size)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    // Capped at the size of the stack buffer SendPacket builds in. The limit covers the 12-byte
    // header too: 160 bytes of payload need 172.
    m_maximumPacketSize = size < RTPPacket::maxPacketSize ? size : RTPPacket::maxPacketSize;
    return 0;
}

// Moves the media clock on without sending, as for a pause. The next packet then shows a jump in
// timestamp but none in sequence number, so a receiver can tell silence from loss.
int RTPSession::IncrementTimestampDefault()
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_timestamp += m_defaultIncrement;
    return 0;
}

void RTPSession::SetTimestampUnit(double secondsPerUnit)
{
    if (secondsPerUnit <= 0)
        return;
    // The unit is read under the data lock in handleRtp and under the send lock in sendRtcp, so a
    // change takes both, in the usual order.
    std::lock_guard<std::recursive_mutex> dataLock(m_dataMutex);
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_timestampUnit = secondsPerUnit;
}

int RTPSession::SendPacket(const void *data, size_t length)
{
    uint8_t payloadType;
    bool mark;
    uint32_t increment;
    {
        // The defaults are copied and the lock released before the other overload is called, since
        // it locks the same mutex.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (!m_hasDefaultPayloadType)
            return ERR_RTP_NODEFAULTPAYLOADTYPE;
        payloadType = m_defaultPayloadType;
        mark = m_defaultMark;
        increment = m_defaultIncrement;
    }
    return SendPacket(data, length, payloadType, mark, increment);
}

// Builds the packet once and sends the same bytes to the destinations. The lock is held from
// reading the sequence number to advancing it, so concurrent senders cannot use the same number.
int RTPSession::SendPacket(const void *data, size_t length, uint8_t payloadType, bool mark, uint32_t timestampIncrement)
{
    if (!m_active.load())
        return ERR_RTP_SESSION_NOTCREATED;
    // With the marker bit set, types 72 to 76 give a second byte of 200 to 204, which a receiver
    // sharing one port for both takes for RTCP.
    if (payloadType > 127 || (payloadType >= 72 && payloadType <= 76))
        return ERR_RTP_INVALIDPAYLOADTYPE;
    uint8_t buffer[RTPPacket::maxPacketSize];
    std::lock_guard<std::mutex> lock(m_sendMutex);
    // Destroy may have closed the sockets between the activity check above and taking the lock.
    if (m_rtpSocket < 0)
        return ERR_RTP_SESSION_NOTCREATED;
    if (12 + length > m_maximumPacketSize)
        return ERR_RTP_PACKETTOOLARGE;
    if (m_destinations.empty())
        return ERR_RTP_NODESTINATION;
    const size_t packetLength = RTPPacket::build(buffer,
                                                 sizeof buffer,
                                                 payloadType,
                                                 mark,
                                                 m_sequence,
                                                 m_timestamp,
                                                 m_ssrc.load(),
                                                 data,
                                                 length);
    int result = 0;
    for (const auto &d : m_destinations) {
        // Once a source is latched, its address replaces the destination list, and the loop ends
        // after one send.
        const RTPIPv4Address to = m_latchedRtp ? m_latchedRtpAddress : d;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(to.GetIP());
        addr.sin_port = htons(to.GetPort());
        // A failed send does not stop the loop, and the sequence number, counters and timestamp
        // below advance all the same.
        if (::sendto(m_rtpSocket, buffer, packetLength, 0, reinterpret_cast<sockaddr *>(&addr), sizeof addr) < 0)
            result = ERR_RTP_SENDFAILED;
        if (m_latchedRtp)
            break;
    }
    // Wrap count above, 16-bit number below: number 5 after one wrap is stored as 65541.
    m_lastSentExtendedSequence.store((uint64_t(m_sequenceCycles) << 16) | m_sequence);
    if (++m_sequence == 0)
        ++m_sequenceCycles;
    ++m_packetCount;
    // Counts payload bytes without the header, as the sender report's octet count requires.
    m_octetCount += uint32_t(length);
    // Timestamp and clock time of the same packet are kept as a pair; sendRtcp extrapolates the
    // media clock from them.
    m_lastPacketTimestamp = m_timestamp;
    m_lastPacketTime = RTPTime::CurrentTime();
    m_sentSinceReport = true;
    // Advanced after sending, so the increment describes the duration of this packet and shows in
    // the timestamp of the next.
    m_timestamp += timestampIncrement;
    return result;
}

// Does the session's receiving and its periodic reports, without waiting for traffic. Reports have
// no timer of their own: one falls due between two polls and goes out with the later one.
int RTPSession::Poll()
{
    if (!m_active.load())
        return ERR_RTP_SESSION_NOTCREATED;
    // The lock is recursive because callbacks run while it is held, and one that calls
    // DeletePacket locks it again.
    std::lock_guard<std::recursive_mutex> lock(m_dataMutex);
    receiveRtp();
    receiveRtcp();
    const RTPTime now = RTPTime::CurrentTime();
    if (now.GetDouble() >= m_nextRtcp) {
        // Cleared out before the report is built, so that departed sources get no report block.
        removeStaleSources(now);
        sendRtcp(now, false);
        scheduleRtcp(now, randomFactor());
    }
    return 0;
}

void RTPSession::scheduleRtcp(const RTPTime &now, double factor)
{
    // Falls back to 5 seconds when no interval is set; the factor of 0.5 used by Create then puts
    // the first report at 2.5 seconds.
    const double interval =
        m_params.minimumRTCPTransmissionInterval > 0 ? m_params.minimumRTCPTransmissionInterval : 5.0;
    m_nextRtcp = now.GetDouble() + interval * factor;
}

// Decides by address whether media is let in. A listed destination is accepted without latching.
// With latchFirstSource set, the first unlisted sender becomes the sole accepted address, and
// SendPacket then answers to it, which suits a far end behind NAT.
bool RTPSession::acceptsRtpFrom(const RTPIPv4Address &from)
{
    if (m_latchedRtp)
        return from == m_latchedRtpAddress;
    // SendPacket reads the latch under this lock, so it is set under it too.
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (m_destinations.empty())
        return false;
    for (const auto &d : m_destinations)
        if (d == from)
            return true;
    if (m_params.latchFirstSource) {
        m_latchedRtp = true;
        m_latchedRtpAddress = from;
        return true;
    }
    return false;
}

// For a destination on port 4000, reports may come from 4001 or 4000 of the same host. Failing
// that, a host already latched for media may send them from any port, and that port is then
// latched for our own reports as well.
bool RTPSession::acceptsRtcpFrom(const RTPIPv4Address &from)
{
    if (m_latchedRtcp)
        return from == m_latchedRtcpAddress;
    std::lock_guard<std::mutex> lock(m_sendMutex);
    for (const auto &d : m_destinations) {
        // RTCP on the next port, or multiplexed on the RTP port.
        if (d.GetIP() == from.GetIP() && (from.GetPort() == uint16_t(d.GetPort() + 1) || from.GetPort() == d.GetPort()))
            return true;
    }
    if (m_latchedRtp && from.GetIP() == m_latchedRtpAddress.GetIP()) {
        m_latchedRtcp = true;
        m_latchedRtcpAddress = from;
        return true;
    }
    return false;
}

// Reuses an idle packet or grows the store up to its cap, then returns null. A new packet is not
// put on the free list here; it gets there when it is given back.
RTPPacket *RTPSession::allocatePacket()
{
    if (m_freePackets.empty()) {
        if (m_packetStore.size() >= maxPooledPackets)
            return nullptr;
        m_packetStore.push_back(std::make_unique<RTPPacket>());
        return m_packetStore.back().get();
    }
    RTPPacket *packet = m_freePackets.back();
    m_freePackets.pop_back();
    return packet;
}

void RTPSession::receiveRtp()
{
    // One byte more than a packet may have: a longer datagram is cut to 2049 bytes, which
    // RTPPacket::parse refuses, instead of passing as a complete one of 2048.
    uint8_t buffer[RTPPacket::maxPacketSize + 1];
    for (int i = 0; i < maxDatagramsPerPoll; ++i) {
        sockaddr_in addr{};
        RTPTime arrival;
        const ssize_t n = receiveDatagram(m_rtpSocket, buffer, sizeof buffer, addr, arrival);
        // Reached when the queue is empty, the normal end of the loop, as well as on a socket
        // error.
        if (n < 0)
            return;
        const RTPIPv4Address from(ntohl(addr.sin_addr.s_addr), ntohs(addr.sin_port));
        handleRtp(buffer, size_t(n), from, RTPTime::CurrentTime(), arrival);
    }
}

// Media packets keep the time the reader took them (what its buffer and
// clock work from); reports keep their arrival, for the round trip.
void RTPSession::handleRtp(const uint8_t *data,
                           size_t length,
                           const RTPIPv4Address &from,
                           const RTPTime &now,
                           const RTPTime &arrival)
{
    // RTCP multiplexed on the RTP port (RFC 5761): second byte 200 to 204.
    if (length >= 2 && data[1] >= 200 && data[1] <= 204) {
        if (!acceptsRtcpFrom(from)) {
            m_droppedForeign.fetch_add(1);
            return;
        }
        // The visitor callbacks carry neither address nor time, so both must be stored before
        // parsing starts.
        m_rtcpFrom = from;
        m_rtcpReceiveTime = arrival;
        if (!RTCPCompound::parse(data, length, *this))
            m_droppedInvalid.fetch_add(1);
        return;
    }
    if (!acceptsRtpFrom(from)) {
        m_droppedForeign.fetch_add(1);
        return;
    }
    // From here on the packet has to go back to the free list on each path where no source takes
    // it, otherwise the pool shrinks.
    RTPPacket *packet = allocatePacket();
    if (!packet) {
        m_droppedInvalid.fetch_add(1);
        return;
    }
    if (!packet->parse(data, length)) {
        m_freePackets.push_back(packet);
        m_droppedInvalid.fetch_add(1);
        return;
    }
    // The kernel's arrival time, not when the reader polled: jitter and arrival figures use it.
    packet->SetReceiveTime(arrival);
    if (packet->GetSSRC() == m_ssrc.load()) {
        // Someone else uses our SSRC: pick a new one (RFC 3550 8.2) and drop the packet. Our own
        // packets sent back (a media loop) would otherwise change it at every packet.
        if (!isOwnTrafficLooped(from, now)) {
            // The callback runs while the old SSRC is still in force, and its source argument is
            // null when no source is known under that number.
            OnSSRCCollision(GetSourceInfo(packet->GetSSRC()), &from, true);
            m_ssrc.store(randomWord());
        }
        m_freePackets.push_back(packet);
        return;
    }
    if (!admitsSource(packet, from, now)) {
        m_freePackets.push_back(packet);
        return;
    }
    RTPSourceData *source = sourceFor(packet->GetSSRC(), from);
    // The reciprocal of the unit is the clock rate: 1/8000 second becomes 8000 per second. No
    // source is available when the table is full.
    if (!source || !source->acceptPacket(packet, 1.0 / m_timestampUnit)) {
        m_freePackets.push_back(packet);
        return;
    }
    // The first source heard holds the stream; another takes it only as admitsSource allows, so a
    // stream interleaved from the start is not played beside it.
    if (!m_ssrcLocked) {
        m_ssrcLocked = true;
        m_lockedSsrc = source->GetSSRC();
    }
    OnRTPPacket(packet, now, &from);
}

// True when our SSRC already came from `from` lately; otherwise `from` is kept as the address of
// a collision, in the place of the entry heard least lately.
bool RTPSession::isOwnTrafficLooped(const RTPIPv4Address &from, const RTPTime &now)
{
    const double t = now.GetDouble();
    ConflictingAddress *oldest = &m_conflictingAddresses.front();
    for (ConflictingAddress &entry : m_conflictingAddresses) {
        // An entry with a negative time never matches. On the first collision from an address the
        // SSRC is changed; if our packets with the new SSRC come back from there in time, they
        // match here and are just dropped.
        if (entry.lastSeen >= 0 && entry.address == from && t - entry.lastSeen <= conflictingAddressSeconds) {
            // Renewed at each match, so a lasting loop does not expire while it keeps sending.
            entry.lastSeen = t;
            return true;
        }
        // Entries with a negative time sort lowest, so they are filled before one in use is
        // replaced.
        if (entry.lastSeen < oldest->lastSeen)
            oldest = &entry;
    }
    oldest->address = from;
    oldest->lastSeen = t;
    return false;
}

// Once locked, packets of another SSRC are refused while the locked source is live; a new SSRC
// takes over once the locked one has missed three of its packets (half a packet time spared for
// arrival jitter) or said BYE, and the newcomer has passed its probation. The probation runs
// while the lock holds, so a stream that replaced the locked one is played from that moment;
// a stream interleaved with a live one never gets there.
bool RTPSession::admitsSource(RTPPacket *packet, const RTPIPv4Address &from, const RTPTime &)
{
    // Reads and clears the flag in one atomic step, so a request made at the same moment by
    // another thread is not lost.
    if (m_releaseSsrcLock.exchange(false))
        m_ssrcLocked = false;
    const uint32_t ssrc = packet->GetSSRC();
    if (!m_ssrcLocked || ssrc == m_lockedSsrc)
        return true;
    RTPSourceData *candidate = sourceFor(ssrc, from);
    // Checked before the silence test, so that the newcomer's probation goes on while its packets
    // are still refused.
    const bool sequential = candidate && candidate->checkProbation(packet->GetSequenceNumber());
    const RTPSourceData *locked = GetSourceInfo(m_lockedSsrc);
    // The locked source may already have been removed as stale; then there is no silence to
    // measure and probation alone decides.
    if (locked && !locked->byeReceived) {
        const double silence = packet->GetReceiveTime().GetDouble() - locked->INF_GetLastRtpArrival().GetDouble();
        const double packetTime = locked->packetSeconds(m_timestampUnit, defaultPacketSeconds);
        // With a count of three and packets of 20 ms, the newcomer is refused until the locked
        // source has been silent for 50 ms.
        if (silence < (ssrcLockQuietPackets - 0.5) * packetTime) {
            m_droppedOtherSource.fetch_add(1);
            return false;
        }
    }
    if (!sequential)
        return false;
    // The lock moves with this packet, so the previous source now has to qualify like any other
    // newcomer.
    m_lockedSsrc = ssrc;
    return true;
}

// Drains the RTCP socket in the same way as receiveRtp. A datagram from a foreign address is
// counted and skipped, so it does not hold up those queued behind it.
void RTPSession::receiveRtcp()
{
    uint8_t buffer[RTPPacket::maxPacketSize];
    for (int i = 0; i < maxDatagramsPerPoll; ++i) {
        sockaddr_in addr{};
        RTPTime arrival;
        const ssize_t n = receiveDatagram(m_rtcpSocket, buffer, sizeof buffer, addr, arrival);
        if (n < 0)
            return;
        const RTPIPv4Address from(ntohl(addr.sin_addr.s_addr), ntohs(addr.sin_port));
        if (!acceptsRtcpFrom(from)) {
            m_droppedForeign.fetch_add(1);
            continue;
        }
        m_rtcpFrom = from;
        m_rtcpReceiveTime = arrival;
        if (!RTCPCompound::parse(buffer, size_t(n), *this))
            m_droppedInvalid.fetch_add(1);
    }
}

// Finds a source or creates it. The cap of 64 keeps datagrams with ever new SSRCs from growing the
// table without end; callers must handle null. Sources are allocated singly, so pointers to them
// survive growth of the vector.
RTPSourceData *RTPSession::sourceFor(uint32_t ssrc, const RTPIPv4Address &from)
{
    if (RTPSourceData *source = GetSourceInfo(ssrc))
        return source;
    if (m_sources.size() >= 64)
        return nullptr;
    m_sources.push_back(std::make_unique<RTPSourceData>(ssrc, from));
    return m_sources.back().get();
}

void RTPSession::onSenderReport(uint32_t ssrc, const RTCPSenderInfo &info)
{
    if (ssrc == m_ssrc.load())
        return;
    // Keeps the middle 32 of the 64 NTP bits, the form used in a report block's lsr field:
    // 0x11223344 and 0x55667788 give 0x33445566.
    if (RTPSourceData *source = sourceFor(ssrc, m_rtcpFrom))
        source->onSenderReport((info.ntpMsw << 16) | (info.ntpLsw >> 16), m_rtcpReceiveTime);
}

// Creates the source if need be, so a peer that sends reports but no media is known too.
void RTPSession::onReceiverReport(uint32_t ssrc)
{
    if (ssrc == m_ssrc.load())
        return;
    if (RTPSourceData *source = sourceFor(ssrc, m_rtcpFrom)) {
        source->heard(m_rtcpReceiveTime);
        OnRTCPReceiverReport(source);
    }
}

void RTPSession::onReportBlock(uint32_t reporterSsrc, const RTCPReportBlock &block)
{
    // Blocks about other senders say nothing about our stream. After an SSRC change, those still
    // naming the old number are skipped too.
    if (block.ssrc != m_ssrc.load() || reporterSsrc == m_ssrc.load())
        return;
    // A lookup is enough, because parse has already announced the reporter of this block.
    if (RTPSourceData *source = GetSourceInfo(reporterSsrc))
        source->onReportOnUs(block, m_rtcpReceiveTime);
}

// Only marks the source, since packets may still be queued in it; removeStaleSources drops it once
// they are taken. An unknown SSRC is ignored.
void RTPSession::onBye(uint32_t ssrc)
{
    if (RTPSourceData *source = GetSourceInfo(ssrc))
        source->byeReceived = true;
}

void RTPSession::removeStaleSources(const RTPTime &now)
{
    for (size_t i = 0; i < m_sources.size();) {
        RTPSourceData *source = m_sources[i].get();
        const bool stale = now.GetDouble() - source->INF_GetLastHeardTime().GetDouble() > sourceTimeoutSeconds;
        // A source with packets still waiting is kept, even after a BYE or long silence, until the
        // reader has emptied it.
        if ((stale || source->byeReceived) && !source->HasData()) {
            m_sources.erase(m_sources.begin() + long(i));
            // Keeps the cursor on the same source: at 3, with index 1 erased, it becomes 2. The
            // loop index stays put, as the next source has moved into its place.
            if (m_currentSource > i)
                --m_currentSource;
        } else {
            ++i;
        }
    }
}

// Called with the data lock held, which protects the source list. What it needs from the sending
// side is copied under the send lock, and the socket is written after that lock is released.
void RTPSession::sendRtcp(const RTPTime &now, bool bye)
{
    std::vector<RTCPReportBlock> blocks;
    blocks.reserve(m_sources.size());
    for (auto &source : m_sources) {
        RTCPReportBlock block;
        if (source->makeReportBlock(block, now))
            blocks.push_back(block);
    }
    RTCPSenderInfo info;
    bool sender;
    std::vector<RTPIPv4Address> destinations;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        // A session that has sent media since its last report sends an SR with sender info,
        // otherwise an RR.
        sender = m_sentSinceReport;
        m_sentSinceReport = false;
        if (sender) {
            now.ntp(info.ntpMsw, info.ntpLsw);
            const double elapsed = now.GetDouble() - m_lastPacketTime.GetDouble();
            // Carries the last packet's timestamp forward to the report time, so it matches the
            // NTP time beside it: half a second at 1/8000 adds 4000. The step through int64_t lets
            // large or negative values wrap, where a direct conversion from double would be
            // undefined.
            info.rtpTimestamp = m_lastPacketTimestamp + uint32_t(int64_t(elapsed / m_timestampUnit));
            info.packetCount = m_packetCount;
            info.octetCount = m_octetCount;
        }
        destinations = m_destinations;
    }
    if (destinations.empty())
        return;
    // Ample room: the largest compound build can make is 772 bytes of SR, 268 of SDES and 8 of
    // BYE, 1048 in all.
    uint8_t buffer[RTPPacket::maxPacketSize];
    const size_t length = RTCPCompound::build(buffer,
                                              sizeof buffer,
                                              m_ssrc.load(),
                                              sender ? &info : nullptr,
                                              blocks,
                                              m_params.cname,
                                              bye);
    if (!length)
        return;
    for (const auto &d : destinations) {
        const RTPIPv4Address to =
            m_latchedRtcp ? m_latchedRtcpAddress : RTPIPv4Address(d.GetIP(), uint16_t(d.GetPort() + 1));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(to.GetIP());
        addr.sin_port = htons(to.GetPort());
        if (::sendto(m_rtcpSocket, buffer, length, 0, reinterpret_cast<sockaddr *>(&addr), sizeof addr) >= 0)
            m_rtcpSent.fetch_add(1);
        // With a latched address, further rounds would send the same report there again.
        if (m_latchedRtcp)
            break;
    }
}

// Starts a walk over the sources by index. It takes no lock itself, so the walk has to be kept
// apart from a Poll on another thread, which can add or erase sources.
bool RTPSession::GotoFirstSource()
{
    m_currentSource = 0;
    return !m_sources.empty();
}

bool RTPSession::GotoNextSource()
{
    // At the end the cursor stays on the last source, so GetCurrentSourceInfo still returns it.
    if (m_currentSource + 1 >= m_sources.size())
        return false;
    ++m_currentSource;
    return true;
}

// Searches from the front at each call, so earlier sources are served first. When none has data,
// the cursor does not move.
bool RTPSession::GotoFirstSourceWithData()
{
    for (size_t i = 0; i < m_sources.size(); ++i) {
        if (m_sources[i]->HasData()) {
            m_currentSource = i;
            return true;
        }
    }
    return false;
}

RTPSourceData *RTPSession::GetCurrentSourceInfo()
{
    // The cursor can lie past the end when the list is empty or its last source was erased; the
    // result is then null.
    return m_currentSource < m_sources.size() ? m_sources[m_currentSource].get() : nullptr;
}

RTPSourceData *RTPSession::GetSourceInfo(uint32_t ssrc)
{
    for (auto &source : m_sources)
        if (source->GetSSRC() == ssrc)
            return source.get();
    return nullptr;
}

int RTPSession::GetSourceCount() const
{
    return int(m_sources.size());
}

// Takes a packet out of the current source. The caller holds it from then on and gives it back
// with DeletePacket.
RTPPacket *RTPSession::GetNextPacket()
{
    RTPSourceData *source = GetCurrentSourceInfo();
    return source ? source->takePacket() : nullptr;
}

// Returns the packet to the pool for reuse, so its payload pointer must not be used afterwards.
// Null is accepted, which allows passing on an empty result of GetNextPacket.
void RTPSession::DeletePacket(RTPPacket *packet)
{
    if (!packet)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_dataMutex);
    m_freePackets.push_back(packet);
}

} // namespace talrtp
