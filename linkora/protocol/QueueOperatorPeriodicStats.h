// The statistics of one operator in one queue over one period.
#pragma once

#include "QueueMember.h"
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueueOperatorPeriodicStats : QueueMember {
    int period = -1;
    QDateTime startDate;
    QDateTime endDate;
    int servedCalls = 0;
    int conversationTime = 0;
    QDateTime lastServedCall;
};

using QueueOperatorPeriodicStatsList = QList<QueueOperatorPeriodicStats>;

Q_DECLARE_METATYPE(QueueOperatorPeriodicStats)
Q_DECLARE_METATYPE(QueueOperatorPeriodicStatsList)
