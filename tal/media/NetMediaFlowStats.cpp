/*
 * Files each sample under its statistic and turns the results back into text, as a single value, a
 * summary line or one JSON document. A statistic is either a record with last, minimum, maximum
 * and average, or a plain count that keeps just the latest figure. update and get switch over the
 * same identifiers, so a new statistic needs a branch in both, a name in the constructor's table
 * and a member to hold it. Nothing here locks, so an object shared between threads needs
 * protection from its owner.
 */
#include "NetMediaFlowStats.h"

#include "NetworkMediaTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace
{
// Six significant digits, not six decimals: 12.345678 becomes 12.3457 and 1234567 becomes
// 1.23457e+06.
QString number(double v)
{
    return QString::number(v, 'g', 6);
}
QString number(quint32 v)
{
    return QString::number(v);
}

template<typename T>
QString recordValue(const StatRecord<T> &r, int valueType)
{
    switch (valueType) {
    case TAL::VAL_LAST:
        return number(r.last);
    case TAL::VAL_MIN:
        return number(r.minimum);
    case TAL::VAL_MAX:
        return number(r.maximum);
    // Serves VAL_AVG, since recordGet calls this just for the range VAL_LAST to VAL_AVG. The
    // average is a double even in an integer record, so it can print a fraction.
    default:
        return number(r.average);
    }
}

template<typename T>
QString recordSummary(const StatRecord<T> &r, const char *unit)
{
    const QString u = QLatin1String(unit);
    return QLatin1String(" last: ") + number(r.last) + u + QLatin1String(" min: ") + number(r.minimum) + u
        + QLatin1String(" Max: ") + number(r.maximum) + u + QLatin1String(" Avg: ") + number(r.average) + u;
}

template<typename T>
QString recordGet(const StatRecord<T> &r, int stat, int valueType)
{
    if (valueType >= TAL::VAL_LAST && valueType <= TAL::VAL_AVG)
        return recordValue(r, valueType);
    // Reached when the value type is not a single value. The test relies on the order of the
    // enumeration: metrics up to STAT_PLOSS_JITTER answer with a message, later ones with the
    // summary line.
    if (stat <= TAL::STAT_PLOSS_JITTER)
        return QStringLiteral("ALL_VALUES not implemented for metric %1").arg(stat);
    return recordSummary(r, stat == TAL::STAT_RETRANSMISSION_RATE ? "%" : "");
}

QString countGet(quint64 count, int stat, int valueType)
{
    if (valueType == TAL::VAL_LAST)
        return QString::number(count);
    // The markers are filled by number, not by position: metric 8 with value type 1 reads "valtype
    // 1 not implemented for metric 8".
    return QStringLiteral("valtype %2 not implemented for metric %1").arg(stat).arg(valueType);
}
} // namespace

NetMediaFlowStats::NetMediaFlowStats()
    : m_created(QDateTime::currentDateTime())
{
    // The position of a name is the numeric value of its statistic, so "ploss" at position 4
    // labels statistic 4. A name inserted out of step with the enumeration would shift the labels
    // of all that follow.
    static const char *const names[] = {"rtt",
                                        "dtmf_rtt",
                                        "jitter",
                                        "jitterrfc3550",
                                        "ploss",
                                        "ploss_jitter",
                                        "retransmission_rate",
                                        "useless_retransmission",
                                        "rtp_pkt_tx",
                                        "rtp_pkt_rx",
                                        "vframes_tx",
                                        "vframes_rx_time_ms",
                                        "frame_tx_time_msecs",
                                        "frame_tx_time_ack_msecs",
                                        "vframes_rx",
                                        "injected_pkt",
                                        "frame_len_rx_bytes",
                                        "frame_len_tx_bytes"};
    // The bound is the length of the table above and has to grow with it.
    for (int i = 0; i < 18; ++i)
        m_statNames.insert(i, QLatin1String(names[i]));
    m_valueNames.insert(0, QStringLiteral("last"));
    m_valueNames.insert(1, QStringLiteral("min"));
    m_valueNames.insert(2, QStringLiteral("max"));
    m_valueNames.insert(3, QStringLiteral("avg"));
}

