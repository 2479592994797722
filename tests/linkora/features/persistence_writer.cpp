// Writes call records into a local store in a loop until it is killed:
// opens the store, writes a few batches, each written back to the stored
// file but the last, closes it, and prints the newest uid that the stored
// file now holds. Each step is announced on a line of its own just before it
// starts ("writing <n>", "writing back <n>", "closing", "stored <uid>"), so a
// test can kill it inside the step it wants.
//
//   persistence_writer <store file> <extension> <application name>
//
// The application name is the test's, so both use the same working folder.
#include "PersistenceSqlite.h"
#include "PersistenceTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>

#include <cstdio>

namespace
{

constexpr int Batches = 4;
constexpr int BatchSize = 500;

void silent(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[3]));
    QStandardPaths::setTestModeEnabled(true);
    qInstallMessageHandler(silent);
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString exten = QString::fromLocal8Bit(argv[2]);

    for (;;) {
        QString newest;
        {
            PersistenceSqlite store(path, exten);
            if (!store.isOpen())
                return 3;
            for (int batch = 0; batch < Batches; ++batch) {
                say(QStringLiteral("writing %1").arg(batch));
                const int next = store.lastCdrEntryUid().toInt() + 1;
                if (!store.saveCdr(PersistenceTest::records(next, next + BatchSize - 1, exten)))
                    return 4;
                if (batch + 1 < Batches) {
                    say(QStringLiteral("writing back %1").arg(batch));
                    if (!store.writeBack())
                        return 5;
                }
            }
            newest = store.lastCdrEntryUid();
            say(QStringLiteral("closing"));
        }
        say(QStringLiteral("stored ") + newest);
    }
}
