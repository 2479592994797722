// Event: an operator stopped being a member of a queue.
#pragma once

#include "QueueMember.h"
#include "ZXmlResponseMessage.h"

class QueueMemberRemovedEventMsg : public ZXmlResponseMessage
{
public:
    static QueueMemberRemovedEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueMemberRemovedEventMsg() override;

    // Only queueId and operatorNum are sent.
    QueueMember queueMember;
};
