// An attended transfer was cancelled.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

struct TransferCanceledCallEvent {
    QString uid;
    QString reason;
};

Q_DECLARE_METATYPE(TransferCanceledCallEvent)
