// An RTP end for a device thread: not used, every operation is a no-op.
#pragma once

#include "MediaInterface.h"

class TALRtpSession;

class TALRTPMediaInterface : public MediaInterface
{
public:
    TALRTPMediaInterface(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction);
    ~TALRTPMediaInterface() override;
    int read() override;
    int write() override;
    // Keeps nothing: the network devices talk to their session directly.
    void setTALRtpSession(TALRtpSession *session);
};
