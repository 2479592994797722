// One chat message.
#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ChatMessage {
    QString id;
    QString exten;
    QString text;
    QString threadId;
    QDateTime delivered;
    int direction = 0; // 0 received, 1 sent
    int type = 0; // 0 normal, 1 copy, 2 history, 3 feedback
};

using ChatMessageList = QList<ChatMessage>;

Q_DECLARE_METATYPE(ChatMessage)
Q_DECLARE_METATYPE(ChatMessageList)
