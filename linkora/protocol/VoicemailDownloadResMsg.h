// One voicemail message's sound file (reply to DownloadVoicemailMsg).
#pragma once

#include "VoicemailAudioFile.h"
#include "ZXmlResponseMessage.h"

class VoicemailDownloadResMsg : public ZXmlResponseMessage
{
public:
    static VoicemailDownloadResMsg parseMessage(const QString &xml);
    // Empty: only ever read.
    QString getXmlBody() const override;
    ~VoicemailDownloadResMsg() override;

    VoicemailAudioFile audioFile;
};
