// Plays a WAV file into the device graph, once or in a loop with a pause between rounds.
#pragma once

#include "VirtualAudioInputDevice.h"

#include <QtCore/QFile>

class FileReaderThread : public VirtualAudioInputDevice
{
    Q_OBJECT
public:
    FileReaderThread(const QString &path, VirtualDeviceGlobalConfig *registry);
    ~FileReaderThread() override;

    void setLoopDelay(bool loop, int seconds)
    {
        m_loop = loop;
        m_loopDelay = seconds;
    }
    // 0, or -220 (missing or unreadable), -60 (not a WAV file), -61 (not plain PCM).
    int getErrorType() const
    {
        return m_errorType;
    }
    int openDevice() override;
    int closeDevice() override;

Q_SIGNALS:
    void fileReadingFinished();

protected:
    void run() override;
    int vdRealStartStream() override;
    int vdRealStopStream() override;
    void read() override;

private:
    QFile m_file;
    int m_errorType = 0;
    bool m_loop = false;
    int m_loopDelay = 0;
    int m_dataOffset = 0;
    bool m_endOfFile = false;
    bool m_finishedSignalled = false;
    int m_drainLeftMs = 0;
    int m_stallLimitMs = 0;
    int m_stallLeftMs = 0;
    quint64 m_lastUnreadUsecs = 0;
    int m_loopDelayLeftMs = 0;
};
