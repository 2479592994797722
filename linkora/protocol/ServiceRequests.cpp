/*
 * Builds the bodies of the service, forwarding, configuration and report requests. Those without
 * arguments are a single empty element, while ForkToMobileSetReqMsg changes form with apiVersion
 * and GetCCReportReqMsg writes a variable set of children. A body is made when getXmlBody() is
 * called, so changes to the fields or to apiVersion count up to that moment.
 */
#include "ServiceRequests.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

// Up to this API version the server wants a text in the fork-to-mobile
// request.
const char kForkToMobileTextUntil[] = "5.1";
const char kForkToMobileText[] = "_";

} // namespace

GetServiceStatusReqMsg::~GetServiceStatusReqMsg() = default;

QString GetServiceStatusReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetServiceStatus());
}

GetServiceListReqMsg::~GetServiceListReqMsg() = default;

QString GetServiceListReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetServicesCode());
}

GetCtiConfigurationReqMsg::~GetCtiConfigurationReqMsg() = default;

QString GetCtiConfigurationReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetCtiConfiguration());
}

UFWDSetReqMsg::UFWDSetReqMsg(const QString &number)
    : exten(number)
{
}

UFWDSetReqMsg::~UFWDSetReqMsg() = default;

QString UFWDSetReqMsg::getXmlBody() const
{
    return XmlBodyWriter::textElements(ZXML::Req::UFWDSet(), {{ZXML::Login::Exten(), exten}});
}

UFWDUnsetReqMsg::~UFWDUnsetReqMsg() = default;

QString UFWDUnsetReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::UFWDDel());
}

ForkToMobileSetReqMsg::~ForkToMobileSetReqMsg() = default;

QString ForkToMobileSetReqMsg::getXmlBody() const
{
    const QString name = ZXML::Req::ForkToMobileSet();
    // The limit itself is included: version 5.1 gets an element with the placeholder text, 5.2 an
    // empty one.
    if (LINKORA::compareVersions(apiVersion, QLatin1String(kForkToMobileTextUntil)) <= 0) {
        XmlBodyWriter body;
        body.xml().writeTextElement(name, QLatin1String(kForkToMobileText));
        return body.text();
    }
    return XmlBodyWriter::emptyElement(name);
}

ForkToMobileUnsetReqMsg::~ForkToMobileUnsetReqMsg() = default;

QString ForkToMobileUnsetReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::ForkToMobileUnset());
}

// The initialisers follow the order of the fields in the class, which is the order C++ runs them
// in, and not that of the parameters.
GetCCReportReqMsg::GetCCReportReqMsg(LINKORA::PeriodType period_,
                                     const QList<int> &attended,
                                     const QList<int> &lost,
                                     const QString &locale_,
                                     const QDateTime &start,
                                     const QDateTime &end)
    : period(period_)
    , startDate(start)
    , endDate(end)
    , attendedThresholds(attended)
    , lostThresholds(lost)
    , locale(locale_)
{
}

GetCCReportReqMsg::~GetCCReportReqMsg() = default;

QString GetCCReportReqMsg::getXmlBody() const
{
    using namespace ZXML::CCReport;
    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(ZXML::Req::GetCDRCallCenterReport());
    // A custom period is told by its dates alone, with no Period element. An invalid date is left
    // out, so a request with just a start date is open-ended.
    if (period == LINKORA::PERIOD_CUSTOM) {
        // Formatted as given, in the date-time's own time zone.
        if (startDate.isValid())
            w.writeTextElement(StartDate(), startDate.toString(ZXML::DATE_FORMAT()));
        if (endDate.isValid())
            w.writeTextElement(EndDate(), endDate.toString(ZXML::DATE_FORMAT()));
    } else {
        // For a named period the dates are ignored even if they are set.
        w.writeTextElement(Period(), LINKORA::periodTypeToString(period));
    }
    // Thresholds become repeated elements in list order: 10 and 20 give two AttendedThreshold
    // elements, and an empty list gives none.
    for (int threshold : attendedThresholds)
        w.writeTextElement(AttendedThreshold(), QString::number(threshold));
    for (int threshold : lostThresholds)
        w.writeTextElement(LostThreshold(), QString::number(threshold));
    // The locale goes out in lower case, "en_US" as "en_us".
    w.writeTextElement(Locale(), locale.toLower());
    w.writeEndElement();
    return body.text();
}
