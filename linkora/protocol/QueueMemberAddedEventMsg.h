// Event: an operator became a member of a queue.
#pragma once

#include "QueueMember.h"
#include "ZXmlResponseMessage.h"

class QueueMemberAddedEventMsg : public ZXmlResponseMessage
{
public:
    static QueueMemberAddedEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueMemberAddedEventMsg() override;

    QueueMember queueMember;
};
