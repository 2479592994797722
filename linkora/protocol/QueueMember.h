// One operator in one queue.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct QueueMember {
    QString operatorNum;
    QString operatorName;
    QString queueId;
    int membership = -1;
    int penalty = 0;
};

Q_DECLARE_METATYPE(QueueMember)
