// The party on one PBX channel (reply to GetChannelStatus).
#pragma once

#include "ChannelStatus.h"
#include "ZXmlResponseMessage.h"

class ChannelStatusRespMsg : public ZXmlResponseMessage
{
public:
    static ChannelStatusRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~ChannelStatusRespMsg() override;

    ChannelStatus channelStatus;
};
