// What the softphone driver's tests share: the program's logger kept in memory, a private
// settings folder, the test sound server, and a configuration that reaches a local registrar.
#pragma once

#include "TestPulseServer.h"
#include "Tracewell.h"
#include "ZSettings.h"
#include "ZctiConfig.h"
#include "ZctiLogger.h"

#include <QtCore/QTemporaryDir>

#include <memory>

class ZPEngineTestEnv
{
public:
    ZPEngineTestEnv()
    {
        ZSETTINGS::setSettingsDirPath(dir.path());
        Tracewell *tw = Tracewell::instance(QStringLiteral("ZPENGINETEST"));
        log.reset(tw->createLogger(QStringLiteral("zphone")));
        memory = tw->createMemoryWriter();
        log->addWriter(memory);
        log->setVerbosityAcceptedLevel(TRWL::PRIO_TRACE);
        logger = log.get();
    }
    ~ZPEngineTestEnv()
    {
        logger = nullptr;
    }

    // The log records whose text contains all of the parts.
    QList<LogEntry> records(const QStringList &parts) const
    {
        QList<LogEntry> found;
        for (const LogEntry &e : memory->entries()) {
            bool all = true;
            for (const QString &p : parts)
                all = all && e.text.contains(p);
            if (all)
                found << e;
        }
        return found;
    }
    int count(const QString &text) const
    {
        return records({text}).size();
    }
    // Priority of the first record holding the text; 0 when there is none.
    int priority(const QString &text) const
    {
        const QList<LogEntry> r = records({text});
        return r.isEmpty() ? 0 : r.first().priority;
    }
    QString allText() const
    {
        return memory->texts().join(QLatin1Char('\n'));
    }

    ZctiConfig config(quint16 registrarPort, const QString &user, const QString &password) const
    {
        ZctiConfig c;
        c.sipUser = user;
        c.sipPassword = password;
        c.sipDisplayName = QStringLiteral("Alice Rossi");
        c.sipRegistrarAddress = QStringLiteral("127.0.0.1:%1").arg(registrarPort);
        c.echoCanceller = false;
        return c;
    }

    QTemporaryDir dir;
    std::unique_ptr<Logger> log;
    std::shared_ptr<MemoryWriter> memory;
};
