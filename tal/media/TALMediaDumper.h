// Keeps a device's newest media while media caching is on and writes it to a WAV file on request.
#pragma once

#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

class Logger;
class MediaInfo;
class RawMediaPhysDevRingBuffer;

class TALMediaDumper : public QObject
{
    Q_OBJECT
public:
    TALMediaDumper(QObject *parent, const QString &name, Logger *logger, MediaInfo *mediaInfo, quint32 cachingMsecs);
    ~TALMediaDumper() override;

    int append(const char *data, quint64 usecs);
    bool get(char *dst, quint64 *readIndex, quint64 usecs, const QString &reader);
    int dumpToFile(const QString &fileName);
    RawMediaPhysDevRingBuffer *getRing() const
    {
        return m_ring;
    }

private:
    Logger *m_logger;
    MediaInfo *m_mediaInfo;
    QString m_name;
    RawMediaPhysDevRingBuffer *m_ring;
    // Appends come from the device thread while a dump copies in the caller's thread.
    QMutex m_ringMutex;
    double m_sampleRate = 8000;
    quint32 m_sampleWidth = 2;
    quint32 m_channels = 1;
};
