// An IAX audio flow: counted by the line pool but never created by a line.
#pragma once

#include "NetMediaFlow.h"

class IaxNetAudioFlow : public NetMediaFlow
{
public:
    IaxNetAudioFlow(const QString &lineName, const QString &rtpLogFile);

private:
    VirtualInputDevice *m_iaxReader = nullptr;
    VirtualOutputDevice *m_iaxWriter = nullptr;
};
