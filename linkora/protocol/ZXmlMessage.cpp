#include "ZXmlMessage.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

#include <QtCore/QUuid>

QString xmlStartTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1Char('>');
}

QString xmlEndTag(const QString &name)
{
    return QLatin1String("</") + name + QLatin1Char('>');
}

QString xmlEmptyTag(const QString &name)
{
    return QLatin1Char('<') + name + QLatin1String("/>");
}

ZXmlMessage::~ZXmlMessage() = default;

QString ZXmlMessage::getXmlHeader() const
{
    using namespace ZXML::Envelope;
    // The version comes from the server: escaped, so it cannot reshape the
    // envelope.
    return xmlStartTag(ZCTI())
        + xmlStartTag(API()) + XmlBodyWriter::escaped(apiVersion) + xmlEndTag(API())
        + xmlStartTag(UUID()) + QUuid::createUuid().toString() + xmlEndTag(UUID())
        + xmlStartTag(Timestamp())
        + QDateTime::currentDateTimeUtc().toString(ZXML::DATE_FORMAT_ENVELOPE())
        + xmlEndTag(Timestamp());
}

QString ZXmlMessage::getXmlFooter() const
{
    return xmlEndTag(ZXML::Envelope::ZCTI());
}

QString ZXmlMessage::toXml(const QString &version)
{
    apiVersion = version;
    const QString header = getXmlHeader();
    const QString body = getXmlBody();
    return header + body + getXmlFooter();
}
