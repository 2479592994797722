// Where the user's chat account lives.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ChatConfiguration {
    QString chatId;
    quint16 chatPort = 5222;
};

Q_DECLARE_METATYPE(ChatConfiguration)
