#pragma once

#include <QtCore/QString>

#include <functional>

// A player of one local audio file at a time, with what it reports; made by
// the media module (MediaBackend). The callbacks run on the thread that owns
// the player, as its events arrive.
class MediaPlayback
{
public:
    struct Events {
        std::function<void(qint64)> positionChanged;
        std::function<void(qint64)> durationChanged;
        std::function<void(bool)> audioAvailableChanged;
        std::function<void()> error;
    };

    virtual ~MediaPlayback() = default;

    virtual void setFile(const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual QString errorString() const = 0;
};
