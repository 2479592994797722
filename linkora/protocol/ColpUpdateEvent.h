// The connected party of a call changed.
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

struct ColpUpdateEvent {
    QString uid;
    QString sipAccount;
    QString localChannel;
    // The newly connected party.
    QString remoteChannel;
    QString remote;
    QString remoteName;
};

Q_DECLARE_METATYPE(ColpUpdateEvent)
