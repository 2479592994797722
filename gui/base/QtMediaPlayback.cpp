/*
 * Forwards commands to a QMediaPlayer, and its signals to the callbacks given at construction.
 */
#include "QtMediaPlayback.h"

#include <QtCore/QUrl>

// The callbacks are called untested, so all four must be set: an empty std::function throws when
// called.
QtMediaPlayback::QtMediaPlayback(Events e)
    : events(std::move(e))
{
    QObject::connect(&player, &QMediaPlayer::positionChanged, &player, [this](qint64 ms) {
        events.positionChanged(ms);
    });
    QObject::connect(&player, &QMediaPlayer::durationChanged, &player, [this](qint64 ms) {
        events.durationChanged(ms);
    });
    QObject::connect(&player, &QMediaPlayer::audioAvailableChanged, &player, [this](bool available) {
        events.audioAvailableChanged(available);
    });
    QObject::connect(&player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), &player, [this] {
        events.error();
    });
}

void QtMediaPlayback::setFile(const QString &path)
{
    // Takes a local path, not a URL. Loading goes on after the call returns, so a failure arrives
    // through the error callback.
    player.setMedia(QUrl::fromLocalFile(path));
}

void QtMediaPlayback::play()
{
    player.play();
}

void QtMediaPlayback::pause()
{
    player.pause();
}

void QtMediaPlayback::stop()
{
    player.stop();
}

void QtMediaPlayback::setPosition(qint64 milliseconds)
{
    player.setPosition(milliseconds);
}

QString QtMediaPlayback::errorString() const
{
    return player.errorString();
}
