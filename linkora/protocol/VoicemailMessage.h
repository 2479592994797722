// One message in the user's voicemail box.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct VoicemailMessage {
    QString id; // carried by the delete and mark requests
    QString msgId;
    QString callerNum;
    QString callerName;
    QDateTime date;
    QString originMailbox;
    int duration = 0; // seconds
    bool isNew = false;
    bool isUrgent = false;
};

typedef QList<VoicemailMessage> VoicemailMessageList;

Q_DECLARE_METATYPE(VoicemailMessage)
