/*
 * Hands its arguments to MediaMuxDem and ignores the RTP media interface it is given.
 */
#include "RFC3351Muxdem.h"

RFC3351Muxdem::RFC3351Muxdem(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction)
    : MediaMuxDem(info, direction)
{
}

RFC3351Muxdem::~RFC3351Muxdem() = default;

void RFC3351Muxdem::setTALRtpSessionMediaInterface(TALRTPMediaInterface *)
{
}
