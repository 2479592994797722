// The live state of one call queue and of its operators.
#pragma once

#include "QueueOperatorStats.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueueStats {
    QString id;
    QString name;
    int currentCalls = 0; // calls waiting
    QDateTime longestHoldTime; // when the longest-waiting call entered
    QList<QueueOperatorStats> operatorList;
};

typedef QList<QueueStats> QueueStatsList;

Q_DECLARE_METATYPE(QueueStats)
