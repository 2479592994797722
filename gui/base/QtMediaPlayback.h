/*
 * Pairs one player with the callbacks it reports to.
 */
#pragma once

#include "MediaPlayback.h"

#include <QtMultimedia/QMediaPlayer>

// MediaPlayback over a QMediaPlayer.
class QtMediaPlayback : public MediaPlayback
{
public:
    explicit QtMediaPlayback(Events events);

    void setFile(const QString &path) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 milliseconds) override;
    QString errorString() const override;

private:
    // Declared before the player, hence destroyed after it: a signal sent while the player goes
    // down still finds its callbacks.
    Events events;
    QMediaPlayer player;
};
