/*
 * Turns the login answer's XML into a typed message and hands the application its part of it as
 * LoginDetails. parseMessage lets takeRequestFailure settle a failed request first, then reads the
 * elements and ends in one of three ways: a refusal or log-off that carries a code and reason, an
 * invalid message when the extension is missing, or a complete message. The details are meaningful
 * only after the last of these, so validity and exitCode have to be checked before getLoginDetails
 * is used.
 */
#include "LoginRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static LoginRespMsg LoginRespMsg::parseMessage(const QString &)";
const char kRequestFailed[] = "Login request failed: ";
const char kInvalid[] = "parsed an invalid login resp msg";
const char kParsedOk[] = "login resp msg parsed ok";
const char kDefaultChatDomain[] = "@default";

} // namespace

// Builds an accepted login: exitCode and reason are no parameters and keep their defaults, 0 and
// empty.
LoginRespMsg::LoginRespMsg(const QString &api,
                           const QString &exten_,
                           const QString &domain_,
                           LINKORA::AppMode capabilities_,
                           LINKORA::CallCenterRole ccRole_,
                           const QStringList &features_,
                           const QString &userUuid_,
                           const QString &mobileNumber_,
                           const QString &chatId_,
                           quint16 chatPort_,
                           const QString &firstName_,
                           const QString &lastName_,
                           const QString &seenIpAddress_,
                           const QString &loginMessage_,
                           const QString &firmwareVersion,
                           const QString &serialNumber,
                           const QString &partNumber)
    : exten(exten_)
    , domain(domain_)
    , capabilities(capabilities_)
    , ccRole(ccRole_)
    , features(features_)
    , userUuid(userUuid_)
    , mobileNumber(mobileNumber_)
    , chatId(chatId_)
    , chatPort(chatPort_)
    , firstName(firstName_)
    , lastName(lastName_)
    , seenIpAddress(seenIpAddress_)
    , loginMessage(loginMessage_)
    , zeltronaFirmwareVersion(firmwareVersion)
    , zeltronaSerialNumber(serialNumber)
    , zeltronaPartNumber(partNumber)
{
    // An inherited field, which a constructor cannot name in its initialiser list, so it is
    // assigned here.
    apiVersion = api;
}

LoginRespMsg::~LoginRespMsg() = default;

// Writes only part of the fields. Capabilities, domain, names, chat data, address, login text and
// device data are left out, so parsing this body again does not restore them.
QString LoginRespMsg::getXmlBody() const
{
    using namespace ZXML::Login;
    XmlBodyWriter body;
    QXmlStreamWriter &xml = body.xml();
    xml.writeStartElement(ZXML::Msg::Authenticated());
    xml.writeTextElement(ExitCode(), QString::number(exitCode));
    xml.writeTextElement(Reason(), reason);
    xml.writeTextElement(Exten(), exten);
    xml.writeTextElement(UserUuid(), userUuid);
    xml.writeTextElement(CcRole(), LINKORA::callCenterRoleToString(ccRole));
    // One element holds the whole list: features x and y are written as "x,y". A feature name
    // therefore must not contain a comma.
    xml.writeTextElement(Features(), features.join(QLatin1Char(',')));
    xml.writeEndElement();
    return body.text();
}

// Copies the fields without looking at exitCode. For a refusal or log-off recognised by
// parseMessage's own code test, the result has an empty exten and APP_MODE_NONE.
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

// The order of the tests matters: refusal and log-off are recognised before the extension is
// required. The other way round, a refusal without an extension would come back as invalid and
// lose its code and reason.
LoginRespMsg LoginRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace ZXML::Login;
    LoginRespMsg message;
    if (takeRequestFailure(xml, kSignature, kRequestFailed, message))
        return message;

    const QString api = text(xml, ZXML::Envelope::API());
    const int code = toInt(text(xml, ExitCode()));
    const QString reasonText = text(xml, Reason());
    const QString extenText = text(xml, Exten());
    const QString domainText = text(xml, Domain());
    const QString userUuidText = text(xml, UserUuid());
    const QString capabilitiesText = text(xml, Capabilities());
    const QString ccRoleText = text(xml, CcRole());
    const QStringList featureList = toCommaList(text(xml, Features()));
    const QString mobile = text(xml, MobileNumber());
    QString chat = text(xml, ChatID());
    const quint16 port = toUShort(text(xml, ChatPort()));
    const QString first = text(xml, FirstName());
    const QString last = text(xml, LastName());
    QString seenAddress = text(xml, SeenIpAddress());
    const QString loginText = text(xml, LoginMessage());
    const QString firmware = text(xml, ZeltronaFirmwareVersion());
    const QString serial = text(xml, ZeltronaSerialNumber());
    const QString part = text(xml, ZeltronaPartNumber());
    const QString loggedOff = text(xml, ZXML::Msg::LoggedOff());

    // Completes and normalises the chat id: "Agent7" becomes "agent7@default", "Bob@Work" becomes
    // "bob@work". An empty id stays empty instead of turning into a bare domain.
    if (!chat.isEmpty() && !chat.contains(QLatin1Char('@')))
        chat += QLatin1String(kDefaultChatDomain);
    chat = chat.toLower();
    // Keeps what stands before the first colon: "host:5060" becomes "host", and a text without a
    // colon stays whole.
    seenAddress = seenAddress.section(QLatin1Char(':'), 0, 0);

    if (!loggedOff.isEmpty() || code != 0) {
        // Makes sure exitCode is not 0 on this path, since 0 stands for success: a log-off with
        // code 0 gets -1, while a refusal with code 5 keeps 5. The other values read above are
        // dropped and the header is not parsed.
        message.exitCode = code != 0 ? code : -1;
        message.reason = reasonText;
        return message;
    }
    // Reached only with code 0 and no log-off text, so here a missing extension means a broken
    // answer and not a refusal.
    if (extenText.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return invalidMessage<LoginRespMsg>();
    }

    qDebug() << kSignature << kParsedOk;
    message = LoginRespMsg(api,
                           extenText,
                           domainText,
                           LINKORA::appModeFromString(capabilitiesText),
                           LINKORA::callCenterRoleFromString(ccRoleText),
                           featureList,
                           userUuidText,
                           mobile,
                           chat,
                           port,
                           first,
                           last,
                           seenAddress,
                           loginText,
                           firmware,
                           serial,
                           part);
    // Has to follow the assignment above, which replaces the whole object including its inherited
    // fields and would wipe out header values parsed earlier.
    message.parseHeader(xml);
    return message;
}
