// The logged-in user's own SIP identities (PeerStatusList), or the update
// of one of them (a lone Peer).
#pragma once

#include "IdentityEntry.h"
#include "ZXmlResponseMessage.h"

class IdentitiesRespMsg : public ZXmlResponseMessage
{
public:
    IdentitiesRespMsg() = default;
    explicit IdentitiesRespMsg(const IdentityList &list);
    ~IdentitiesRespMsg() override;

    // Devices of API 6.0 and later get codecs, TOS bytes and DTMF mode in
    // their own elements; older ones the single Codecs list.
    QString getXmlBody() const override;

    // An empty list is valid.
    static IdentitiesRespMsg parseMessage(const QString &xml);

    IdentityList peerStatusList;
};
