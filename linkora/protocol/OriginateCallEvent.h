// A line of the user started a call.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

struct OriginateCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString calledNum;
    QString to;
};

Q_DECLARE_METATYPE(OriginateCallEvent)
