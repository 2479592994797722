// The ringing-call event.
#pragma once

#include "IncomingCallEvent.h"
#include "ZXmlResponseMessage.h"

class IncomingCallEventMsg : public ZXmlResponseMessage
{
public:
    IncomingCallEventMsg() = default;
    explicit IncomingCallEventMsg(const IncomingCallEvent &event);
    ~IncomingCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static IncomingCallEventMsg parseMessage(const QString &xml);

    // Read by getXmlBody at each call, so a later change shows in the next body. A rejected parse
    // leaves it default-built.
    IncomingCallEvent event;
};
