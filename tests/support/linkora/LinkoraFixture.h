// A library object in a temporary working directory, started and shut down
// around one test, with helpers to run code in its thread and read its logs.
#pragma once

#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "LinkoraSessionTexts.h"
#include "SimpleObfuscator.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <functional>
#include <memory>

inline void registerSessionTypes()
{
    registerLinkoraMetaTypes();
    qRegisterMetaType<LoginDetails>("LoginDetails");
    qRegisterMetaType<Cdr>("Cdr");
    qRegisterMetaType<PhoneBookList>("PhoneBookList");
    qRegisterMetaType<LINKORA::PhonebookTypeFlags>("LINKORA::PhonebookTypeFlags");
    qRegisterMetaType<LINKORA::AppMode>("LINKORA::AppMode");
}

inline QString threadName()
{
    return QThread::currentThread()->objectName();
}

class LinkoraFixture
{
public:
    explicit LinkoraFixture(const QString &deviceId = QStringLiteral("device-1"))
        : linkora(new Linkora(QStringLiteral("Linux"),
                              QStringLiteral("12"),
                              QStringLiteral("zcti4"),
                              QStringLiteral("4.5.23"),
                              deviceId,
                              dir.path()))
    {
        // Recorded in the test thread (queued); the emitting thread is noted
        // directly.
        QObject::connect(linkora.get(), &Linkora::loggedToServer, &m_context, [this](const LoginDetails &details) {
            logins.append(details);
        });
        QObject::connect(linkora.get(), &Linkora::disconnectedFromServer, &m_context, [this](const QString &reason) {
            reasons.append(reason);
        });
        auto note = [this](const char *name) {
            QMutexLocker lock(&m_threadsMutex);
            m_emitThreads.append(QLatin1String(name) + QLatin1Char('@') + threadName());
        };
        QObject::connect(
            linkora.get(),
            &Linkora::loggedToServer,
            linkora.get(),
            [note] {
                note("loggedToServer");
            },
            Qt::DirectConnection);
        QObject::connect(
            linkora.get(),
            &Linkora::disconnectedFromServer,
            linkora.get(),
            [note] {
                note("disconnectedFromServer");
            },
            Qt::DirectConnection);
    }

    ~LinkoraFixture()
    {
        if (linkora->isRunning())
            linkora->shutdown();
    }

    bool init()
    {
        return linkora->init();
    }

    // Runs fn in the library thread and waits for it.
    void inThread(const std::function<void()> &fn)
    {
        QMetaObject::invokeMethod(linkora.get(), fn, Qt::BlockingQueuedConnection);
    }

    // Holds the library thread until release(): work queued meanwhile waits.
    void hold()
    {
        QMetaObject::invokeMethod(
            linkora.get(),
            [this] {
                m_gate.acquire();
            },
            Qt::QueuedConnection);
    }
    void release()
    {
        m_gate.release();
    }

    bool connectTo(const FakeCtiServer &server,
                   const QString &password = QStringLiteral("secret"),
                   LINKORA::AppMode mode = LINKORA::APP_MODE_ZCTI_PRO)
    {
        return linkora
            ->connectToServer(QStringLiteral("mario"), password, QString(), mode, server.host(), server.port());
    }

    // Starts the server (when it is not listening yet), the library, and
    // one login; false on the first step that fails.
    bool loginTo(FakeCtiServer &server)
    {
        if (server.port() == 0 && !server.start())
            return false;
        return init() && connectTo(server) && waitLogged();
    }

    QString mainLog() const
    {
        return readLog(dir.path() + QLatin1String(LinkoraSessionTexts::mainLogFile));
    }
    QString dumpPath() const
    {
        return dir.path() + QLatin1String(LinkoraSessionTexts::dumpFile);
    }

    // The dump's entries, revealed: one text per "Sent"/"Received"/"Failed" record.
    QStringList revealedDump() const
    {
        QStringList entries;
        const QString text = readLog(dumpPath());
        const QStringList prefixes = {QLatin1String(LinkoraSessionTexts::dumpSent),
                                      QLatin1String(LinkoraSessionTexts::dumpReceived),
                                      QLatin1String(LinkoraSessionTexts::dumpFailed)};
        for (const QString &prefix : prefixes) {
            int at = 0;
            while ((at = text.indexOf(prefix, at)) >= 0) {
                at += prefix.size();
                int end = at;
                while (end < text.size() && text.at(end) != QLatin1Char('\n'))
                    ++end;
                entries << prefix + SimpleObfuscator::reveal(text.mid(at, end - at));
                at = end;
            }
        }
        return entries;
    }

    static QString readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The library's logs keep their records in memory for a moment. A logger
    // on the same file shares its writer: flushing it writes them out.
    static void flushLog(const QString &path)
    {
        if (!QFile::exists(path))
            return; // no writer has opened it, so none holds records for it
        const std::unique_ptr<Logger> sharing(
            Tracewell::instance(QStringLiteral("Default Tracewell"))->createFileLogger(QStringLiteral("test"), path));
        if (sharing)
            sharing->flush();
    }
    static QString readLog(const QString &path)
    {
        flushLog(path);
        return readFile(path);
    }

    bool waitLogged(int count = 1, int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                return logins.size() >= count;
            },
            timeoutMs);
    }
    bool waitDisconnected(int count = 1, int timeoutMs = 10000)
    {
        return QTest::qWaitFor(
            [&] {
                return reasons.size() >= count;
            },
            timeoutMs);
    }

    // "signal@thread" for every emission of the two session signals.
    QStringList emitThreads() const
    {
        QMutexLocker lock(&m_threadsMutex);
        return m_emitThreads;
    }

    QTemporaryDir dir;
    std::unique_ptr<Linkora> linkora;
    QList<LoginDetails> logins;
    QStringList reasons;

private:
    QObject m_context;
    QSemaphore m_gate;
    mutable QMutex m_threadsMutex;
    QStringList m_emitThreads;
};
