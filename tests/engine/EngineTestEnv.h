// An engine started on loopback with a complete configuration, and small devices for its graph.
#pragma once

#include "EngineSettings.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "SipAccount.h"
#include "TALCoreEngine.h"
#include "TimeTicker.h"
#include "VirtualAudioInputDevice.h"
#include "VirtualAudioOutputDevice.h"
#include "VirtualDeviceGlobalConfig.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <type_traits>

// The engine's own log file holds every record of the core at the accepted levels.
class EngineTestEnv
{
public:
    EngineTestEnv()
    {
        log.logDirectory = dir.path();
        engine = std::make_unique<TALCoreEngine>(log);
        configure();
    }

    void configure()
    {
        EngineSettings *s = engine->getSettings();
        s->setLocalIpAddress(QStringLiteral("127.0.0.1"));
        s->setLocalUdpPort(0);
        s->enableTcp(false);
        // No registration is sent by start-up: the server's address only completes the configuration.
        const SipServerNetInfo server(QStringLiteral("127.0.0.1"), 5, 5, 5);
        s->setDefaultProxy(server);
        s->setDefaultRegistrar(server);
        auto *a = new SipAccount();
        a->setUserName(QStringLiteral("201"));
        a->setPassword(QStringLiteral("secret"));
        a->setRegistrar(RemoteSipServerInfo(QStringLiteral("127.0.0.1"), 5, 5, 5));
        s->getAccountList().append(a);
    }

    QString logText() const
    {
        QFile f(log.getMainLoggerFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    MoIpLine *line(int id) const
    {
        return engine->getLineManager()->getLine(id);
    }

    QTemporaryDir dir;
    TALLogConfig log;
    std::unique_ptr<TALCoreEngine> engine;
};

// An audio device of the graph whose stream start can be made to fail; the output applies
// pending input-list changes each tick, as the real output devices do.
template<typename Base>
class GraphDevice : public Base
{
public:
    GraphDevice(const QString &name, VirtualDeviceGlobalConfig *registry, int startResult = 0)
        : Base(name, registry)
        , m_startResult(startResult)
    {
    }
    ~GraphDevice() override
    {
        if (QThread::isRunning()) {
            Base::stopStream();
            QThread::wait();
        }
    }

protected:
    void threadBody() override
    {
        if constexpr (std::is_base_of_v<VirtualOutputDevice, Base>) {
            if (Base::isCDOpPending()) {
                Base::performVidCDOps();
                Base::setCDOpPending(false);
            }
        }
    }
    int vdRealStartStream() override
    {
        return m_startResult != 0 ? m_startResult : Base::vdRealStartStream();
    }

private:
    int m_startResult;
};

using GraphInput = GraphDevice<VirtualAudioInputDevice>;
using GraphOutput = GraphDevice<VirtualAudioOutputDevice>;
