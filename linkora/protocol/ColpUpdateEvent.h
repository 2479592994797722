// The connected party of a call changed.
#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

struct ColpUpdateEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    QString remoteChannel;
    QString remote;
    QString remoteName;
};

Q_DECLARE_METATYPE(ColpUpdateEvent)
