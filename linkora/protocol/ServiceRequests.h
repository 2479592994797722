// Requests for PBX services, the CTI configuration and the contact-centre
// report, and the forwarding settings.
#pragma once

#include "LinkoraEnums.h"
#include "ZXmlRequestMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

class GetServiceStatusReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetServiceStatusReqMsg() override;
};

// The service dial codes.
class GetServiceListReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetServiceListReqMsg() override;
};

class GetCtiConfigurationReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~GetCtiConfigurationReqMsg() override;
};

// Unconditional forwarding to `exten`.
class UFWDSetReqMsg : public ZXmlRequestMessage
{
public:
    explicit UFWDSetReqMsg(const QString &exten);
    QString getXmlBody() const override;
    ~UFWDSetReqMsg() override;

    QString exten;
};

class UFWDUnsetReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~UFWDUnsetReqMsg() override;
};

// The body form depends on the API version.
class ForkToMobileSetReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~ForkToMobileSetReqMsg() override;
};

class ForkToMobileUnsetReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~ForkToMobileUnsetReqMsg() override;
};

class GetCCReportReqMsg : public ZXmlRequestMessage
{
public:
    // The dates come last here, unlike the fields.
    GetCCReportReqMsg(LINKORA::PeriodType period,
                      const QList<int> &attendedThresholds,
                      const QList<int> &lostThresholds,
                      const QString &locale,
                      const QDateTime &startDate,
                      const QDateTime &endDate);
    QString getXmlBody() const override;
    ~GetCCReportReqMsg() override;

    LINKORA::PeriodType period;
    QDateTime startDate; // custom period only
    QDateTime endDate; // custom period only
    QList<int> attendedThresholds;
    QList<int> lostThresholds;
    QString locale;
};
