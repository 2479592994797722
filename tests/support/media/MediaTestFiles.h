// Media set-ups several tests share: a PCMU flow description and tone files made by sox.
#pragma once

#include "NetMediaFlowInfo.h"

#include <QtCore/QProcess>
#include <QtCore/QStringList>

// One audio flow that sends PCMU to 127.0.0.1 on `port`.
inline NetMediaFlowInfo pcmuTo(int port)
{
    NetMediaFlowInfo info(0, TAL::FLOW_AUDIO);
    info.remoteAddress = QStringLiteral("127.0.0.1");
    info.remotePort = port;
    CodecParams pcmu;
    pcmu.name = QStringLiteral("PCMU");
    pcmu.clockRate = 8000;
    pcmu.payloadType = 0;
    info.codecs.append(pcmu);
    return info;
}

// A mono 8 kHz sine tone as a WAV file: 16-bit linear, or G.711 u-law (8-bit) for RTP streams.
inline bool makeTone(const QString &path, int hz, double seconds, bool ulaw = false)
{
    QProcess sox;
    sox.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("8000")};
    if (ulaw)
        args << QStringLiteral("-e") << QStringLiteral("u-law");
    args << QStringLiteral("-b") << (ulaw ? QStringLiteral("8") : QStringLiteral("16")) << QStringLiteral("-c")
         << QStringLiteral("1") << path << QStringLiteral("synth") << QString::number(seconds) << QStringLiteral("sine")
         << QString::number(hz);
    sox.start(QStringLiteral("sox"), args);
    return sox.waitForFinished(30000) && sox.exitCode() == 0;
}
