// The statistics of several queues over one period.
#pragma once

#include "QueuePeriodicStatsList.h"
#include "ZXmlResponseMessage.h"

class QueuePeriodicStatsListRespMsg : public ZXmlResponseMessage
{
public:
    static QueuePeriodicStatsListRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueuePeriodicStatsListRespMsg() override;

    QueuePeriodicStatsList queuePeriodicStatsList;
};
