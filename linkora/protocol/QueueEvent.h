// One change in a queue.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// Plain value record for one queue change, declared as a Qt meta type so that a QVariant can hold
// it.
struct QueueEvent {
    QString queueId;
    QString eventType;
    QString uid;
    QString callerId;
    QString callerChannel;
    int currentCalls = 0;
    QDateTime longestHoldTime;
};

Q_DECLARE_METATYPE(QueueEvent)
