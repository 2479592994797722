/*
 * Puts the in-memory caches of Persistence on top of a database handler. A save goes to the
 * handler first, marks the matching cache stale and schedules a write-back; a read reloads a cache
 * only while it is stale. Opening trims old rows before the newest-entry markers are read, and a
 * stored file that will not open is moved aside so that an empty one can take its place. A null
 * m_handler means closed, and the operations test for it.
 */
#include "PersistenceSqlite.h"

#include "MvLoggerFactory.h"
#include "PersistenceSqliteDbHandler.h"
#include "Tracewell.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

PersistenceSqlite::PersistenceSqlite(const QString &filePath, const QString &exten)
    : m_filePath(filePath)
    , m_exten(exten)
{
    const QFileInfo file(filePath);
    const QString folder = file.absolutePath();
    m_config = DbhConfig(folder, file.fileName(), QString(), QString(), QString(), 0);
    m_config.driver = QLatin1String(DbhConfig::sqliteDriver);
    m_config.logFileName = folder + QLatin1Char('/') + QLatin1String(logFileName);

    m_logger = MvLoggerFactory::fileLogger(m_config.loggerName,
                                           m_config.logFileName,
                                           m_config.writerConfig,
                                           QLatin1String(moduleName));
    m_logger->setVerbosityAcceptedLevel(m_config.verbosity);

    // Made before open(), which ends by scheduling a write-back on this timer.
    m_writeBackTimer = std::make_unique<QTimer>();
    m_writeBackTimer->setSingleShot(true);
    m_writeBackTimer->setInterval(writeBackDelayMs);
    QObject::connect(m_writeBackTimer.get(), &QTimer::timeout, [this] {
        writeBack();
    });

    // A failed open is not reported from here; isOpen() tells the outcome.
    open();
}

PersistenceSqlite::~PersistenceSqlite()
{
    close();
    // Deleted at once: a deferred deletion would outlive a thread without an event loop.
    delete m_logger;
}

bool PersistenceSqlite::open()
{
    if (!m_handler) {
        // Done only without a handler: while one lives, the working copy is its own and not left
        // by an earlier run.
        const QString copy = EncryptedSqliteDbHandler::recoverOrphanedWorkCopy(m_config, QStringLiteral("cdr_table"));
        if (!copy.isEmpty())
            *m_logger << TRWL::PRIO_WARNING << sigOpen << logRecovered << copy << TRWL::endl;
        m_handler = new PersistenceSqliteDbHandler(m_config);
    }

    if (!m_handler->open()) {
        *m_logger << TRWL::PRIO_WARNING << sigOpen << logRetryOpen << TRWL::endl;
        // The stored file is kept, never dropped: an empty database takes its place
        // only when one can be opened at all.
        QString asidePath;
        // True with an empty asidePath means there was no stored file: the retry still runs, but
        // there is nothing to log or put back.
        const bool keptAside = keepStoredFileAside(asidePath);
        if (keptAside) {
            m_handler->deleteFiles();
            if (m_handler->open()) {
                if (!asidePath.isEmpty())
                    *m_logger << TRWL::PRIO_WARNING << sigOpen << logKeptAside << asidePath << TRWL::endl;
            } else {
                delete m_handler;
                m_handler = nullptr;
                if (!asidePath.isEmpty()) {
                    QFile::rename(asidePath, m_filePath);
                    *m_logger << TRWL::PRIO_WARNING << sigOpen << logPutBack << m_filePath << TRWL::endl;
                }
            }
        } else {
            // The stored file could not be moved, so deleteFiles() is not called and the store
            // stays closed.
            delete m_handler;
            m_handler = nullptr;
        }
        if (!m_handler)
            return false;
    }

    // Trimming comes first, so the markers describe the rows that remain. Its result is not
    // checked: a failed trim does not fail the open.
    deleteOldData();
    updateLastCdrEntryUid();
    updateLastPbTime();
    updateLastSmsTime();
    // The trimmed database is the first safe point: the stored file exists from here on.
    scheduleWriteBack();
    return true;
}

void PersistenceSqlite::scheduleWriteBack()
{
    // Started once per batch run, not pushed back by each: a steady stream of
    // batches is still written back every writeBackDelayMs.
    if (m_handler && !m_writeBackTimer->isActive())
        m_writeBackTimer->start();
}

bool PersistenceSqlite::writeBack()
{
    // An early call also covers the pending one; the next batch starts a fresh delay.
    m_writeBackTimer->stop();
    if (!m_handler)
        return false;
    if (m_handler->writeBack())
        return true;
    *m_logger << TRWL::PRIO_ERROR << sigWriteBack << logNotWrittenBack << m_filePath << TRWL::endl;
    return false;
}

