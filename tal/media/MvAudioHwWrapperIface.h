// The sound hardware layer as the device factory sees it (the PortAudio layer implements it).
#pragma once

class Logger;

class MvAudioHwWrapperIface
{
public:
    virtual ~MvAudioHwWrapperIface() = default;
    virtual void setLogger(Logger *logger)
    {
        m_logger = logger;
    }
    // Sound-card indices of the default devices; negative when there is none.
    virtual int getDefaultAudioInput() = 0;
    virtual int getDefaultAudioOutput() = 0;

protected:
    Logger *m_logger = nullptr;
};
