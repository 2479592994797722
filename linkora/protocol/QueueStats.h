// The live state of one queue.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// The defaults stand for an idle queue; a null longestHoldTime means the reply gave none.
struct QueueStats {
    QString id;
    QString name;
    int currentCalls = 0;
    QDateTime longestHoldTime;
};

using QueueStatsList = QList<QueueStats>;

Q_DECLARE_METATYPE(QueueStats)
Q_DECLARE_METATYPE(QueueStatsList)
