// Event: a call entered or left a queue.
#pragma once

#include "QueueEvent.h"
#include "ZXmlResponseMessage.h"

class QueueEventMsg : public ZXmlResponseMessage
{
public:
    QueueEventMsg() = default;
    explicit QueueEventMsg(const QueueEvent &event);
    static QueueEventMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~QueueEventMsg() override;

    QueueEvent queueEvent;
};
