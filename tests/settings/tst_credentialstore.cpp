// The credential store prepared on another thread: its first call on this
// one maps no library (the secret service's client, GIO and theirs would be
// loaded here otherwise) and still answers, here that no store is reachable.
#include "ZCredentialStore.h"

#include <QtTest/QtTest>

#include <link.h>
#include <thread>

namespace
{

int loadedObjects()
{
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info *, size_t, void *data) {
            ++*static_cast<int *>(data);
            return 0;
        },
        &count);
    return count;
}

} // namespace

class TestCredentialStore : public QObject
{
    Q_OBJECT

private slots:
    void firstCallAfterPrepareLoadsNothing()
    {
        std::thread(ZCredentialStore::prepare).join();
        const int loaded = loadedObjects();

        ZCredentialStore store(QStringLiteral("tst_credentialstore"), QStringLiteral("CTI password"));
        QString secret;
        QVERIFY(!store.read(secret));
        QVERIFY(!store.notFound());
        QVERIFY(!store.lastError().isEmpty());
        QCOMPARE(loadedObjects(), loaded);
    }
};

QTEST_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
