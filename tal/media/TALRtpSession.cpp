/*
 * Runs one RTP session over UDP/IPv4 and times telephone-event round trips on it.
 * createNewRtpSession() opens it, then addRtpDestination() sets the peer and the payload defaults
 * and applies the DSCP value that setRTPSessionDSCP() stored before. For round trips a repeating
 * timer emits rttMeasureRequested, and the start and stop calls read one shared stopwatch. Atomics
 * carry the probe state between threads, while the pause before responses are enabled again is
 * always timed in this object's own thread.
 */
#include "TALRtpSession.h"

#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "NetworkMediaTexts.h"
#include "TALLogConfig.h"
#include "TalResultCodes.h"

#include "Tracewell.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <limits>

namespace
{
// RTP clock rates of the static payload types (RFC 3551 table 4).
unsigned staticClockRate(int payloadType)
{
    switch (payloadType) {
    case 0: // PCMU
    case 3: // GSM
    case 4: // G723
    case 8: // PCMA
    case 9: // G722, whose RTP clock stays 8000 Hz
    case 18: // G729
        return 8000;
    default:
        // 0 stands for a type without a fixed rate here, such as a dynamic one; the caller then
        // leaves the timestamp unit alone.
        return 0;
    }
}
} // namespace

TALRtpSession::TALRtpSession(const QString &lineName, const QString &logFile)
    : m_rttRequestTimer(new QTimer(this))
    , m_tosMarker(&tosm)
{
    // This logger belongs to the session, which deletes it in the destructor.
    m_logger = Tracewell::instance(QLatin1String(TALLog::tracewellInstance))
                   ->createFileLogger(QLatin1String(NetworkMediaTexts::rtpSessionName) + lineName, logFile);
    m_logger->setModuleName(QLatin1String(NetworkMediaTexts::rtpSessionName) + lineName);
    m_rttRequestTimer->setSingleShot(false);
    connect(m_rttRequestTimer, &QTimer::timeout, this, &TALRtpSession::rttMeasureRequested);
    m_transmissionParams.usePortRange = false;
    m_transmissionParams.portRangeLow = 5000;
    m_transmissionParams.portRangeHigh = 65534;
    // Started once and not restarted, so the elapsed values taken by start and stop share one
    // origin.
    m_rttStopwatch.start();
}

TALRtpSession::~TALRtpSession()
{
    qDebug() << NetworkMediaTexts::entering << NetworkMediaTexts::rtpSessionDtor;
    // Disconnected first so that no further probe is requested while the session is being torn
    // down.
    m_rttRequestTimer->disconnect();
    m_rttRequestTimer->stop();
    // Must come before the logger is deleted, because the session's callbacks, such as
    // OnSSRCCollision(), write to it.
    Destroy();
    delete m_logger;
    m_logger = nullptr;
    qDebug() << NetworkMediaTexts::leaving << NetworkMediaTexts::rtpSessionDtor;
}

int TALRtpSession::createNewRtpSession(int localPort,
                                       int lowPort,
                                       int highPort,
                                       bool negativeBuffers,
                                       const QHostAddress &bindAddress)
{
    // A starting value for a 16 kHz clock; setTimestampClockRate() replaces it once the codec is
    // known.
    m_sessionParams.ownTimestampUnit = 1.0 / 16000.0;
    m_sessionParams.minimumRTCPTransmissionInterval = 1.0;
    m_transmissionParams.bindIP = bindAddress.toIPv4Address();
    m_transmissionParams.portbase = quint16(localPort);
    m_transmissionParams.portRangeLow = quint16(lowPort);
    m_transmissionParams.portRangeHigh = quint16(highPort);
    m_transmissionParams.usePortRange = true;
    if (negativeBuffers) {
        m_transmissionParams.RTPSendBuffer = -1;
        m_transmissionParams.RTPReceiveBuffer = -1;
    }
    // Create() needs an inactive session, so calling this method again closes the old one first.
    if (IsActive())
        Destroy();
    if (IsActive())
        return TalRtpFlowCreateFailed; // creating over a live session would leak its sockets
    const int result = Create(m_sessionParams, m_transmissionParams);
    if (result < 0) {
        MediaLog::printf(m_logger,
                         TRWL::PRIO_ERROR,
                         "Could not create RTP Session! Error was: %s",
                         talrtp::RTPGetErrorString(result).c_str());
        return TalRtpFlowCreateFailed;
    }
    MediaLog::printf(m_logger,
                     TRWL::PRIO_DETAIL,
                     "Created RTP session with local port: %d",
                     int(m_transmissionParams.portbase));
    return 0;
}

