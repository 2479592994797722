// A contact-centre report as a compressed, digest-checked document.
#pragma once

#include "CallCenterReport.h"
#include "ZXmlResponseMessage.h"

class CCReportRespMsg : public ZXmlResponseMessage
{
public:
    static CCReportRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~CCReportRespMsg() override;

    CallCenterReport report;
};
