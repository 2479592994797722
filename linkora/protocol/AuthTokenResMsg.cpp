/*
 * Turns the server's reply into an access token with its expiry time, or into an invalid message
 * when the token is empty.
 */
#include "AuthTokenResMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"

namespace
{

const char kSignature[] = "static AuthTokenResMsg AuthTokenResMsg::parseMessage(const QString &)";
const char kInvalid[] = "parsed an invalid AuthToken response message";
// In Qt, hh without an AM/PM mark counts 24 hours, so 14:30:00 is half past two.
const char kDateFormat[] = "yyyy-MM-dd hh:mm:ss";

} // namespace

AuthTokenResMsg::~AuthTokenResMsg() = default;

AuthTokenResMsg AuthTokenResMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::AuthToken;
    const QString token = text(xml, T::Token());
    const QDateTime validUntil = toDate(text(xml, T::ValidUntil()), QLatin1String(kDateFormat));
    // Only the token decides validity; validUntil is not checked, so users of it must allow for
    // null.
    if (token.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return invalidMessage<AuthTokenResMsg>();
    }
    AuthTokenResMsg message;
    message.token = token;
    message.validUntil = validUntil;
    message.parseHeader(xml);
    return message;
}

QString AuthTokenResMsg::getXmlBody() const
{
    return QStringLiteral("");
}