int TALRtpSession::addRtpDestination(const QString &address, int port, int payloadType, unsigned timestampIncrement)
{
    const talrtp::RTPIPv4Address destination = translateQString2RTPAddress(address, port);
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QString(QLatin1String(NetworkMediaTexts::addingDestination)).arg(address).arg(port));
    // Added before any default is touched, so a failure leaves the payload type, increment and
    // current destination as they were.
    const int result = AddDestination(destination);
    if (result < 0) {
        MediaLog::text(m_logger,
                       TRWL::PRIO_ERROR,
                       QString(QLatin1String(NetworkMediaTexts::addDestinationFailed))
                           .arg(address)
                           .arg(port)
                           .arg(QString::fromStdString(talrtp::RTPGetErrorString(result))));
        return TalRtpDestinationFailed;
    }
    m_timestampIncrement = timestampIncrement;
    // An RTP payload type has 7 bits, so 0x88 is sent as 8.
    SetDefaultPayloadType(quint8(payloadType & 0xff) & 0x7f);
    SetDefaultMark(false);
    SetDefaultTimestampIncrement(timestampIncrement);
    SetMaximumPacketSize(3000);
    // For a dynamic payload type nothing is set here, and the negotiated rate has to come through
    // setTimestampClockRate().
    if (const unsigned rate = staticClockRate(payloadType & 0xff))
        setTimestampClockRate(rate);
    m_currentDestination = destination;
    // The result is not passed on: a marking failure is logged, but the destination stays in use.
    setRTPSessionDSCPForDestination(m_sessionDscp, address, port);
    return 0;
}

// Touches only the destination and its DSCP marking; the payload type, timestamp increment and
// clock rate set by addRtpDestination() carry on.
int TALRtpSession::changeRtpDestination(const talrtp::RTPIPv4Address &address)
{
    const int result = AddDestination(address);
    const QString text = translateRTPAddress2QString(address);
    if (result < 0) {
        const QString message = QString(QLatin1String(NetworkMediaTexts::changeDestinationFailed))
                                    .arg(text)
                                    .arg(address.GetPort())
                                    .arg(QString::fromStdString(talrtp::RTPGetErrorString(result)));
        qCritical() << message;
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, message);
        return TalRtpDestinationFailed;
    }
    m_currentDestination = address;
    setRTPSessionDSCPForDestination(m_sessionDscp, text, address.GetPort());
    return 0;
}

void TALRtpSession::setTimestampClockRate(unsigned hz)
{
    // A rate of 0 is ignored, which also avoids a division by zero.
    if (hz)
        SetTimestampUnit(1.0 / double(hz));
}

// Only stores the value; the socket is marked when a destination is set, so call this before
// addRtpDestination() or changeRtpDestination(). If the marker adjusts the value, the adjusted one
// is kept and used even though TalBadQosValue is returned.
int TALRtpSession::setRTPSessionDSCP(unsigned char dscp)
{
    const unsigned char v = m_tosMarker->adjustDscpValue(dscp, TAL::DSCP_POLICY_2);
    m_sessionDscp = v;
    if (v == dscp)
        return 0;
    MediaLog::text(m_logger,
                   TRWL::PRIO_WARNING,
                   QString(QLatin1String(NetworkMediaTexts::dscpAdjusted)).arg(dscp).arg(v));
    return TalBadQosValue;
}

int TALRtpSession::setRTPSessionDSCPForDestination(unsigned char dscp, const QString &address, int port)
{
    // 0 counts as no marking wanted and succeeds without touching the socket.
    if (dscp == 0)
        return 0;
    // The marker returns true on failure, the reverse of the usual sense.
    const bool failed = m_tosMarker->setDscpForSocket(GetRTPSocket(), dscp, address, port);
    if (failed) {
        MediaLog::text(
            m_logger,
            TRWL::PRIO_WARNING,
            QString(QLatin1String(NetworkMediaTexts::qosFailed)).arg(dscp).arg(address).arg(port).arg(int(failed)));
        return TalQosSetFailed;
    }
    return 0;
}

