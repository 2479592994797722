#pragma once

#include "MediaPlayback.h"

#include <QtCore/QStringList>
#include <QtCore/QtPlugin>

#include <memory>

// What the program asks of Qt Multimedia. It lives in a module of its own,
// loaded on first use (MediaModule), so that starting the program does not
// map Qt Multimedia and the sound server's client libraries.
class MediaBackend
{
public:
    virtual ~MediaBackend() = default;

    // The names of the system's audio input or output devices.
    virtual QStringList audioDeviceNames(bool input) const = 0;
    // Plays a sound file once, without waiting for it.
    virtual void playSound(const QString &path) = 0;
    virtual std::unique_ptr<MediaPlayback> createPlayback(MediaPlayback::Events events) = 0;
};

#define MediaBackend_iid "zcti4.MediaBackend/1"
Q_DECLARE_INTERFACE(MediaBackend, MediaBackend_iid)
