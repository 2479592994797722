/*
 * Declares the plugin's root object: the metadata macro lets QPluginLoader create it, and the
 * interface macro lets qobject_cast find MediaBackend in it.
 */
#pragma once

#include "MediaBackend.h"

#include <QtCore/QObject>

// The media module's entry: Qt Multimedia behind MediaBackend.
class QtMediaBackend : public QObject, public MediaBackend
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MediaBackend_iid)
    Q_INTERFACES(MediaBackend)
public:
    QStringList audioDeviceNames(bool input) const override;
    void playSound(const QString &path) override;
    std::unique_ptr<MediaPlayback> createPlayback(MediaPlayback::Events events) override;
};
