// Records what it is connected to into a WAV file of the device's own format.
#pragma once

#include "VirtualAudioOutputDevice.h"

#include <QtCore/QFile>

class FileWriterThread : public VirtualAudioOutputDevice
{
    Q_OBJECT
public:
    FileWriterThread(const QString &path, VirtualDeviceGlobalConfig *registry);
    ~FileWriterThread() override;

    // 0, or -221 when the file cannot be created.
    int getErrorType() const
    {
        return m_errorType;
    }
    int openDevice() override;
    int closeDevice() override;

protected:
    void run() override;
    int vdRealStopStream() override;
    void write() override;

private:
    QFile m_file;
    int m_errorType = 0;
};
