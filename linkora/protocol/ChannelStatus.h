// The party on one PBX channel.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ChannelStatus {
    QString channel;
    QString number;
    QString name;
};

Q_DECLARE_METATYPE(ChannelStatus)
