#pragma once

#include <QtCore/QString>

// The call record of one line.
struct ZctiCallDetails {
    QString localChannel;
    QString remoteChannel;
    QString remoteNum;
    QString remoteName;
    QString calledNum;
    QString uid;
    QString queueName;
    QString groupName;
    QString callerAccount;
    QString calleeAccount;
    qint64 lineId = -1;
    int direction = -1; // 1 incoming, 0 outgoing
    int callType = 0; // LINKORA::CallAttribute flags
    bool answered = false;
};
