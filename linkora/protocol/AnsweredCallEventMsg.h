// The answered-call event.
#pragma once

#include "AnsweredCallEvent.h"
#include "ZXmlResponseMessage.h"

class AnsweredCallEventMsg : public ZXmlResponseMessage
{
public:
    AnsweredCallEventMsg() = default;
    explicit AnsweredCallEventMsg(const AnsweredCallEvent &event);
    ~AnsweredCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static AnsweredCallEventMsg parseMessage(const QString &xml);

    // After parsing, direction keeps its default of -1, since parseMessage() does not set it, and
    // remoteChannel is empty for calls to a service.
    AnsweredCallEvent event;
};
