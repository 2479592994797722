// A call on one of the user's lines was answered.
#pragma once

#include "CallAttribute.h"
#include <QtCore/QString>
#include <QtCore/QMetaType>

struct AnsweredCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remoteChannel;
    QString remote;
    QString remoteName;
    QString calledNum;
    LINKORA::CallAttributeFlags callAttributes;
    int direction = -1;
    bool localAnswer = false;
};

Q_DECLARE_METATYPE(AnsweredCallEvent)
