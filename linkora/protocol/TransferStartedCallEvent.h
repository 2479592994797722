// An attended transfer was started during the call.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct TransferStartedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString calledNum; // the transfer target
};

Q_DECLARE_METATYPE(TransferStartedCallEvent)
