/*
 * Keeps a pool of MoIpLine objects: it creates them, hands them out, finds them again and deletes
 * them. Limits are set first, then allocateLineMemory() creates the SIP lines and forwards their
 * signals as the manager's own. A caller gets a line already reserved from getFreeLine(), and the
 * garbage collector's freeLine signal later makes it available again. The count m_createdLines
 * bounds the loops over the pool, and m_poolLock covers reserving and releasing.
 */
#include "MoIpLineManager.h"

#include "EngineSettings.h"
#include "GarbageCollector.h"
#include "MediaCoreTexts.h"
#include "MediaLog.h"
#include "MoIpLine.h"
#include "MoIpLineManagerTexts.h"
#include "NetMediaFlowStats.h"
#include "TALLogConfig.h"
#include "TalResultCodes.h"
#include "VirtualDeviceFactory.h"

#include "Tracewell.h"

namespace T = MoIpLineManagerTexts;

MoIpLineManager::MoIpLineManager(EngineSettings *settings, CodecFactory *codecs, VirtualDeviceFactory *deviceFactory)
    : QObject(nullptr)
    , m_settings(settings)
    , m_codecs(codecs)
    , m_deviceFactory(deviceFactory)
{
    // Without the engine's settings there is no log folder: the logger keeps nothing.
    Tracewell *tracewell = Tracewell::instance(QLatin1String(TALLog::tracewellInstance));
    m_logger = settings ? tracewell->createFileLogger(QLatin1String(T::loggerName),
                                                      settings->getLogInfo().getMainLoggerFile(),
                                                      WriterConfig())
                        : tracewell->createLogger(QLatin1String(T::loggerName));
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::ctorDone));
    // Qt must know the type by name before it can carry it through a queued connection.
    const int type = qRegisterMetaType<NetMediaFlowStats>("NetMediaFlowStats");
    MediaLog::text(m_logger, TRWL::PRIO_DETAIL, QLatin1String(T::statsRegistered) + QString::number(type));
    // With a direct connection the slot runs in the thread that emits freeLine, without waiting
    // for this object's event loop. gcSaysLineIsFree() may therefore run beside calls from other
    // threads.
    if (GarbageCollector *gc = m_deviceFactory ? m_deviceFactory->getGcPointer() : nullptr)
        connect(gc, &GarbageCollector::freeLine, this, &MoIpLineManager::gcSaysLineIsFree, Qt::DirectConnection);
}

MoIpLineManager::~MoIpLineManager()
{
    // Set before the disconnect, so that a freeLine slot starting from here on finds no line to
    // touch.
    m_closing.store(true);
    if (GarbageCollector *gc = m_deviceFactory ? m_deviceFactory->getGcPointer() : nullptr)
        disconnect(gc, &GarbageCollector::freeLine, this, &MoIpLineManager::gcSaysLineIsFree);
    // Must come before the logger is deleted, since it still writes to it.
    deallocateLineMemory();
    m_logger->flush();
    // Deleted here, not later: a pool destroyed after the last event loop would leak it.
    delete m_logger;
    m_settings = nullptr;
    m_codecs = nullptr;
    m_deviceFactory = nullptr;
}

// Sets limits only; no line is created or deleted. A negative count on one side gives the whole
// pool to SIP or IAX: (-1, 4) means maxLines for SIP and none for IAX, (4, -1) the reverse. Two
// negative counts, or a sum above maxLines, are refused and the old limits stay.
int MoIpLineManager::setMaxLinesLimit(int sip, int iax)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::settingLimit) + QString::number(sip) + QLatin1String(" (SIP) and ")
                       + QString::number(iax) + QLatin1String(" (IAX)"));
    if (sip + iax > maxLines || (sip < 0 && iax < 0)) {
        MediaLog::text(m_logger, TRWL::PRIO_WARNING, QLatin1String(T::invalidLimit));
        return TalInvalidParameter;
    }
    if (sip < 0) {
        m_sipLines = maxLines;
        m_iaxLines = 0;
    } else if (iax < 0) {
        m_sipLines = 0;
        m_iaxLines = maxLines;
    } else {
        m_sipLines = quint16(sip);
        m_iaxLines = quint16(iax);
    }
    m_totalLines = quint16(m_sipLines + m_iaxLines);
    return 0;
}

int MoIpLineManager::allocateLineMemory()
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::allocating) + QString::number(m_sipLines) + QLatin1String(T::allocatingTail));
    // A second allocation keeps the lines that exist: calls may hold them.
    for (int i = m_createdLines.load(); i < m_sipLines; ++i) {
        auto *line = new MoIpLine(i, m_codecs, m_settings, m_deviceFactory);
        m_lines[i] = line;
        // The string form of connect is checked only at run time: a signature that no longer
        // matches gives a warning and a lost signal, not a build error.
        connect(line, SIGNAL(sigCancelAckIsLate(int)), this, SIGNAL(sigLineReportsLateCancelAck(int)));
        connect(line, SIGNAL(sigRequestHangup(int)), this, SIGNAL(sigLineRequestsHangup(int)));
        // The DTMF signals are passed on directly, in the thread where the line emits them, so
        // they are not queued behind other events.
        connect(line,
                SIGNAL(sigDtmfStarted(int, char)),
                this,
                SIGNAL(sigLineReportsDtmfStarted(int, char)),
                Qt::DirectConnection);
        connect(line,
                SIGNAL(sigDtmfStopped(int, char, int)),
                this,
                SIGNAL(sigLineReportsDtmfStopped(int, char, int)),
                Qt::DirectConnection);
        connect(line,
                SIGNAL(lostIncomingRTPPackets(int, unsigned long long, unsigned long long)),
                this,
                SIGNAL(sigLostIncomingRTPPackets(int, unsigned long long, unsigned long long)));
        connect(line,
                SIGNAL(newDownstreamBWEstimation(int, double)),
                this,
                SIGNAL(sigNewDownstreamBWEstimation(int, double)));
        connect(line,
                SIGNAL(newSeqNumAckAvailable(int, unsigned long long)),
                this,
                SIGNAL(sigNewSeqNumAckAvailable(int, unsigned long long)));
        connect(line,
                &MoIpLine::missingMediaThresholdOverdue,
                this,
                &MoIpLineManager::sigLineReportsMediaMissingOnFlow);
        connect(line, &MoIpLine::missingMediaRestarted, this, &MoIpLineManager::sigLineReportsMediaRestartedOnFlow);
        // Raised only after the line is stored and connected, so whoever reads the new count finds
        // a finished entry below it.
        m_createdLines.store(i + 1);
    }
    return 0;
}

