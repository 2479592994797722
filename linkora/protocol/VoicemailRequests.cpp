/*
 * Builds the bodies of the voicemail requests. Each class keeps its constructor arguments as plain
 * text, and getXmlBody turns them into one top element, with or without text children, through the
 * static helpers of XmlBodyWriter.
 */
#include "VoicemailRequests.h"

#include "ProtocolConstants.h"
#include "XmlBodyWriter.h"

VoiceMailListReqMsg::VoiceMailListReqMsg(const QString &type)
    : msgType(type)
{
}

VoiceMailListReqMsg::~VoiceMailListReqMsg() = default;

QString VoiceMailListReqMsg::getXmlBody() const
{
    const QString top = ZXML::Req::GetVoicemailMsgList();
    // An empty type leaves the MsgType child out altogether instead of sending it without text.
    if (msgType.isEmpty())
        return XmlBodyWriter::emptyElement(top);
    return XmlBodyWriter::textElements(top, {{ZXML::Voicemail::MsgType(), msgType}});
}

MailboxStatusReqMsg::~MailboxStatusReqMsg() = default;

QString MailboxStatusReqMsg::getXmlBody() const
{
    return XmlBodyWriter::emptyElement(ZXML::Req::GetMailboxStatus());
}

VoicemailDeleteReqMsg::VoicemailDeleteReqMsg(const QString &messageId)
    : id(messageId)
{
}

VoicemailDeleteReqMsg::~VoicemailDeleteReqMsg() = default;

QString VoicemailDeleteReqMsg::getXmlBody() const
{
    // The value goes out under the ID tag, which the list reply reads into VoicemailMessage::id;
    // msgId is a separate value.
    return XmlBodyWriter::textElements(ZXML::Req::DeleteVoicemailMsg(), {{ZXML::Voicemail::ID(), id}});
}

VoicemailMarkReqMsg::VoicemailMarkReqMsg(const QString &messageId, const QString &mark)
    : id(messageId)
    , markAs(mark)
{
}

VoicemailMarkReqMsg::~VoicemailMarkReqMsg() = default;

QString VoicemailMarkReqMsg::getXmlBody() const
{
    using namespace ZXML::Voicemail;
    // The mark is sent as given, without a check that it is a known type.
    return XmlBodyWriter::textElements(ZXML::Req::MarkVoicemailMsg(), {{ID(), id}, {MarkAs(), markAs}});
}

VoicemailDownloadReqMsg::VoicemailDownloadReqMsg(const QString &messageId)
    : id(messageId)
{
}

VoicemailDownloadReqMsg::~VoicemailDownloadReqMsg() = default;

QString VoicemailDownloadReqMsg::getXmlBody() const
{
    // Only the id is sent, yet VoicemailDownloadResMsg accepts the reply only if it has both an ID
    // and a MsgID.
    return XmlBodyWriter::textElements(ZXML::Req::DownloadVoicemailMsg(), {{ZXML::Voicemail::ID(), id}});
}
