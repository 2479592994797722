// The server's answer to the login request, and its log-off order.
#pragma once

#include "LinkoraEnums.h"
#include "LoginDetails.h"
#include "ZXmlResponseMessage.h"

#include <QtCore/QStringList>

class LoginRespMsg : public ZXmlResponseMessage
{
public:
    LoginRespMsg() = default;
    LoginRespMsg(const QString &apiVersion,
                 const QString &exten,
                 const QString &domain,
                 LINKORA::AppMode capabilities,
                 LINKORA::CallCenterRole ccRole,
                 const QStringList &features,
                 const QString &userUuid,
                 const QString &mobileNumber,
                 const QString &chatId,
                 quint16 chatPort,
                 const QString &firstName,
                 const QString &lastName,
                 const QString &seenIpAddress,
                 const QString &loginMessage,
                 const QString &zeltronaFirmwareVersion,
                 const QString &zeltronaSerialNumber,
                 const QString &zeltronaPartNumber);
    ~LoginRespMsg() override;

    QString getXmlBody() const override;
    LoginDetails getLoginDetails() const;

    // A refusal or a log-off stays valid: callers test exitCode as well.
    static LoginRespMsg parseMessage(const QString &xml);

    int exitCode = 0; // -1 for a log-off without a code
    QString reason;
    QString exten;
    QString domain;
    LINKORA::AppMode capabilities = LINKORA::APP_MODE_NONE;
    LINKORA::CallCenterRole ccRole = LINKORA::CC_ROLE_NONE;
    QStringList features;
    QString userUuid;
    QString mobileNumber;
    QString chatId; // lower case, always with a domain part when set
    quint16 chatPort = 0;
    QString firstName;
    QString lastName;
    QString seenIpAddress; // without port
    QString loginMessage;
    QString zeltronaFirmwareVersion;
    QString zeltronaSerialNumber;
    QString zeltronaPartNumber;
};
