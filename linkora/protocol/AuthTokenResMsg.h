// An access token for the server's file downloads (reply to GetAuthToken).
#pragma once

#include "ZXmlResponseMessage.h"

#include <QtCore/QDateTime>

class AuthTokenResMsg : public ZXmlResponseMessage
{
public:
    static AuthTokenResMsg parseMessage(const QString &xml);
    // Empty: this reply has no reference layout of its own.
    QString getXmlBody() const override;
    ~AuthTokenResMsg() override;

    QString token;
    QDateTime validUntil; // local time; null when the server gave none
};
