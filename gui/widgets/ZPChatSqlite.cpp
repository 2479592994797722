#include "ZPChatSqlite.h"

#include "DbhConfig.h"
#include "Tracewell.h"
#include "ZPChatSqliteDbHandler.h"
#include "ZctiLogger.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QWaitCondition>

#include <atomic>
#include <utility>

namespace
{

void say(int priority, const char *text, const QString &detail = QString())
{
    if (!logger)
        return;
    LogRecord record = *logger << priority;
    record << ZPChatSqlite::sigOpen << text;
    if (!detail.isNull())
        record << detail;
    record << TRWL::endl;
}

DbhConfig chatDbConfig(const QString &dbFilePath)
{
    const QFileInfo file(dbFilePath);
    const QString folder = file.absolutePath();
    DbhConfig config(folder, file.fileName(), QString(), QString(), QLatin1String(DbhConfig::postgresDriver), 5432);
    config.driver = QLatin1String(DbhConfig::sqliteDriver);
    config.connectionName = QLatin1String(ZPChatSqlite::connectionId);
    config.logFileName = folder + QLatin1Char('/') + QLatin1String(ZPChatSqlite::logFileName);
    return config;
}

} // namespace

// Whether the working copy has changed since the last write-back, and whether
// a worker is writing. The worker takes the snapshot itself, under a read lock
// of its own connection, so the GUI thread never reads the database whole;
// changes made while it writes bring one more round. A round costs what the
// database weighs: the next one waits restFactor times as long as the last
// took, so a long history never keeps a core busy through a burst.
struct ZPChatSqlite::Writer {
    static constexpr int restFactor = 9;

    QMutex mutex;
    QWaitCondition idle;
    QWaitCondition wake; // ends a rest at once: somebody waits for the write-back
    QString source; // the working copy
    QString target; // the stored file
    bool waiting = false;
    bool running = false;
    bool hurry = false;
    QDeadlineTimer rested{0};
    std::atomic<bool> failed{false};

    static void drain(const std::shared_ptr<Writer> &writer)
    {
        for (;;) {
            QString source;
            {
                QMutexLocker lock(&writer->mutex);
                while (writer->waiting && !writer->hurry && !writer->rested.hasExpired())
                    writer->wake.wait(&writer->mutex, writer->rested);
                if (!writer->waiting) {
                    writer->running = false;
                    writer->hurry = false;
                    writer->idle.wakeAll();
                    return;
                }
                writer->waiting = false;
                source = writer->source;
            }
            QElapsedTimer took;
            took.start();
            QDateTime changed;
            const QByteArray data = ZPChatSqliteDbHandler::snapshot(source, &changed);
            // Dated a moment before the snapshot: a working copy left by a crash
            // counts as newer once anything was written to it after the snapshot.
            const bool written =
                !data.isEmpty() && EncryptedSqliteDbHandler::scrambleInto(data, writer->target, changed.addMSecs(-1));
            writer->failed = !written;
            QMutexLocker lock(&writer->mutex);
            writer->rested.setRemainingTime(took.elapsed() * restFactor);
        }
    }
};

ZPChatSqlite::ZPChatSqlite(const QString &dbFilePath, const QString &userName, const QString &pbxAddress)
    : m_dbFilePath(dbFilePath)
    , m_userName(userName)
    , m_pbxAddress(pbxAddress)
    , m_writer(std::make_shared<Writer>())
{
    m_writer->target = QFileInfo(m_dbFilePath).absoluteFilePath();
    open();
}

ZPChatSqlite::~ZPChatSqlite()
{
    close();
}

QDateTime ZPChatSqlite::timeFromText(const QString &text)
{
    // "yyyy-MM-ddThh:mm:ss.zzzZ" read field by field as UTC: a parse as local
    // time would move or lose the times of a daylight-saving gap, and the
    // format parser is too slow for a whole history.
    static const char shape[] = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != int(sizeof(shape)) - 1)
        return QDateTime();
    int digits[17];
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (shape[i] != 'd') {
            if (c != QLatin1Char(shape[i]))
                return QDateTime();
        } else if (c.unicode() < '0' || c.unicode() > '9') {
            return QDateTime();
        } else {
            digits[n++] = c.unicode() - '0';
        }
    }
    const auto number = [&](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i)
            value = value * 10 + digits[i];
        return value;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time(number(8, 2), number(10, 2), number(12, 2), number(14, 3));
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QString ZPChatSqlite::textFromTime(const QDateTime &time)
{
    return time.toUTC().toString(QLatin1String(timeFormat)) + QLatin1Char('Z');
}

void ZPChatSqlite::recoverOrphanedWorkCopy()
{
    const QString copy =
        EncryptedSqliteDbHandler::recoverOrphanedWorkCopy(chatDbConfig(m_dbFilePath), QStringLiteral("chat_table"));
    if (!copy.isEmpty())
        say(TRWL::PRIO_WARNING, logRecovered, copy);
}

bool ZPChatSqlite::keepStoredFileAside(QString &asidePath)
{
    asidePath.clear();
    if (!QFile::exists(m_dbFilePath))
        return true;
    const QString stem = m_dbFilePath + QLatin1String(damagedSuffix)
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    QString candidate = stem;
    for (int n = 1; QFile::exists(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_dbFilePath, candidate))
        return false;
    asidePath = candidate;
    return true;
}