bool PersistenceSqlite::keepStoredFileAside(QString &asidePath)
{
    asidePath.clear();
    if (!QFile::exists(m_filePath))
        return true;
    const QString stem = m_filePath + QLatin1String(damagedSuffix)
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddThhmmsszzz"));
    QString candidate = stem;
    // Two moves within one millisecond would share a name; the second gets "-1", the third "-2".
    for (int n = 1; QFile::exists(candidate); ++n)
        candidate = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(m_filePath, candidate)) {
        *m_logger << TRWL::PRIO_ERROR << sigOpen << logNotKeptAside << m_filePath << TRWL::endl;
        return false;
    }
    asidePath = candidate;
    // A file left by an older version may still be readable by others.
    QFile::setPermissions(candidate, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Named by time, so the name order is the age order.
    const QFileInfo stored(m_filePath);
    QDir folder = stored.absoluteDir();
    QStringList copies = folder.entryList({stored.fileName() + QLatin1String(damagedSuffix) + QLatin1Char('*')},
                                          QDir::Files,
                                          QDir::Name);
    // Oldest names come first: with five copies the first two are removed and three stay.
    while (copies.size() > keptAsideCopies)
        folder.remove(copies.takeFirst());
    return true;
}

void PersistenceSqlite::close()
{
    // The handler's close() stores the working copy itself, so the pending write-back is dropped.
    m_writeBackTimer->stop();
    if (!m_handler)
        return;
    m_handler->close();
    delete m_handler;
    m_handler = nullptr;
}

QDateTime PersistenceSqlite::oldDataCutoff(const QDateTime &now)
{
    // 31 March gives 28 February, or 29 in a leap year.
    return now.addMonths(-1);
}

bool PersistenceSqlite::deleteOldData()
{
    const QDateTime cutoff = oldDataCutoff(QDateTime::currentDateTime());
    *m_logger << TRWL::PRIO_INFO << sigDeleteOldData << logDeleting << PersistenceSqliteDbHandler::utcText(cutoff)
              << logEllipsis << TRWL::endl;
    return m_handler && m_handler->deleteDataOlderThan(cutoff);
}

bool PersistenceSqlite::readCdr()
{
    if (!m_cdrStale)
        return true;
    // On failure the stale flag stays set, so the next read tries again.
    if (!m_handler || !m_handler->getCdrEntries(m_cdr, m_exten))
        return false;
    m_cdrStale = false;
    return true;
}

bool PersistenceSqlite::writeCdr(const Cdr &list)
{
    if (list.isEmpty()) {
        *m_logger << TRWL::PRIO_DETAIL << sigWriteCdr << logEmptyCdr << TRWL::endl;
        return true;
    }
    if (!m_handler) {
        *m_logger << TRWL::PRIO_ERROR << sigWriteCdr << logNoHandler << TRWL::endl;
        return false;
    }
    // Skipped records are not counted: if two of five are already known, three are written, the
    // cache goes stale and the result is still false. Zero means nothing was stored.
    const int written = m_handler->saveCdrEntries(list, m_exten, lastCdrEntryUid());
    const bool complete = written == list.size();
    if (!complete) {
        *m_logger << TRWL::PRIO_WARNING << sigWriteCdr << logWriteErrors << written << logOf << list.size()
                  << logEntries << TRWL::endl;
    }
    if (written > 0) {
        // Set before the marker update, which returns at once while the cache counts as fresh.
        m_cdrStale = true;
        updateLastCdrEntryUid();
        scheduleWriteBack();
    }
    return complete;
}

bool PersistenceSqlite::readPhoneBook()
{
    if (!m_pbStale)
        return true;
    if (!m_handler || !m_handler->getPhoneBookEntries(m_phoneBooks, m_exten))
        return false;
    m_pbStale = false;
    return true;
}

bool PersistenceSqlite::writePhoneBook(const PhoneBookList &list)
{
    // An empty list leaves the stored phonebooks as they are, although a save otherwise replaces
    // the whole set.
    if (list.isEmpty())
        return true;
    if (!m_handler || !m_handler->savePhoneBookEntries(list, m_exten))
        return false;
    m_pbStale = true;
    scheduleWriteBack();
    updateLastPbTime();
    return true;
}

bool PersistenceSqlite::readSmsList()
{
    if (!m_smsStale)
        return true;
    if (!m_handler || !m_handler->getSmsEntries(m_smsList, m_exten))
        return false;
    m_smsStale = false;
    return true;
}

bool PersistenceSqlite::writeSmsList(const SmsList &list)
{
    if (list.isEmpty())
        return true;
    if (!m_handler || !m_handler->saveSmsEntries(list, m_exten))
        return false;
    // Must come before updateLastSmsTime(), which does nothing for a fresh cache.
    m_smsStale = true;
    scheduleWriteBack();
    updateLastSmsTime();
    return true;
}

void PersistenceSqlite::updateLastCdrEntryUid()
{
    // A fresh cache means nothing was saved since it was read, so there is no newer uid to look
    // for. If the query fails, the old marker stays.
    if (!m_cdrStale || !m_handler)
        return;
    QString uid;
    if (m_handler->getLastEntryUid(uid, m_exten))
        setLastCdrEntryUid(uid);
}

void PersistenceSqlite::updateLastPbTime()
{
}

void PersistenceSqlite::updateLastSmsTime()
{
    if (!m_smsStale || !m_handler)
        return;
    QDateTime time;
    if (m_handler->getLastSmsTime(time, m_exten))
        setLastSmsTime(time);
}
