/*
 * Writes destination, text and recipient name as child elements of one request element. Empty
 * values are passed on too, so the caller has to check them beforehand.
 */
#include "SendSmsReqMsg.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

SendSmsReqMsg::SendSmsReqMsg(const QString &smsDestination, const QString &smsText, const QString &name)
    : destination(smsDestination)
    , text(smsText)
    , recipientName(name)
{
}

SendSmsReqMsg::~SendSmsReqMsg() = default;

QString SendSmsReqMsg::getXmlBody() const
{
    using namespace ZXML::Sms;
    return XmlBodyWriter::textElements(
        ZXML::Req::SendSms(),
        {{SmsDestination(), destination}, {SmsText(), text}, {SmsRecipientName(), recipientName}});
}
