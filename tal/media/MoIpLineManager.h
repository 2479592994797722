// The pool of call lines: every line is created once at engine start and numbered from 0.
// Reservation and release run under the pool lock: the API caller's thread places calls while
// the engine thread takes lines for incoming ones. A released line with devices becomes
// available again only when the garbage collector has taken them over.
#pragma once

#include <QtCore/QMutex>
#include <QtCore/QObject>

#include <atomic>

class CodecFactory;
class EngineSettings;
class Logger;
class MoIpLine;
class ResipCallData;
class VirtualDeviceFactory;

class MoIpLineManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxLines = 100;

    explicit MoIpLineManager(EngineSettings *settings = nullptr,
                             CodecFactory *codecs = nullptr,
                             VirtualDeviceFactory *deviceFactory = nullptr);
    ~MoIpLineManager() override;

    int setMaxLinesLimit(int sip, int iax);
    int allocateLineMemory();
    // Sets the limit to `count` SIP lines, then creates them.
    int allocateLineMemory(int count);
    int deallocateLineMemory();
    void setRtpPortRange(int low, int high);
    void setRtpBindIP(const QString &address);
    void setDebugLevel(int level);

    MoIpLine *getLine(int id) const;
    MoIpLine *getFreeLine();
    MoIpLine *getFreeLine(int id);
    void releaseLine(int id);
    MoIpLine *findMatchingLine(const ResipCallData *dialogSet) const;
    int getNumberOfFreeLines() const;
    int getNumberOfBusyLines() const;
    // The number of lines created (the SIP lines once allocated).
    int getTotalLines() const;
    int getSipLineCount() const
    {
        return m_sipLines;
    }
    int getIaxLineCount() const
    {
        return m_iaxLines;
    }
    int getTotalLineCount() const
    {
        return m_totalLines;
    }

Q_SIGNALS:
    void sigLineReportsLateCancelAck(int line);
    void sigLineRequestsHangup(int line);
    void sigLineReportsDtmfStarted(int line, char digit);
    void sigLineReportsDtmfStopped(int line, char digit, int duration);
    void sigLostIncomingRTPPackets(int line, unsigned long long first, unsigned long long second);
    void sigNewDownstreamBWEstimation(int line, double estimation);
    void sigNewSeqNumAckAvailable(int line, unsigned long long seqNum);
    void sigLineReportsMediaMissingOnFlow(int line, unsigned char flow);
    void sigLineReportsMediaRestartedOnFlow(int line, unsigned char flow);

public Q_SLOTS:
    void gcSaysLineIsFree(int id);

private:
    MoIpLine *m_lines[maxLines] = {};
    Logger *m_logger;
    quint16 m_sipLines = maxLines;
    quint16 m_iaxLines = 0;
    quint16 m_totalLines = maxLines;
    // Lines created by the allocation; the bound of every walk over the lines.
    std::atomic<int> m_createdLines{0};
    std::atomic<bool> m_closing{false};
    QMutex m_poolLock;
    EngineSettings *m_settings;
    CodecFactory *m_codecs;
    VirtualDeviceFactory *m_deviceFactory;
};
