// The statistics of several operators over one period.
#pragma once

#include "QueueOperatorPeriodicStats.h"
#include "ZXmlResponseMessage.h"

// Reply whose list may validly be empty; parseMessage fills it from the text, and getXmlBody
// writes one element for each entry.
class QueueOperatorPeriodicStatsListRespMsg : public ZXmlResponseMessage
{
public:
    static QueueOperatorPeriodicStatsListRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueOperatorPeriodicStatsListRespMsg() override;

    QueueOperatorPeriodicStatsList queueOperatorPeriodicStatsList;
};
