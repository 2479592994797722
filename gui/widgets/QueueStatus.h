#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>

// One queue membership as the supervisor panel keeps it.
struct QueueUserStatus {
    int dynamicMember = 0;
    QString extension;
    QString member;
    QString name;
    int penalty = 0;
    int servedCalls = 0;
    QDateTime lastServedCall;
    bool paused = false;
    QDateTime lastPauseChange;
};

// The live state of one queue in the supervisor panel.
struct QueueStatus {
    QString queueId;
    QString queueName;
    int column = -1;
    int callsWaiting = 0;
    QDateTime oldestCallTime;
    int availableOperators = 0;
    int pausedOperators = 0;
    int busyOperators = 0;
    int unregisteredOperators = 0;
    QMap<QString, QueueUserStatus> members;
};
