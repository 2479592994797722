// The statistics of one queue over one period.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueuePeriodicStats {
    QString queueId;
    int period = -1;
    QDateTime startDate;
    QDateTime endDate;
    int servedCalls = 0;
    double servedAverageWaitingTime = 0;
    double servedAverageConversationTime = 0;
    int missedCalls = 0;
    double missedAverageWaitingTime = 0;
};

// The statistics of a reply, with the period of the whole reply.
class QueuePeriodicStatsList : public QList<QueuePeriodicStats>
{
public:
    int period = -1;
};

Q_DECLARE_METATYPE(QueuePeriodicStats)
Q_DECLARE_METATYPE(QueuePeriodicStatsList)
