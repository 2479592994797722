/*
 * Runs external programs to completion and collects their output, and offers small file, path and
 * port helpers for tests. Failures come back as values rather than exceptions: a Result that is
 * not ok(), an empty array, false or port 0.
 */
#include "TestTools.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QUdpSocket>

// The timeout applies to starting and to finishing separately, so a call can take about twice
// timeoutMs. exitCode stays at -1 unless the program ended normally in time.
TestTools::Result TestTools::run(const QString &program,
                                 const QStringList &args,
                                 const QByteArray &input,
                                 int timeoutMs,
                                 const QString &workingDirectory)
{
    Result result;
    result.command = program + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!input.isEmpty())
        process.write(input);
    // Sends end of file once the input is written; a program that reads its standard input to the
    // end would otherwise wait until the timeout.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    // Collects a killed process, so that output written before the kill can still be read.
    process.waitForFinished(1000);
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    if (finished && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

bool TestTools::available(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QByteArray TestTools::Result::describe() const
{
    return (command + QStringLiteral(" -> exit %1: ").arg(exitCode)).toUtf8() + err.left(2000);
}

QByteArray TestTools::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestTools::writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush();
}

// The folder is static, so further calls in the same process keep using the same one.
bool TestTools::useOwnTestPaths()
{
    // Removed when the program ends, with whatever the test left in it.
    static QTemporaryDir home;
    if (!home.isValid())
        return false;
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    return true;
}

// Lets the system pick a UDP port, then tries TCP on the same number while UDP still holds it; a
// clash leads to a new pick. Both sockets close on return, so the port is not reserved and should
// be bound soon.
quint16 freeLocalPort(const QString &host)
{
    for (int i = 0; i < 100; ++i) {
        QUdpSocket udp;
        udp.bind(QHostAddress(host), 0);
        QTcpServer tcp;
        if (tcp.listen(QHostAddress(host), udp.localPort()))
            return udp.localPort();
    }
    return 0;
}
