// The rebranding package (reply to GetRebrandingPack).
#pragma once

#include "RebrandingPack.h"
#include "ZXmlResponseMessage.h"

class RebrandingPackRespMsg : public ZXmlResponseMessage
{
public:
    static RebrandingPackRespMsg parseMessage(const QString &xml);
    // Empty: only ever read.
    QString getXmlBody() const override;
    ~RebrandingPackRespMsg() override;

    RebrandingPack pack;
};