// Parses dotted IPv4 text only; host names are not resolved. A missing or non-numeric part becomes
// 0, and a part above 255 keeps its low byte, so 300 gives 44.
talrtp::RTPIPv4Address TALRtpSession::translateQString2RTPAddress(const QString &text, int port)
{
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    quint32 ip = 0;
    for (int i = 0; i < 4; ++i) {
        const quint8 byte = i < parts.size() ? quint8(parts.at(i).toUShort() & 0xff) : 0;
        // The first part lands in the top byte: 10 there contributes 0x0A000000. This is the
        // host-order form that QHostAddress also takes on the way back.
        ip |= quint32(byte) << (24 - 8 * i);
    }
    return talrtp::RTPIPv4Address(ip, quint16(port));
}

QString TALRtpSession::translateRTPAddress2QString(const talrtp::RTPIPv4Address &address)
{
    return QHostAddress(address.GetIP()).toString();
}

void TALRtpSession::enableRttDtmfMeasure(unsigned char code, quint32 intervalMs)
{
    m_rttRequestDtmfCode.store(code);
    // QTimer takes a signed int, so a period above 2147483647 ms is capped instead of turning
    // negative. An interval of 0 stops the probes, and a new period restarts a running timer.
    if (intervalMs > 0)
        m_rttRequestTimer->start(int(qMin<quint32>(intervalMs, std::numeric_limits<int>::max())));
    else
        m_rttRequestTimer->stop();
}

void TALRtpSession::enableRttDtmfResponse(unsigned char code, quint32 reEnableMs)
{
    m_rttResponseDtmfCode.store(code);
    m_rttResponseReEnableMs = reEnableMs;
    // Set last, so a thread that sees the flag also sees the new code and pause.
    m_rttResponseEnabled.store(true);
}

void TALRtpSession::startRttTimeMeasure()
{
    // Stored before the pending flag is raised, so whoever sees a pending request reads the
    // matching start time.
    m_rttStartNs.store(m_rttStopwatch.nsecsElapsed());
    m_rttRequestPending.store(true);
}

// Returns nanoseconds and is meaningful only after startRttTimeMeasure(); without it the result
// counts from the session's construction.
qint64 TALRtpSession::stopRttTimeMeasure()
{
    m_rttRequestPending.store(false);
    return m_rttStopwatch.nsecsElapsed() - m_rttStartNs.load();
}

unsigned char TALRtpSession::getRttRequestDtmfVolume()
{
    // Cycles through the 6-bit volume range of a telephone event: the first call gives 1, and 63
    // is followed by 0. Consecutive probes therefore differ in volume. The counter is not atomic,
    // so keep the calls to one thread.
    m_rttRequestDtmfVolume = (m_rttRequestDtmfVolume + 1) % 64;
    return m_rttRequestDtmfVolume;
}

void TALRtpSession::reEnableRttResponse()
{
    qDebug() << NetworkMediaTexts::rttResponseReEnabled << QDateTime::currentDateTimeUtc().toString();
    m_rttResponseEnabled.store(true);
}

void TALRtpSession::triggerReEnableRttResponse()
{
    // The single-shot timer is to run in this object's thread, which needs a running event loop. A
    // call from another thread is queued below and comes back through this branch. The flag itself
    // is not cleared here; disableRttResponse() does that.
    if (QThread::currentThread() == thread()) {
        qDebug() << NetworkMediaTexts::rttResponseCountdown;
        QTimer::singleShot(int(qMin<quint32>(m_rttResponseReEnableMs, std::numeric_limits<int>::max())),
                           this,
                           &TALRtpSession::reEnableRttResponse);
        return;
    }
    // Looked up by name at run time, so the method must stay a slot and the string must follow any
    // renaming.
    QMetaObject::invokeMethod(this, "triggerReEnableRttResponse", Qt::QueuedConnection);
}

void TALRtpSession::deleteCurrentPacket()
{
    BeginDataAccess();
    EndDataAccess();
}

void TALRtpSession::OnRTPPacket(talrtp::RTPPacket *, const talrtp::RTPTime &, const talrtp::RTPIPv4Address *)
{
}

// Only records the collision; a null sender address is logged as 0.
void TALRtpSession::OnSSRCCollision(talrtp::RTPSourceData *, const talrtp::RTPIPv4Address *from, bool isRtp)
{
    MediaLog::printf(m_logger,
                     TRWL::PRIO_WARNING,
                     "Detected a SSRC collision, ipaddress is %d, pkt is rtp: %s",
                     from ? int(from->GetIP()) : 0,
                     isRtp ? "true" : "false");
}

void TALRtpSession::OnRTCPReceiverReport(talrtp::RTPSourceData *)
{
}
