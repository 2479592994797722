// The engine objects a call line works with: settings, codec catalogue, device registry and
// the device factory with its garbage collector, all logging into a temporary folder.
#pragma once

#include "CodecFactory.h"
#include "EngineSettings.h"
#include "VirtualDeviceFactory.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

struct LineTestEnv {
    LineTestEnv()
        : settings(logConfig())
        , codecs(logConfig())
        , registry(logConfig())
        , factory(&registry, nullptr)
    {
        settings.setLocalIpAddress(QStringLiteral("127.0.0.1"));
    }
    TALLogConfig logConfig() const
    {
        TALLogConfig config;
        config.logDirectory = dir.path();
        return config;
    }

    QTemporaryDir dir;
    EngineSettings settings;
    CodecFactory codecs;
    VirtualDeviceGlobalConfig registry;
    VirtualDeviceFactory factory;
};

inline QString readSdpFixture(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
