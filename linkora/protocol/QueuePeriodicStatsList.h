// The statistics of several queues over the one period of the reply.
#pragma once

#include "QueuePeriodicStats.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>

class QueuePeriodicStatsList : public QList<QueuePeriodicStats>
{
public:
    int period = LINKORA::PERIOD_INVALID; // a LINKORA::PeriodType
};

Q_DECLARE_METATYPE(QueuePeriodicStatsList)
