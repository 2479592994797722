// One SIP identity (line) of the logged-in user.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct IdentityEntry {
    QString name; // key
    QString type;
    bool appAccount = false;
    QString user; // SIP user name
    QString pwd; // SIP password
    QStringList sipCodecs;
    // IP type-of-service bytes of signalling, audio and video.
    quint8 sipTos = 0;
    quint8 audioTos = 0;
    quint8 videoTos = 0;
    LINKORA::DtmfMode dtmfMode = LINKORA::DTMF_NONE;
    QString status;
    QString ip;
    quint16 port = 0;
    QString ua; // user agent
    // The identity's device.
    QString brand;
    QString model;
    QString macAddress;
    QString note;
};

using IdentityList = QList<IdentityEntry>;

Q_DECLARE_METATYPE(IdentityList)
