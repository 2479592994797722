// The connected-line update of a call.
#pragma once

#include "ColpUpdateEvent.h"
#include "ZXmlResponseMessage.h"

class ColpUpdateEventMsg : public ZXmlResponseMessage
{
public:
    ColpUpdateEventMsg() = default;
    explicit ColpUpdateEventMsg(const ColpUpdateEvent &event);
    ~ColpUpdateEventMsg() override;

    QString getXmlBody() const override;

    // Valid unless Uid is empty.
    static ColpUpdateEventMsg parseMessage(const QString &xml);

    ColpUpdateEvent event;
};
