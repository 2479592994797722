// Where the user's chat account lives.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ChatConfiguration {
    static constexpr quint16 DefaultPort = 5222;

    QString chatId;
    quint16 chatPort = DefaultPort;
};

Q_DECLARE_METATYPE(ChatConfiguration)
