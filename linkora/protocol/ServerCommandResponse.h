// The result of one server command.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ServerCommandResponse {
    QString requestId;
    QString command;
    // Starts as a success; SendCommandRespMsg::parseMessage() sets it to the inverse of IsFailed.
    bool success = true;
    int exitCode = 0;
    QString message;
    QDateTime date;
};

Q_DECLARE_METATYPE(ServerCommandResponse)
