/*
 * Builds the bodies of the login, logout, token and server command requests, and passes through
 * bodies made elsewhere. Bodies with arguments go through QXmlStreamWriter, which escapes the
 * text, so the fields hold plain unescaped values. AuthTokenReqMsg and PlainRequestMessage return
 * strings without that step.
 */
#include "SessionRequests.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

LoginReqMsg::LoginReqMsg(const QString &user_,
                         const QString &password_,
                         const QString &domain_,
                         LINKORA::AppMode appMode_,
                         const QString &osType_,
                         const QString &osVersion_,
                         const QString &swType_,
                         const QString &swVersion_,
                         const QString &deviceUuid_)
    : user(user_)
    , password(password_)
    , domain(domain_)
    , appMode(appMode_)
    , osType(osType_)
    , osVersion(osVersion_)
    , swType(swType_)
    , swVersion(swVersion_)
    , deviceUuid(deviceUuid_)
{
}

LoginReqMsg::~LoginReqMsg() = default;

QString LoginReqMsg::getXmlBody() const
{
    using namespace ZXML::Login;
    // The mobile softphone mode logs in as the mobile mode and asks for the
    // SIP phone as an option.
    const bool sipPhone = appMode == LINKORA::APP_MODE_ZCTI_MOBILE_PHONE;
    // APP_MODE_ZCTI_MOBILE_PHONE is thus sent as the capability of APP_MODE_ZCTI_MOBILE plus the
    // option below; other modes are sent as they are.
    const LINKORA::AppMode capability = sipPhone ? LINKORA::APP_MODE_ZCTI_MOBILE : appMode;

    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(ZXML::Req::Login());
    w.writeTextElement(User(), user);
    w.writeTextElement(PWD(), password);
    w.writeTextElement(Domain(), domain);
    w.writeTextElement(OSType(), osType);
    w.writeTextElement(OSVersion(), osVersion);
    w.writeTextElement(SwType(), swType);
    w.writeTextElement(SwVersion(), swVersion);
    w.writeTextElement(ZXML::DeviceToken::DeviceUuid(), deviceUuid);
    w.writeTextElement(Capabilities(), LINKORA::appModeToString(capability));
    // Without the SIP phone the Options element is left out altogether, not written empty.
    if (sipPhone) {
        w.writeStartElement(Options());
        // writeEmptyElement() needs no end call of its own, so the next writeEndElement() closes
        // Options.
        w.writeEmptyElement(SipPhoneRequested());
        w.writeEndElement();
    }
    w.writeEndElement();
    return body.text();
}

LogoutReqMsg::~LogoutReqMsg() = default;

QString LogoutReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::Logoff());
}

AuthTokenReqMsg::~AuthTokenReqMsg() = default;

// Always the long form, whatever the API version.
QString AuthTokenReqMsg::getXmlBody() const
{
    // The tags are joined by hand to fix the form, where LogoutReqMsg leaves it to emptyElement().
    return xmlStartTag(ZXML::Req::GetAuthToken()) + xmlEndTag(ZXML::Req::GetAuthToken());
}

SendCommandReqMsg::SendCommandReqMsg(const ServerCommand &command_)
    : command(command_)
{
}

SendCommandReqMsg::~SendCommandReqMsg() = default;

QString SendCommandReqMsg::getXmlBody() const
{
    using namespace ZXML::SendCommand;
    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(ZXML::Req::SendCommand());
    w.writeTextElement(Command(), command.command);
    // ParamList is written even when there are no parameters. The parameters keep their order, one
    // Param element each, so a parameter containing spaces remains a single one.
    w.writeStartElement(ParamList());
    for (const QString &param : command.params)
        w.writeTextElement(Param(), param);
    w.writeEndElement();
    w.writeEndElement();
    return body.text();
}

SetDeviceTokenReqMsg::SetDeviceTokenReqMsg(const QString &deviceToken_, const QString &serviceType_)
    : deviceToken(deviceToken_)
    , serviceType(serviceType_)
{
}

SetDeviceTokenReqMsg::~SetDeviceTokenReqMsg() = default;

QString SetDeviceTokenReqMsg::getXmlBody() const
{
    using namespace ZXML::DeviceToken;
    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(ZXML::Req::SetNotificationServiceToken());
    w.writeTextElement(Token(), deviceToken);
    // An empty service type drops its element, whereas the token is written even when empty.
    if (!serviceType.isEmpty())
        w.writeTextElement(ServiceType(), serviceType);
    w.writeEndElement();
    return body.text();
}

PlainRequestMessage::PlainRequestMessage(const QString &body_)
    : body(body_)
{
}

PlainRequestMessage::~PlainRequestMessage() = default;

QString PlainRequestMessage::getXmlBody() const
{
    // The text is returned untouched, so it has to be well-formed XML with its special characters
    // already escaped.
    return body;
}
