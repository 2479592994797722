// The identities of the other users (PeerList).
#pragma once

#include "BuddyIdentityEntry.h"
#include "ZXmlResponseMessage.h"

class BuddyIdentitiesRespMsg : public ZXmlResponseMessage
{
public:
    BuddyIdentitiesRespMsg() = default;
    explicit BuddyIdentitiesRespMsg(const BuddyIdentityList &list);
    ~BuddyIdentitiesRespMsg() override;

    QString getXmlBody() const override;

    // A list without entries is not valid.
    static BuddyIdentitiesRespMsg parseMessage(const QString &xml);

    BuddyIdentityList peerList;
};
