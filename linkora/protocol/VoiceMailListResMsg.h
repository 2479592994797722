// The voicemail messages of the user's box (reply to GetVoicemailMsgList).
#pragma once

#include "VoicemailMessage.h"
#include "ZXmlResponseMessage.h"

class VoiceMailListResMsg : public ZXmlResponseMessage
{
public:
    static VoiceMailListResMsg parseMessage(const QString &xml);
    // Empty: this reply has no reference layout of its own.
    QString getXmlBody() const override;
    ~VoiceMailListResMsg() override;

    VoicemailMessageList voicemailMessageList;
};
