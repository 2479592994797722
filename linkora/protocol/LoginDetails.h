// What the library hands the application after a successful login.
#pragma once

#include "LinkoraEnums.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A snapshot filled by LoginRespMsg::getLoginDetails. It does not carry the message's exitCode,
// reason, domain or chat id and port, so success must be judged on the message before this is
// handed on.
struct LoginDetails {
    QString apiVersion;
    LINKORA::AppMode appMode = LINKORA::APP_MODE_NONE;
    QString exten;
    QString userUuid;
    QString mobileNumber;
    QString firstName;
    QString lastName;
    QString seenIpAddress;
    LINKORA::CallCenterRole ccRole = LINKORA::CC_ROLE_NONE;
    QStringList features;
    QString zeltronaFirmwareVersion;
    QString zeltronaSerialNumber;
    QString zeltronaPartNumber;
    QString loginMessage;
};

Q_DECLARE_METATYPE(LoginDetails)
