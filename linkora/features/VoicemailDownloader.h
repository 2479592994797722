// Downloads one voicemail message and stores it as a PCM WAV file named
// after the message's UUID.
#pragma once

#include "ZctisDownloader.h"

#include <QtCore/QByteArray>

struct VoicemailAudioFile;

class VoicemailDownloader : public ZctisDownloader
{
    Q_OBJECT
public:
    static constexpr char invalidMessage[] = "Invalid voicemail download message";
    static constexpr char errorFileName[] = "Invalid voicemail file name";
    // The server's file: a WAV49 GSM file; its header is skipped.
    static constexpr int gsmHeaderSize = 60;

    VoicemailDownloader(const QString &apiVersion, Logger *logger, QObject *parent = nullptr);
    ~VoicemailDownloader() override;

    QString getRequestMsg() override;
    void handleResponseMsg(const QString &message) override;
    void saveVoicemailAudioFile(const VoicemailAudioFile &file);
    QByteArray decodeGsmAudioData(const QByteArray &data);

    // The file name for a message UUID: blanks and "/" become "_", and only
    // letters, digits, "-" and "_" are kept; empty when nothing is left.
    static QString fileNameFor(const QString &messageUuid);

    QString messageId;
    QString messageUuid;
};
