// One chat message as the whole chat path passes it around.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QPair>
#include <QtCore/QString>

namespace ChatMessageDirection
{
enum Value : int { Received = 0, Sent = 1, Invalid = 2 };
}

namespace ChatMessageType
{
enum Value : int { Normal = 0, Copy = 1, History = 2, Feedback = 3, Invalid = 4 };
}

struct ChatMessage {
    QString id; // stanza id
    // The message's id in the account's archive (the server's stanza-id); empty when the server gave none.
    QString archiveId;
    QString chatId; // the peer's bare address
    QString exten; // the peer's extension; filled by the library's chat bridge
    QString text;
    QString threadId;
    QDateTime deliveredTime; // UTC
    int direction = ChatMessageDirection::Invalid;
    int type = ChatMessageType::Invalid;
};

using ChatMessageList = QList<ChatMessage>;

Q_DECLARE_METATYPE(ChatMessage)
Q_DECLARE_METATYPE(ChatMessageList)

// Chat id -> (best presence, its status text).
using PresenceMap = QMap<QString, QPair<LINKORA::ChatPresence, QString>>;
Q_DECLARE_METATYPE(PresenceMap)
