// A log or diagnostic message of the PBX.
#pragma once

#include "DiagnosticMessage.h"
#include "ZXmlResponseMessage.h"

class DiagnosticRespMsg : public ZXmlResponseMessage
{
public:
    static DiagnosticRespMsg parseMessage(const QString &xml);
    QString getXmlBody() const override;
    ~DiagnosticRespMsg() override;

    DiagnosticMessage diagnosticMessage;
};
