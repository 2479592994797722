// A tshark capture of loopback traffic into a file, for a test to dissect afterwards.
#pragma once

#include <QtCore/QProcess>
#include <QtTest/QtTest>

class TsharkCapture
{
public:
    TsharkCapture()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~TsharkCapture()
    {
        stop();
    }
    // True once tshark captures what the filter takes on lo into `file`.
    bool start(const QString &filter, const QString &file)
    {
        m_process.start(
            QStringLiteral("tshark"),
            {QStringLiteral("-i"), QStringLiteral("lo"), QStringLiteral("-f"), filter, QStringLiteral("-w"), file});
        if (!m_process.waitForStarted())
            return false;
        return QTest::qWaitFor(
            [this] {
                return m_process.readAll().contains("Capturing on");
            },
            20000);
    }
    // Ends the capture; true once the file is complete.
    bool stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        m_process.terminate();
        return m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};
