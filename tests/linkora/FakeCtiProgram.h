// The fakecti program in a process of its own: on a free port of 127.0.0.1,
// serving a script, its CA trusted by this process. A test that measures the
// client's own resources keeps the server out of its process this way.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QTest>

class FakeCtiProgram
{
public:
    ~FakeCtiProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
        }
    }

    static QString program()
    {
        return qEnvironmentVariable("ZCTI_BINARY_DIR") + QStringLiteral("/tests/support/fakecti/fakecti");
    }

    // False when it did not start or did not say where it listens.
    bool start(const QString &script, const QStringList &extraArgs = QStringList())
    {
        process.start(program(),
                      QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--script"), script}
                          + extraArgs);
        if (!process.waitForStarted())
            return false;
        const bool told = QTest::qWaitFor(
            [this] {
                while (process.canReadLine()) {
                    const QString line = QString::fromUtf8(process.readLine()).trimmed();
                    if (line.startsWith(QLatin1String("listening ")))
                        address = line.mid(10);
                    else if (line.startsWith(QLatin1String("ca ")))
                        ca = line.mid(3);
                }
                return !address.isEmpty() && !ca.isEmpty();
            },
            30000);
        if (!told)
            return false;
        // Trusted as a host trusts its PBX's CAs.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(ca);
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }

    // A command line of its standard input (started with --commands).
    void command(const QByteArray &line)
    {
        process.write(line + '\n');
    }

    QProcess process;
    QString address; // "127.0.0.1:port"
    QString ca;
};
