/*
 * Turns the keychain's asynchronous jobs into blocking calls: write(), read() and remove() each
 * make one job, and run() starts it and spins a local event loop until the job reports back or the
 * wait is over.
 */
#include "ZCredentialStore.h"

#include "ZSettingsTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <qt5keychain/keychain.h>

ZCredentialStore::ZCredentialStore(const QString &service, const QString &key)
    : m_service(service)
    , m_key(key)
{
}

bool ZCredentialStore::run(QKeychain::Job *job, QString *readText)
{
    m_lastError.clear();
    m_notFound = false;
    // A job that outlives the wait deletes itself when it ends, or with the application.
    job->setParent(QCoreApplication::instance());
    job->setAutoDelete(true);
    job->setKey(m_key);

    QEventLoop loop;
    bool finished = false;
    bool ok = false;
    // With the loop as context the connection dies with it, so a job that finishes after the wait
    // cannot touch these locals.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *j) {
        finished = true;
        ok = j->error() == QKeychain::NoError;
        m_notFound = j->error() == QKeychain::EntryNotFound;
        if (!ok)
            m_lastError = j->errorString();
        if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(j); reader && ok && readText)
            *readText = reader->textData();
        loop.quit();
    });
    QTimer::singleShot(waitMillis, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); a quit() before exec() has no effect, so the loop would
    // then wait out the full time.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        m_lastError = QLatin1String(ZSettingsTexts::errorStoreTimeout);
    return finished && ok;
}

bool ZCredentialStore::write(const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setTextData(secret);
    return run(job);
}

bool ZCredentialStore::read(QString &secret)
{
    return run(new QKeychain::ReadPasswordJob(m_service), &secret);
}

bool ZCredentialStore::remove()
{
    const bool ok = run(new QKeychain::DeletePasswordJob(m_service));
    // A missing entry is already the wanted state and counts as success.
    return ok || m_notFound;
}