// Here the count is for SIP alone, with 0 for IAX. A refused limit stops before anything is
// created.
int MoIpLineManager::allocateLineMemory(int count)
{
    const int r = setMaxLinesLimit(count, 0);
    if (r != 0)
        return r;
    return allocateLineMemory();
}

int MoIpLineManager::deallocateLineMemory()
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::deallocating) + QString::number(m_totalLines) + QLatin1String(" lines "));
    // Zeroed before the first delete, so lookups that start now see an empty pool. A second call,
    // such as the destructor's after an explicit one, gets 0 and deletes nothing.
    const int created = m_createdLines.exchange(0);
    for (int i = 0; i < created; ++i) {
        if (!m_lines[i])
            continue;
        QObject::disconnect(m_lines[i], nullptr, nullptr, nullptr);
        delete m_lines[i];
        m_lines[i] = nullptr;
    }
    // This is the configured total, IAX share included, not the number of lines deleted.
    return m_totalLines;
}

// Reaches only lines that exist now, so call it after allocation; lines added later do not get the
// range from here. The bind address and debug level below follow the same rule.
void MoIpLineManager::setRtpPortRange(int low, int high)
{
    MediaLog::text(m_logger,
                   TRWL::PRIO_INFO,
                   QLatin1String(T::settingPortRange) + QString::number(low) + QLatin1String(" to ")
                       + QString::number(high));
    for (int i = 0; i < m_createdLines.load(); ++i)
        m_lines[i]->setRtpPortRange(low, high);
}

void MoIpLineManager::setRtpBindIP(const QString &address)
{
    for (int i = 0; i < m_createdLines.load(); ++i)
        m_lines[i]->setRtpBindIP(address);
}

void MoIpLineManager::setDebugLevel(int level)
{
    for (int i = 0; i < m_createdLines.load(); ++i)
        m_lines[i]->setDebugLevel(level);
}

// Both bounds matter: with 8 lines created and the limit then lowered to 4, id 5 gives null
// although the object exists. Takes no lock itself, because getFreeLine(int) and releaseLine()
// call it with m_poolLock held.
MoIpLine *MoIpLineManager::getLine(int id) const
{
    if (id < 0 || id >= m_totalLines || id >= m_createdLines.load())
        return nullptr;
    return m_lines[id];
}

// The test and the reservation share one lock, so two callers cannot be given the same line. The
// lowest free index wins.
MoIpLine *MoIpLineManager::getFreeLine()
{
    QMutexLocker lock(&m_poolLock);
    for (int i = 0; i < m_createdLines.load(); ++i) {
        if (m_lines[i]->isLineAvailable()) {
            m_lines[i]->reserveLine();
            return m_lines[i];
        }
    }
    return nullptr;
}

// Null covers both an unknown id and a line that is taken.
MoIpLine *MoIpLineManager::getFreeLine(int id)
{
    QMutexLocker lock(&m_poolLock);
    MoIpLine *line = getLine(id);
    if (!line || !line->isLineAvailable())
        return nullptr;
    line->reserveLine();
    return line;
}

void MoIpLineManager::releaseLine(int id)
{
    QMutexLocker lock(&m_poolLock);
    if (MoIpLine *line = getLine(id))
        line->releaseLine();
}

MoIpLine *MoIpLineManager::findMatchingLine(const ResipCallData *dialogSet) const
{
    for (int i = 0; i < m_createdLines.load(); ++i) {
        // The first test keeps lines without a session from matching when a null handle is passed
        // in.
        if (m_lines[i]->getSipSessionHandle() && m_lines[i]->getSipSessionHandle() == dialogSet)
            return m_lines[i];
    }
    return nullptr;
}

int MoIpLineManager::getNumberOfFreeLines() const
{
    int n = 0;
    for (int i = 0; i < m_createdLines.load(); ++i)
        n += m_lines[i]->isLineAvailable() ? 1 : 0;
    return n;
}

// Counted against the created lines, not the limit: 6 created and 4 free give 2. The free count
// takes no lock, so the figure may be outdated at once.
int MoIpLineManager::getNumberOfBusyLines() const
{
    return m_createdLines.load() - getNumberOfFreeLines();
}

int MoIpLineManager::getTotalLines() const
{
    return m_createdLines.load();
}

void MoIpLineManager::gcSaysLineIsFree(int id)
{
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::gcSaysReset) + QString::number(id));
    // Closing and an unknown id both end as null and are logged as an error, leaving the line's
    // state alone.
    MoIpLine *line = m_closing.load() ? nullptr : getLine(id);
    if (!line) {
        MediaLog::text(m_logger, TRWL::PRIO_ERROR, QLatin1String(T::notChanged));
        return;
    }
    MediaLog::text(m_logger, TRWL::PRIO_INFO, QLatin1String(T::settingAvailable) + QString::number(id));
    line->setAvailable();
}
