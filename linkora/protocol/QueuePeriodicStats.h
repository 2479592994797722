// The statistics of one queue over one period.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueuePeriodicStats {
    QString queueId;
    int period = LINKORA::PERIOD_INVALID; // a LINKORA::PeriodType
    QDateTime startDate;
    QDateTime endDate;
    int servedCalls = 0;
    double servedAverageWaitingTime = 0; // seconds
    double servedAverageConversationTime = 0; // seconds
    int missedCalls = 0;
    double missedAverageWaitingTime = 0; // seconds
};

Q_DECLARE_METATYPE(QueuePeriodicStats)
