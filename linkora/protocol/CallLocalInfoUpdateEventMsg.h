// The local-channel change of a call.
#pragma once

#include "CallLocalInfoUpdateEvent.h"
#include "ZXmlResponseMessage.h"

class CallLocalInfoUpdateEventMsg : public ZXmlResponseMessage
{
public:
    CallLocalInfoUpdateEventMsg() = default;
    explicit CallLocalInfoUpdateEventMsg(const CallLocalInfoUpdateEvent &event);
    ~CallLocalInfoUpdateEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static CallLocalInfoUpdateEventMsg parseMessage(const QString &xml);

    CallLocalInfoUpdateEvent event;
};
