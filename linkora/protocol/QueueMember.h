// One operator in one queue.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueueMember {
    QString operatorNum; // the operator's extension
    QString operatorName; // filled by the session from the directory
    QString queueId;
    int membership = LINKORA::MEMBERSHIP_NONE; // a LINKORA::QueueOperatorMembership
    int penalty = 0;
};

Q_DECLARE_METATYPE(QueueMember)
