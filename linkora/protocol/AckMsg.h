// Acknowledges one inbound message by its UUID.
#pragma once

#include "ZXmlInfoMessage.h"

class AckMsg : public ZXmlInfoMessage
{
public:
    explicit AckMsg(const QString &ackUuid);
    QString getXmlBody() const override;
    void appendXmlBody(QString &out) const override;
    ~AckMsg() override;

    QString ackUuid;
};
