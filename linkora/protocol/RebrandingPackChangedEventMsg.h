// Event: the server's rebranding pack changed. It has no parser: the
// dispatcher builds it and reads only the envelope.
#pragma once

#include "ZXmlResponseMessage.h"

class RebrandingPackChangedEventMsg : public ZXmlResponseMessage
{
public:
    QString getXmlBody() const override;
    ~RebrandingPackChangedEventMsg() override;
};
