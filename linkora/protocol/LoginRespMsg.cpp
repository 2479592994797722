#include "LoginRespMsg.h"

#include "ProtocolConstants.h"
#include "SimpleXmlParser.h"
#include "XmlBodyWriter.h"

LoginRespMsg::~LoginRespMsg() = default;

QString LoginRespMsg::getXmlBody() const
{
    using namespace ZXML::Login;
    XmlBodyWriter body;
    QXmlStreamWriter &w = body.xml();
    w.writeStartElement(ZXML::Msg::Authenticated());
    w.writeTextElement(ExitCode(), QString::number(exitCode));
    w.writeTextElement(Reason(), reason);
    w.writeTextElement(Exten(), exten);
    w.writeTextElement(UserUuid(), userUuid);
    w.writeTextElement(CcRole(), LINKORA::callCenterRoleToString(ccRole));
    w.writeTextElement(Features(), features.join(QLatin1Char(',')));
    w.writeEndElement();
    return body.text();
}

LoginRespMsg LoginRespMsg::parseMessage(const QString &text)
{
    using namespace ZXML::Login;
    auto value = [&text](const QString &tag) {
        return SimpleXmlParser::getDecodedTagValue(text, tag);
    };
    LoginRespMsg msg;
    const QString failure = value(ZXML::Envelope::RequestFailed());
    if (!failure.isEmpty()) {
        msg.valid = false;
        msg.errorString = failure;
        return msg;
    }
    const int exitCode = value(ExitCode()).toInt();
    const bool loggedOff = !value(ZXML::Msg::LoggedOff()).isEmpty();
    if (loggedOff || exitCode != 0) {
        msg.exitCode = exitCode != 0 ? exitCode : -1;
        msg.reason = value(Reason());
        return msg;
    }
    msg.exten = value(Exten());
    if (msg.exten.isEmpty()) {
        msg.valid = false;
        return msg;
    }
    msg.domain = value(Domain());
    msg.capabilities = LINKORA::appModeFromString(value(Capabilities()));
    msg.ccRole = LINKORA::callCenterRoleFromString(value(CcRole()));
    msg.features = value(Features()).split(QLatin1Char(','));
    msg.userUuid = value(UserUuid());
    msg.mobileNumber = value(MobileNumber());
    msg.chatId = value(ChatID());
    if (!msg.chatId.isEmpty() && !msg.chatId.contains(QLatin1Char('@')))
        msg.chatId += QLatin1String("@default");
    msg.chatId = msg.chatId.toLower();
    msg.chatPort = value(ChatPort()).toUShort();
    msg.firstName = value(FirstName());
    msg.lastName = value(LastName());
    msg.seenIpAddress = value(SeenIpAddress()).section(QLatin1Char(':'), 0, 0);
    msg.loginMessage = value(LoginMessage());
    msg.zeltronaFirmwareVersion = value(ZeltronaFirmwareVersion());
    msg.zeltronaSerialNumber = value(ZeltronaSerialNumber());
    msg.zeltronaPartNumber = value(ZeltronaPartNumber());
    msg.parseHeader(text);
    return msg;
}

LoginDetails LoginRespMsg::getLoginDetails() const
{
    LoginDetails details;
    details.apiVersion = apiVersion;
    details.appMode = capabilities;
    details.exten = exten;
    details.userUuid = userUuid;
    details.mobileNumber = mobileNumber;
    details.firstName = firstName;
    details.lastName = lastName;
    details.seenIpAddress = seenIpAddress;
    details.ccRole = ccRole;
    details.features = features;
    details.zeltronaFirmwareVersion = zeltronaFirmwareVersion;
    details.zeltronaSerialNumber = zeltronaSerialNumber;
    details.zeltronaPartNumber = zeltronaPartNumber;
    details.loginMessage = loginMessage;
    return details;
}
