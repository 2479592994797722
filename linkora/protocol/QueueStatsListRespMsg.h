// The live state of every queue and of its operators.
#pragma once

#include "QueueStats.h"
#include "ZXmlResponseMessage.h"

class QueueStatsListRespMsg : public ZXmlResponseMessage
{
public:
    // An empty list is not valid: it must not pass for "no queues".
    static QueueStatsListRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueStatsListRespMsg() override;

    QueueStatsList queueStatsList;
};
