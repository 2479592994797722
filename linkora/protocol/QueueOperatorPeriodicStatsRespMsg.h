// The statistics of one operator in one queue over one period.
#pragma once

#include "QueueOperatorPeriodicStats.h"
#include "ZXmlResponseMessage.h"

class QXmlStreamWriter;

class QueueOperatorPeriodicStatsRespMsg : public ZXmlResponseMessage
{
public:
    QueueOperatorPeriodicStatsRespMsg() = default;
    explicit QueueOperatorPeriodicStatsRespMsg(const QueueOperatorPeriodicStats &stats);
    static QueueOperatorPeriodicStatsRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueOperatorPeriodicStatsRespMsg() override;

    // One OperatorPeriodicStats element, shared with the list reply. The
    // reader leaves conversationTime and lastServedCall alone: the two
    // replies convert them differently.
    static QueueOperatorPeriodicStats readCommonFields(const QString &entryXml);
    static void writeStats(QXmlStreamWriter &xml, const QueueOperatorPeriodicStats &stats);

    QueueOperatorPeriodicStats queueOperatorPeriodicStats;
};
