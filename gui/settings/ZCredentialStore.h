#pragma once

#include <QtCore/QString>

namespace QKeychain
{
class Job;
}

// One secret in the operating system's credential store. The store answers
// asynchronously; each call waits for it at most waitMillis while the event
// loop keeps running, so a missing or hanging store only delays by that much.
class ZCredentialStore
{
public:
    ZCredentialStore(const QString &service, const QString &key);

    // True when the store took the secret.
    bool write(const QString &secret);
    // True when the store holds a secret for the key; it is put in secret.
    bool read(QString &secret);
    // True when the store has no secret for the key afterwards.
    bool remove();

    // Why the last call failed, for the log (never the secret).
    QString lastError() const
    {
        return m_lastError;
    }
    // Whether the last call failed because the store holds no secret for the key.
    bool notFound() const
    {
        return m_notFound;
    }

    // Loads what the first call to the store would (on Linux the secret
    // service's client library, with GIO), so that the first call does not.
    // Safe on any thread.
    static void prepare();

    static constexpr int waitMillis = 5000;

private:
    // Runs the job; false when it failed or did not finish in time. A read
    // puts its text in readText.
    bool run(QKeychain::Job *job, QString *readText = nullptr);

    QString m_service;
    QString m_key;
    QString m_lastError;
    bool m_notFound = false;
};
