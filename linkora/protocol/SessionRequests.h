// Requests of the session: login, logout, access token, push token, server
// command and the raw request.
#pragma once

#include "LinkoraEnums.h"
#include "ServerCommand.h"
#include "ZXmlRequestMessage.h"

class LoginReqMsg : public ZXmlRequestMessage
{
public:
    LoginReqMsg(const QString &user,
                const QString &password,
                const QString &domain,
                LINKORA::AppMode appMode,
                const QString &osType,
                const QString &osVersion,
                const QString &swType,
                const QString &swVersion,
                const QString &deviceUuid);
    QString getXmlBody() const override;
    ~LoginReqMsg() override;

    QString user;
    QString password;
    QString domain;
    LINKORA::AppMode appMode;
    QString osType;
    QString osVersion;
    QString swType;
    QString swVersion;
    QString deviceUuid;
};

class LogoutReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~LogoutReqMsg() override;
};

class AuthTokenReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~AuthTokenReqMsg() override;
};

class SendCommandReqMsg : public ZXmlRequestMessage
{
public:
    explicit SendCommandReqMsg(const ServerCommand &command);
    QString getXmlBody() const override;
    ~SendCommandReqMsg() override;

    ServerCommand command;
};

// The device's push token; not the access token of the envelope.
class SetDeviceTokenReqMsg : public ZXmlRequestMessage
{
public:
    SetDeviceTokenReqMsg(const QString &deviceToken, const QString &serviceType);
    QString getXmlBody() const override;
    ~SetDeviceTokenReqMsg() override;

    QString deviceToken;
    QString serviceType; // text of a LINKORA::NotificationService
};

// A body made by the caller, sent as it is: callers escape their values.
class PlainRequestMessage : public ZXmlRequestMessage
{
public:
    explicit PlainRequestMessage(const QString &body);
    QString getXmlBody() const override;
    ~PlainRequestMessage() override;

    QString body;
};
