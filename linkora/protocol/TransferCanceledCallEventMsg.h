// The event of a cancelled attended transfer.
#pragma once

#include "TransferCanceledCallEvent.h"
#include "ZXmlResponseMessage.h"

class TransferCanceledCallEventMsg : public ZXmlResponseMessage
{
public:
    TransferCanceledCallEventMsg() = default;
    explicit TransferCanceledCallEventMsg(const TransferCanceledCallEvent &event);
    ~TransferCanceledCallEventMsg() override;

    // Writes "TransferCanceled", not the "InlineAtxferCanceled" the server
    // sends.
    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static TransferCanceledCallEventMsg parseMessage(const QString &xml);

    TransferCanceledCallEvent event;
};
