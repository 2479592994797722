// An attended transfer was completed.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct TransferCompletedCallEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
};

Q_DECLARE_METATYPE(TransferCompletedCallEvent)
