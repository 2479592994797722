// An RTP mux/demux for a device thread: not used, it hands nothing in or out.
#pragma once

#include "MediaMuxDem.h"

class TALRTPMediaInterface;

class RFC3351Muxdem : public MediaMuxDem
{
public:
    RFC3351Muxdem(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction);
    ~RFC3351Muxdem() override;
    // Keeps nothing: the mux/demux has no media interface.
    void setTALRtpSessionMediaInterface(TALRTPMediaInterface *iface);
};
