/*
 * Answers media requests with Qt Multimedia: devices are listed afresh at each call, sounds start
 * without a handle being kept, and a new player belongs to its caller.
 */
#include "QtMediaBackend.h"

#include "QtMediaPlayback.h"

#include <QtMultimedia/QAudioDeviceInfo>
#include <QtMultimedia/QSound>

QStringList QtMediaBackend::audioDeviceNames(bool input) const
{
    QStringList names;
    const QList<QAudioDeviceInfo> devices =
        QAudioDeviceInfo::availableDevices(input ? QAudio::AudioInput : QAudio::AudioOutput);
    for (const QAudioDeviceInfo &d : devices)
        names << d.deviceName();
    return names;
}

void QtMediaBackend::playSound(const QString &path)
{
    // Returns at once; the sound plays on by itself.
    QSound::play(path);
}

std::unique_ptr<MediaPlayback> QtMediaBackend::createPlayback(MediaPlayback::Events events)
{
    return std::make_unique<QtMediaPlayback>(std::move(events));
}
