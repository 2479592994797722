// The missed-call event.
#pragma once

#include "MissedCallEvent.h"
#include "ZXmlResponseMessage.h"

class MissedCallEventMsg : public ZXmlResponseMessage
{
public:
    MissedCallEventMsg() = default;
    explicit MissedCallEventMsg(const MissedCallEvent &event);
    ~MissedCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static MissedCallEventMsg parseMessage(const QString &xml);

    // Filled by parseMessage or the constructor; getXmlBody reads it on each call, so a later
    // change shows in the next body.
    MissedCallEvent event;
};
