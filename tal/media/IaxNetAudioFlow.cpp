/*
 * Passes line name and log file on, typed as IAX audio.
 */
#include "IaxNetAudioFlow.h"

IaxNetAudioFlow::IaxNetAudioFlow(const QString &lineName, const QString &rtpLogFile)
    : NetMediaFlow(lineName, rtpLogFile, TAL::FLOW_IAX_AUDIO)
{
}
