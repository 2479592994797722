// The users' extensions as the server lists them.
#pragma once

#include "BuddyEntry.h"
#include "ZXmlResponseMessage.h"

class BuddiesRespMsg : public ZXmlResponseMessage
{
public:
    BuddiesRespMsg() = default;
    explicit BuddiesRespMsg(const BuddyList &list);
    ~BuddiesRespMsg() override;

    QString getXmlBody() const override;

    // Valid also without entries.
    static BuddiesRespMsg parseMessage(const QString &xml);

    BuddyList extenList;
};
