// The live state of one operator in one queue. The queue is the QueueStats
// that holds the entry, so queueId stays empty.
#pragma once

#include "QueueMember.h"

#include <QtCore/QDateTime>

struct QueueOperatorStats : QueueMember {
    QDateTime lastServedCall;
    QDateTime lastPauseChange;
    bool paused = false;
};
