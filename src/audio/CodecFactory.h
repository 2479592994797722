// The voice engine's codec catalogue: the ordered codecs it offers, their XML list and SDP template,
// and the codec objects for negotiated codecs and raw PCM devices.
#pragma once

#include "CodecParams.h"
#include "MediaCodec.h"
#include "MediaCodecInfo.h"
#include "TALLogConfig.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

class Logger;

class CodecFactory : public QObject
{
    Q_OBJECT
public:
    static constexpr quint64 DefaultSdpVersion = 12345678;

    explicit CodecFactory(const TALLogConfig &config);
    ~CodecFactory() override;

    QList<MediaCodecInfo> getAvailableAudioCodecs() const;
    QList<MediaCodecInfo> getEnabledAudioCodecs() const;
    int enableAudioCodec(const QString &name, bool enable);
    int setAudioCodecPriority(const QStringList &names);
    QString getAudioCodecList() const;

    QSharedPointer<MediaCodec> getCodec(Logger *logger, const CodecParams &params) const;
    QSharedPointer<MediaCodec>
    getDummyAudioCodec(Logger *logger, int clockRate, int bytesPerSample, int channels) const;

    // The local session template. `version` is the origin's session version: a session's line passes a
    // larger one with each new offer, so peers apply its changes.
    QString getSDP(int audioFlows,
                   int videoFlows,
                   int dataFlows,
                   const QMap<QString, QMap<QString, QString>> &overrides,
                   quint64 version = DefaultSdpVersion) const;
    QString getSDPAudioChunk(int flows, int firstIndex, const QMap<QString, QMap<QString, QString>> &overrides) const;

    void setDebugLevel(int level);
    void printAvailableCodecs(bool) const;

    // The catalogue rows, in their initial order.
    static QList<MediaCodecInfo> defaultCatalogue();

private:
    Logger *logger;
    TALLogConfig logConfig;
    QList<MediaCodecInfo> catalogue;
};
