/*
 * Carries the outcome of a server command between XML and ServerCommandResponse. parseMessage()
 * collects the fields, refuses a reply without a Command, and only then wraps the response in a
 * message and reads the header. The XML states failure where the struct states success, so both
 * directions invert the flag.
 */
#include "SendCommandRespMsg.h"

#include "InboundFields.h"
#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

namespace
{

// Reading and writing share this format; it stops at whole seconds, so milliseconds are not
// carried over.
const char kDateFormat[] = "yyyy-MM-dd HH:mm:ss";
const char kInvalid[] = "parsed an invalid servercommand response msg";
const char kParsedOk[] = "servercommand response msg parsed ok";

} // namespace

SendCommandRespMsg::SendCommandRespMsg(const ServerCommandResponse &response)
    : srvCommandResponse(response)
{
}

SendCommandRespMsg::~SendCommandRespMsg() = default;

SendCommandRespMsg SendCommandRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    using namespace InboundFields;
    namespace T = ZXML::CommandResponse;
    ServerCommandResponse response;
    response.requestId = text(xml, T::RequestId());
    response.date = toDate(text(xml, T::Date()), QLatin1String(kDateFormat));
    // The exit code has no say in success: IsFailed 0 with ExitCode 3 still counts as succeeded,
    // and a non-zero IsFailed as failed.
    const int isFailed = toInt(text(xml, T::IsFailed()));
    response.exitCode = toInt(text(xml, T::ExitCode()));
    response.command = text(xml, T::Command());
    response.message = text(xml, T::Message());

    // Command is the one required field; a reply without a request ID or date is accepted.
    if (response.command.isEmpty()) {
        qDebug() << kInvalid;
        return invalidMessage<SendCommandRespMsg>();
    }
    // An absent IsFailed reads as 0: the command succeeded.
    response.success = isFailed == 0;
    qDebug() << kParsedOk;
    SendCommandRespMsg message(response);
    message.parseHeader(xml);
    return message;
}

QString SendCommandRespMsg::getXmlBody() const
{
    namespace T = ZXML::CommandResponse;
    const ServerCommandResponse &r = srvCommandResponse;
    return XmlBodyWriter::textElements(ZXML::Msg::CommandResponse(),
                                       {{T::RequestId(), r.requestId},
                                        {T::Date(), r.date.toString(QLatin1String(kDateFormat))},
                                        {T::Command(), r.command},
                                        {T::IsFailed(), InboundParsing::flagText(!r.success)},
                                        {T::ExitCode(), QString::number(r.exitCode)},
                                        {T::Message(), r.message}});
}
