// Voicemail list, mailbox counters, changes to voicemail messages and the
// download of one message.
#pragma once

#include "ZXmlRequestMessage.h"

class VoiceMailListReqMsg : public ZXmlRequestMessage
{
public:
    explicit VoiceMailListReqMsg(const QString &msgType);
    QString getXmlBody() const override;
    ~VoiceMailListReqMsg() override;

    // Text of one LINKORA::VmMsgTypeFlag; empty asks for every message.
    QString msgType;
};

class MailboxStatusReqMsg : public ZXmlRequestMessage
{
public:
    QString getXmlBody() const override;
    ~MailboxStatusReqMsg() override;
};

class VoicemailDeleteReqMsg : public ZXmlRequestMessage
{
public:
    explicit VoicemailDeleteReqMsg(const QString &id);
    QString getXmlBody() const override;
    ~VoicemailDeleteReqMsg() override;

    QString id;
};

class VoicemailMarkReqMsg : public ZXmlRequestMessage
{
public:
    VoicemailMarkReqMsg(const QString &id, const QString &markAs);
    QString getXmlBody() const override;
    ~VoicemailMarkReqMsg() override;

    QString id;
    QString markAs; // text of a LINKORA::VmMsgType
};

// Sent on a download connection of its own, with an access token.
class VoicemailDownloadReqMsg : public ZXmlRequestMessage
{
public:
    explicit VoicemailDownloadReqMsg(const QString &id);
    QString getXmlBody() const override;
    ~VoicemailDownloadReqMsg() override;

    QString id;
};
