// The statistics of one operator in one queue over one period. Of the
// member fields only operatorNum, operatorName and queueId are ever set.
#pragma once

#include "QueueMember.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>

struct QueueOperatorPeriodicStats : QueueMember {
    int period = LINKORA::PERIOD_INVALID; // a LINKORA::PeriodType
    QDateTime startDate;
    QDateTime endDate;
    int servedCalls = 0;
    int conversationTime = 0;
    QDateTime lastServedCall;
};

typedef QList<QueueOperatorPeriodicStats> QueueOperatorPeriodicStatsList;

Q_DECLARE_METATYPE(QueueOperatorPeriodicStats)
