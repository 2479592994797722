#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Runs the command-line tools the tests check against (openssl, gzip, unzip, python3, ...).
class TestTools
{
public:
    struct Result {
        bool started = false;
        int exitCode = -1; // -1 when it did not start, crashed or timed out
        QByteArray out;
        QByteArray err;
        QString command;
        bool ok() const
        {
            return started && exitCode == 0;
        }
        // A line for a failed QVERIFY2: command, exit code and error output.
        QByteArray describe() const;
    };

    // Runs program with args (no shell), writes input to its standard input, waits.
    static Result run(const QString &program,
                      const QStringList &args,
                      const QByteArray &input = QByteArray(),
                      int timeoutMs = 30000,
                      const QString &workingDirectory = QString());

    // Whether program is on the PATH.
    static bool available(const QString &program);

    // Whole-file helpers: an unreadable file reads as empty; writeFile truncates.
    static QByteArray readFile(const QString &path);
    static bool writeFile(const QString &path, const QByteArray &data);

    // Turns on QStandardPaths' test mode in a new, empty folder of this run
    // (through HOME, which the programs a test starts inherit), so two copies
    // of one test program never clean up each other's files. Call it before
    // any path is asked for; false when the folder could not be made.
    static bool useOwnTestPaths();

    TestTools() = delete;
};

// A port that is free for both UDP and TCP on host (SIP peers listen on both); 0 when none was
// found.
quint16 freeLocalPort(const QString &host = QStringLiteral("127.0.0.1"));
