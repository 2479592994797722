// The outgoing-call event.
#pragma once

#include "OriginateCallEvent.h"
#include "ZXmlResponseMessage.h"

class OriginateCallEventMsg : public ZXmlResponseMessage
{
public:
    OriginateCallEventMsg() = default;
    explicit OriginateCallEventMsg(const OriginateCallEvent &event);
    ~OriginateCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static OriginateCallEventMsg parseMessage(const QString &xml);

    // parseMessage takes calledNum from CalledNum or, for older servers, from To; getXmlBody
    // writes that one number under both tags.
    OriginateCallEvent event;
};
