// The event of a completed attended transfer.
#pragma once

#include "TransferCompletedCallEvent.h"
#include "ZXmlResponseMessage.h"

class TransferCompletedCallEventMsg : public ZXmlResponseMessage
{
public:
    TransferCompletedCallEventMsg() = default;
    explicit TransferCompletedCallEventMsg(const TransferCompletedCallEvent &event);
    ~TransferCompletedCallEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static TransferCompletedCallEventMsg parseMessage(const QString &xml);

    TransferCompletedCallEvent event;
};
