// One SIP identity (line) of the logged-in user.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

struct IdentityEntry {
    QString name;
    QString type;
    bool appAccount = false;
    QString user;
    QString pwd;
    QStringList sipCodecs;
    quint8 sipTos = 0;
    quint8 audioTos = 0;
    quint8 videoTos = 0;
    LINKORA::DtmfMode dtmfMode = LINKORA::DTMF_NONE;
    QString status;
    QString ip;
    quint16 port = 0;
    QString ua;
    QString brand;
    QString model;
    QString macAddress;
    QString note;
};

using IdentityList = QList<IdentityEntry>;

Q_DECLARE_METATYPE(IdentityEntry)
Q_DECLARE_METATYPE(IdentityList)
