// ffmpeg's own iLBC decoder, the independent peer of the iLBC tests.
#pragma once

#include "IlbcTestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <cstring>

namespace ilbctest
{

// Decodes a stream of 20 or 30 ms frames written as an iLBC storage file; empty on failure.
inline Pcm ffmpegDecode(int ms, const Bytes &stream)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stream.lbc"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(ms == 20 ? "#!iLBC20\n" : "#!iLBC30\n");
    file.write(reinterpret_cast<const char *>(stream.data()), qint64(stream.size()));
    file.close();
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"),
                  QStringLiteral("-loglevel"),
                  QStringLiteral("error"),
                  QStringLiteral("-i"),
                  path,
                  QStringLiteral("-f"),
                  QStringLiteral("s16le"),
                  QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return {};
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    Pcm out(size_t(raw.size()) / 2);
    std::memcpy(out.data(), raw.constData(), out.size() * 2);
    return out;
}

}
