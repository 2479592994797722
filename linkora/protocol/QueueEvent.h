// One change in a call queue: a call entered or left it.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueueEvent {
    enum Type { None = 0, Enter = 1, Leave = 2 };

    QString queue;
    int eventType = None;
    QString uid;
    QString callerId;
    QString callerChannel;
    int currentCalls = 0; // calls waiting
    QDateTime longestHoldTime; // when the longest-waiting call entered
};

Q_DECLARE_METATYPE(QueueEvent)
