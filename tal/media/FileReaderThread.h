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
    quint64 nextWakeMsecs(quint64 now) const override;

private:
    QFile m_file;
    int m_errorType = 0;
    bool m_loop = false;
    int m_loopDelay = 0;
    int m_dataOffset = 0;
    bool m_endOfFile = false;
    bool m_finishedSignalled = false;
    // The waits at the end of the file, as media-clock times: the device wakes on the clock each
    // packet time meanwhile instead of sleeping in its body.
    quint64 m_stallLimitMs = 0;
    quint64 m_stallUntilMs = 0; // a reader that took nothing since then no longer holds the end
    quint64 m_drainMs = 0;
    quint64 m_drainUntilMs = 0; // 0: the drain has not begun
    quint64 m_lastUnreadUsecs = 0;
    quint64 m_loopResumeMs = 0; // the loop's silence ends then
    bool m_ringFull = false; // the last read found no room for a packet
};
