#pragma once

#include "MUFWXmlMessage.h"

namespace MUFW::XMLMSG
{

// Base of the requests: the common frame around a "Request" element.
class MUFWXmlRequestMessage : public MUFWXmlMessage
{
public:
    QString serializeHeader() override;
    QString serializeFooter() override;

protected:
    ~MUFWXmlRequestMessage() = default;
};

} // namespace MUFW::XMLMSG
