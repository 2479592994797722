// Asks for the rebranding package, naming the digest of the one the client
// already holds.
#pragma once

#include "ZXmlRequestMessage.h"

class RebrandingPackReqMsg : public ZXmlRequestMessage
{
public:
    explicit RebrandingPackReqMsg(const QString &lastMd5);
    // LastMd5 is written also when empty.
    QString getXmlBody() const override;
    ~RebrandingPackReqMsg() override;

    QString lastMd5;
};
