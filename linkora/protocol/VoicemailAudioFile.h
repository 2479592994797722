// A voicemail message's sound file as the server sends it for download.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

struct VoicemailAudioFile {
    QString filename; // the server's; not used
    QString format; // the server's; not used
    QByteArray data; // decompressed
    QString md5; // lower-case hexadecimal, computed over data
    QString id;
    QString msgId;
};
