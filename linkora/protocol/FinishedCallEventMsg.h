// The finished-call event.
#pragma once

#include "FinishedCallEvent.h"
#include "ZXmlResponseMessage.h"

// Couples the plain event data with the message envelope, so the data can be passed on without the
// XML side.
class FinishedCallEventMsg : public ZXmlResponseMessage
{
public:
    FinishedCallEventMsg() = default;
    explicit FinishedCallEventMsg(const FinishedCallEvent &event);
    ~FinishedCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static FinishedCallEventMsg parseMessage(const QString &xml);

    FinishedCallEvent event;
};