bool ZPChatSqlite::open()
{
    // The stored file may be moved aside below: no write-back may be under way.
    if (!waitForWriteBack(closeWaitMs))
        return false;
    if (!m_handler) {
        recoverOrphanedWorkCopy();
        m_handler = new ZPChatSqliteDbHandler(chatDbConfig(m_dbFilePath), m_userName, m_pbxAddress);
    }
    if (!m_handler->open()) {
        say(TRWL::PRIO_ERROR, logRetryOpen);
        // Kept under a name of its own, which neither this run nor a later one
        // overwrites, and put back when an empty database fails as well.
        QString asidePath;
        if (!keepStoredFileAside(asidePath)) {
            delete m_handler;
            m_handler = nullptr;
            return false;
        }
        m_handler->deleteFiles();
        if (!m_handler->open()) {
            delete m_handler;
            m_handler = nullptr;
            if (!asidePath.isEmpty()) {
                QFile::rename(asidePath, m_dbFilePath);
                say(TRWL::PRIO_ERROR, logPutBack, m_dbFilePath);
            }
            return false;
        }
        if (!asidePath.isEmpty())
            say(TRWL::PRIO_ERROR, logKeptAside, asidePath);
    }
    deleteOldData();
    // The trimmed database is the first safe point: the stored file exists from here on.
    writeBack();
    return true;
}

void ZPChatSqlite::close()
{
    if (m_reading)
        finishBackgroundRead();
    if (!m_handler)
        return;
    if (!waitForWriteBack(closeWaitMs)) {
        // A write of an older snapshot may still land: the working copy stays
        // for the next start to take back, and nothing is written over it now.
        if (logger)
            *logger << TRWL::PRIO_ERROR << sigClose << logWriteBackStuck << m_handler->workFilePath() << TRWL::endl;
        m_handler->abandonWorkFile();
    } else {
        m_handler->close();
    }
    delete m_handler;
    m_handler = nullptr;
}

bool ZPChatSqlite::readDBChat()
{
    return m_handler && m_handler->getChatEntries(m_messages);
}

QFuture<bool> ZPChatSqlite::readDBChatInBackground()
{
    if (m_reading)
        return m_backgroundRead;
    if (!m_handler)
        return QtConcurrent::run([] {
            return false;
        });
    const QString path = m_handler->workFilePath();
    const QString user = m_userName;
    const QString pbx = m_pbxAddress;
    auto list = std::make_shared<ChatMessageList>();
    m_backgroundList = list;
    m_backgroundRead = QtConcurrent::run([path, user, pbx, list]() {
        return ZPChatSqliteDbHandler::readEntries(path, user, pbx, *list);
    });
    m_reading = true;
    return m_backgroundRead;
}

bool ZPChatSqlite::finishBackgroundRead()
{
    if (!m_reading)
        return false;
    m_backgroundRead.waitForFinished();
    m_reading = false;
    const bool ok = m_backgroundRead.result();
    if (ok)
        m_messages.swap(*m_backgroundList);
    // What it replaced may be a long history: freed on a worker.
    QtConcurrent::run([old = std::move(m_backgroundList)]() mutable {
        old.reset();
    });
    insertChatMessages(std::exchange(m_waitingInserts, {}));
    return ok;
}

bool ZPChatSqlite::insertChatMessage(ChatMessage message, QDateTime time)
{
    if (m_handler && m_reading) {
        // A write now would wait for the reader's lock in the GUI thread.
        m_waitingInserts.append(qMakePair(message, time));
        return true;
    }
    if (!m_handler || !m_handler->saveChatEntry(message, time))
        return false;
    ++m_unsavedInserts;
    if (writeBackDue())
        writeBack();
    return true;
}

bool ZPChatSqlite::writeBackDue() const
{
    return m_unsavedInserts >= writeBackBatch || m_sinceWriteBack.elapsed() >= writeBackIntervalMs || m_writer->failed;
}

int ZPChatSqlite::insertChatMessages(const QList<TimedMessage> &messages)
{
    if (messages.isEmpty())
        return 0;
    if (m_handler && m_reading) {
        m_waitingInserts += messages;
        return messages.size();
    }
    if (!m_handler)
        return 0;
    // One commit for the lot: a commit per message is what a burst would wait on.
    const int stored = m_handler->saveChatEntries(messages);
    m_unsavedInserts += stored;
    if (writeBackDue())
        writeBack();
    return stored;
}

bool ZPChatSqlite::writeBack()
{
    if (!m_handler)
        return false;
    {
        QMutexLocker lock(&m_writer->mutex);
        m_writer->source = m_handler->workFilePath();
        m_writer->waiting = true;
        if (!m_writer->running) {
            m_writer->running = true;
            QtConcurrent::run([writer = m_writer] {
                Writer::drain(writer);
            });
        }
    }
    m_unsavedInserts = 0;
    m_sinceWriteBack.start();
    return true;
}

bool ZPChatSqlite::waitForWriteBack(int timeoutMs)
{
    QMutexLocker lock(&m_writer->mutex);
    QDeadlineTimer deadline(timeoutMs);
    if (m_writer->running) {
        m_writer->hurry = true;
        m_writer->wake.wakeAll();
    }
    while (m_writer->running) {
        if (!m_writer->idle.wait(&m_writer->mutex, deadline))
            return false;
    }
    return true;
}

bool ZPChatSqlite::deleteOldData()
{
    return m_handler && m_handler->deleteDataOlderThan(QDateTime::currentDateTime().addMonths(-1));
}