void NetMediaFlowStats::update(TAL::CallStatNameType stat, const QVariant &value)
{
    // Set before the identifier is looked at, so an unhandled statistic marks the object as
    // updated too. No method of the class clears it.
    m_updated = true;
    switch (stat) {
    case TAL::STAT_RTT:
        // A record starts with one sample of 0, so a first value of 30 gives an average of 15 and
        // a minimum of 0. A variant that cannot be converted arrives as 0 and is counted as a
        // sample.
        return m_rtt.add(value.toUInt());
    case TAL::STAT_DTMF_RTT:
        return m_dtmfRtt.add(value.toUInt());
    case TAL::STAT_JITTER:
        return m_jitter.add(value.toDouble());
    case TAL::STAT_JITTER_RFC3550:
        return m_jitterRfc3550.add(value.toDouble());
    case TAL::STAT_PLOSS:
        return m_ploss.add(value.toDouble());
    case TAL::STAT_PLOSS_JITTER:
        return m_plossJitter.add(value.toDouble());
    case TAL::STAT_RETRANSMISSION_RATE:
        return m_retransmissionRate.add(value.toDouble());
    case TAL::STAT_USELESS_RETRANSMISSION:
        // Counts are replaced, not summed, so the caller has to pass the running total.
        m_uselessRetransmission = value.toULongLong();
        return;
    case TAL::STAT_RTP_PKT_TX:
        m_rtpPktTx = value.toULongLong();
        return;
    case TAL::STAT_RTP_PKT_RX:
        m_rtpPktRx = value.toULongLong();
        return;
    case TAL::STAT_VFRAMES_TX:
        m_vframesTx = value.toULongLong();
        return;
    case TAL::STAT_VFRAMES_RX_TIME_MS:
        return m_vframesRxTimeMs.add(value.toDouble());
    case TAL::STAT_FRAME_TX_TIME_MSECS:
        return m_frameTxTimeMsecs.add(value.toDouble());
    case TAL::STAT_FRAME_TX_TIME_ACK_MSECS:
        return m_frameTxTimeAckMsecs.add(value.toDouble());
    case TAL::STAT_VFRAMES_RX:
        m_vframesRx = value.toULongLong();
        return;
    case TAL::STAT_INJECTED_PKT:
        m_injectedPkt = value.toULongLong();
        return;
    case TAL::STAT_FRAME_LEN_RX_BYTES:
        return m_frameLenRxBytes.add(value.toUInt());
    case TAL::STAT_FRAME_LEN_TX_BYTES:
        return m_frameLenTxBytes.add(value.toUInt());
    default:
        qDebug() << NetworkMediaTexts::flowStatsUpdate << NetworkMediaTexts::unhandledFlowStat << int(stat);
    }
}

QString NetMediaFlowStats::get(TAL::CallStatNameType stat, TAL::CallStatValueType valueType) const
{
    const int s = stat;
    const int v = valueType;
    switch (stat) {
    case TAL::STAT_RTT:
        return recordGet(m_rtt, s, v);
    case TAL::STAT_DTMF_RTT:
        return recordGet(m_dtmfRtt, s, v);
    case TAL::STAT_JITTER:
        return recordGet(m_jitter, s, v);
    case TAL::STAT_JITTER_RFC3550:
        return recordGet(m_jitterRfc3550, s, v);
    case TAL::STAT_PLOSS:
        return recordGet(m_ploss, s, v);
    case TAL::STAT_PLOSS_JITTER:
        return recordGet(m_plossJitter, s, v);
    case TAL::STAT_RETRANSMISSION_RATE:
        return recordGet(m_retransmissionRate, s, v);
    case TAL::STAT_USELESS_RETRANSMISSION:
        return countGet(m_uselessRetransmission, s, v);
    case TAL::STAT_RTP_PKT_TX:
        return countGet(m_rtpPktTx, s, v);
    case TAL::STAT_RTP_PKT_RX:
        return countGet(m_rtpPktRx, s, v);
    case TAL::STAT_VFRAMES_TX:
        return countGet(m_vframesTx, s, v);
    case TAL::STAT_VFRAMES_RX_TIME_MS:
        return recordGet(m_vframesRxTimeMs, s, v);
    case TAL::STAT_FRAME_TX_TIME_MSECS:
        return recordGet(m_frameTxTimeMsecs, s, v);
    case TAL::STAT_FRAME_TX_TIME_ACK_MSECS:
        return recordGet(m_frameTxTimeAckMsecs, s, v);
    case TAL::STAT_VFRAMES_RX:
        return countGet(m_vframesRx, s, v);
    case TAL::STAT_INJECTED_PKT:
        return countGet(m_injectedPkt, s, v);
    case TAL::STAT_FRAME_LEN_RX_BYTES:
        return recordGet(m_frameLenRxBytes, s, v);
    case TAL::STAT_FRAME_LEN_TX_BYTES:
        return recordGet(m_frameLenTxBytes, s, v);
    case TAL::STAT_ALL:
        // The JSON builder calls get again for each named statistic. STAT_ALL must therefore stay
        // out of the name table, or the two methods would call each other without end.
        return getAllStatJsonString();
    default:
        return QStringLiteral("Unknown STAT ") + QString::number(s);
    }
}

// Gives an object of objects whose values are strings, such as "rtt" holding "last": "30" and
// "avg": "15". Plain counts have a number under "last" and the not-implemented text under the
// other three keys.
QString NetMediaFlowStats::getAllStatJsonString() const
{
    QJsonObject all;
    for (auto stat = m_statNames.cbegin(); stat != m_statNames.cend(); ++stat) {
        QJsonObject values;
        for (auto value = m_valueNames.cbegin(); value != m_valueNames.cend(); ++value)
            values.insert(value.value(), get(TAL::CallStatNameType(stat.key()), TAL::CallStatValueType(value.key())));
        all.insert(stat.value(), values);
    }
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}
