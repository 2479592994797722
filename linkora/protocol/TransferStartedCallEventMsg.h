// The event of a started attended transfer.
#pragma once

#include "TransferStartedCallEvent.h"
#include "ZXmlResponseMessage.h"

class TransferStartedCallEventMsg : public ZXmlResponseMessage
{
public:
    TransferStartedCallEventMsg() = default;
    explicit TransferStartedCallEventMsg(const TransferStartedCallEvent &event);
    ~TransferStartedCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static TransferStartedCallEventMsg parseMessage(const QString &xml);

    TransferStartedCallEvent event;
};
