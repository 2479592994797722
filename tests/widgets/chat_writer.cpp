// Inserts chat messages into a chat store in a loop until it is killed. The
// ids count up from what the store already holds; each step is announced on a
// line of its own: "inserted <n>" once n messages are stored (every 10th),
// "closing" before a close and "reopened <n>" after the next open.
//
//   chat_writer <store file> <user> <application name>
//
// The application name is the test's, so both use the same working folder.
#include "ZPChatSqlite.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>

#include <cstdio>

namespace
{

constexpr int PerOpen = 230; // inserts between an open and a close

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
    const QString user = QString::fromLocal8Bit(argv[2]);

    for (;;) {
        ZPChatSqlite store(path, user, QStringLiteral("pbx"));
        if (!store.isOpen() || !store.readDBChat())
            return 3;
        int stored = store.getChatMessageList().size();
        say(QStringLiteral("reopened %1").arg(stored));
        for (int i = 0; i < PerOpen; ++i) {
            ChatMessage m;
            m.id = QString::number(stored + 1);
            m.exten = QStringLiteral("201");
            m.text = QStringLiteral("message %1 ").arg(m.id).repeated(8);
            m.direction = ChatMessageDirection::Received;
            if (!store.insertChatMessage(m, QDateTime::currentDateTimeUtc().addMSecs(stored)))
                return 4;
            if (++stored % 10 == 0)
                say(QStringLiteral("inserted %1").arg(stored));
        }
        say(QStringLiteral("closing"));
    }
}
