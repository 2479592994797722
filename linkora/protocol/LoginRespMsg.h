// The server's reply to the login request (and its forced log-off).
#pragma once

#include "LinkoraEnums.h"
#include "LoginDetails.h"
#include "ZXmlResponseMessage.h"

#include <QtCore/QStringList>

class LoginRespMsg : public ZXmlResponseMessage
{
public:
    LoginRespMsg() = default;
    QString getXmlBody() const override;
    ~LoginRespMsg() override;

    static LoginRespMsg parseMessage(const QString &text);
    LoginDetails getLoginDetails() const;

    int exitCode = 0;
    QString reason;
    QString exten;
    QString domain;
    LINKORA::AppMode capabilities = LINKORA::APP_MODE_NONE;
    LINKORA::CallCenterRole ccRole = LINKORA::CC_ROLE_NONE;
    QStringList features;
    QString userUuid;
    QString mobileNumber;
    QString chatId;
    quint16 chatPort = 0;
    QString firstName;
    QString lastName;
    QString seenIpAddress;
    QString loginMessage;
    QString zeltronaFirmwareVersion;
    QString zeltronaSerialNumber;
    QString zeltronaPartNumber;
};
