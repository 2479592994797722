#pragma once

#include "MUFWXmlRequestMessage.h"
#include "ProductBranch.h"

namespace MUFW::XMLMSG
{

// Asks the update server for the one file that applies to this program.
class GetFileInfoReqMsg final : public MUFWXmlRequestMessage
{
public:
    QString serializeBody() override;

    QString appUniqueId;
    QString appVersion;
    int fileInfoType = 1;
    int platform = 1;
    int productBranch = MUFW::ProductBranch::Production;
};

} // namespace MUFW::XMLMSG
