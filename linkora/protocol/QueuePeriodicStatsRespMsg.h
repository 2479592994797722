// The statistics of one queue over one period.
#pragma once

#include "QueuePeriodicStats.h"
#include "ZXmlResponseMessage.h"

class QXmlStreamWriter;

class QueuePeriodicStatsRespMsg : public ZXmlResponseMessage
{
public:
    static QueuePeriodicStatsRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueuePeriodicStatsRespMsg() override;

    // One QueuePeriodicStats element: the single reply and each entry of
    // the list reply share the layout.
    static QueuePeriodicStats readStats(const QString &entryXml);
    static void writeStats(QXmlStreamWriter &xml, const QueuePeriodicStats &stats);

    QueuePeriodicStats queuePeriodicStats;
};
