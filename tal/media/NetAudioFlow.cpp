/*
 * Builds a flow fixed to the audio type and narrows the base's generic device pointers to the
 * network audio classes.
 */
#include "NetAudioFlow.h"

#include "NetworkAudioReaderThread.h"
#include "NetworkAudioWriterThread.h"

NetAudioFlow::NetAudioFlow(const QString &lineName, const QString &rtpLogFile)
    : NetMediaFlow(lineName, rtpLogFile, TAL::FLOW_AUDIO)
{
}

NetworkAudioReaderThread *NetAudioFlow::nart() const
{
    // Null when no reader is set and also when the reader is of another class.
    return dynamic_cast<NetworkAudioReaderThread *>(getReader());
}

NetworkAudioWriterThread *NetAudioFlow::nawt() const
{
    return dynamic_cast<NetworkAudioWriterThread *>(getWriter());
}
