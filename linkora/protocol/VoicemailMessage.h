// One message in the voicemail box.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

// VoiceMailListResMsg counts an entry as complete when id is set and date is valid, so the other
// members may still hold empty texts or their defaults.
struct VoicemailMessage {
    QString id;
    QString msgId;
    QString callerNum;
    QString callerName;
    QDateTime date;
    QString originMailbox;
    int duration = 0;
    bool isNew = false;
    bool isUrgent = false;
};

using VoicemailMessageList = QList<VoicemailMessage>;

Q_DECLARE_METATYPE(VoicemailMessage)
Q_DECLARE_METATYPE(VoicemailMessageList)
