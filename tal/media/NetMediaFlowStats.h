// Network statistics of one media flow, each held as last, minimum, maximum and
// running average (or as a plain count), with their JSON text. A plain value type.
#pragma once

#include "TalEnums.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVariant>

// One statistic's samples. It starts holding one sample of 0.
template<typename T>
struct StatRecord {
    bool valid = true;
    quint64 count = 1;
    T minimum = 0;
    T maximum = 0;
    double average = 0;
    T first = 0;
    T last = 0;

    void add(T v)
    {
        if (v < minimum)
            minimum = v;
        if (v > maximum)
            maximum = v;
        last = v;
        ++count;
        average += (double(v) - average) / double(count);
    }
};

class NetMediaFlowStats
{
public:
    NetMediaFlowStats();

    void update(TAL::CallStatNameType stat, const QVariant &value);
    QString get(TAL::CallStatNameType stat, TAL::CallStatValueType valueType) const;
    QString getAllStatJsonString() const;
    bool isUpdated() const
    {
        return m_updated;
    }
    QDateTime created() const
    {
        return m_created;
    }

private:
    QMap<int, QString> m_statNames;
    QMap<int, QString> m_valueNames;
    QDateTime m_created;
    bool m_updated = false;
    StatRecord<double> m_jitter;
    StatRecord<double> m_jitterRfc3550;
    StatRecord<double> m_plossJitter;
    StatRecord<double> m_ploss;
    StatRecord<quint32> m_rtt;
    StatRecord<quint32> m_dtmfRtt;
    StatRecord<double> m_retransmissionRate;
    quint64 m_rtpPktTx = 0;
    quint64 m_rtpPktRx = 0;
    quint64 m_injectedPkt = 0;
    quint64 m_uselessRetransmission = 0;
    quint64 m_vframesTx = 0;
    quint64 m_vframesRx = 0;
    StatRecord<double> m_vframesRxTimeMs;
    StatRecord<double> m_frameTxTimeMsecs;
    StatRecord<double> m_frameTxTimeAckMsecs;
    StatRecord<quint32> m_frameLenRxBytes;
    StatRecord<quint32> m_frameLenTxBytes;
};

Q_DECLARE_METATYPE(NetMediaFlowStats)
