// Event: an operator was paused or resumed on a queue.
#pragma once

#include "QueueMember.h"
#include "ZXmlResponseMessage.h"

class QueueMemberPausedEventMsg : public ZXmlResponseMessage
{
public:
    static QueueMemberPausedEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueMemberPausedEventMsg() override;

    // Only queueId and operatorNum are sent.
    QueueMember queueMember;
    bool paused = false; // the operator is now paused
};
