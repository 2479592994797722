// The audio flow of a call line, with typed access to its network reader and writer.
#pragma once

#include "NetMediaFlow.h"

class NetworkAudioReaderThread;
class NetworkAudioWriterThread;

class NetAudioFlow : public NetMediaFlow
{
public:
    NetAudioFlow(const QString &lineName, const QString &rtpLogFile);

    NetworkAudioReaderThread *nart() const;
    NetworkAudioWriterThread *nawt() const;
};
