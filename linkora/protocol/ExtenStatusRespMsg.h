// The state of the extensions: the full list, or the change of one.
#pragma once

#include "BuddyStatus.h"
#include "ZXmlResponseMessage.h"

class ExtenStatusRespMsg : public ZXmlResponseMessage
{
public:
    ExtenStatusRespMsg() = default;
    explicit ExtenStatusRespMsg(const BuddyStatusMap &map);
    ~ExtenStatusRespMsg() override;

    QString getXmlBody() const override;

    // Not valid when no extension has a state.
    static ExtenStatusRespMsg parseMessage(const QString &xml);

    BuddyStatusMap extenStatusList;
};
