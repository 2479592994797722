/*
 * Fills in the media interface with stubs: reads and writes return 0, and a session passed in is
 * ignored.
 */
#include "TALRTPMediaInterface.h"

TALRTPMediaInterface::TALRTPMediaInterface(DeviceInfo *info, TALMediaSupport::MediaDirectionEnum direction)
    : MediaInterface(info, direction)
{
}

TALRTPMediaInterface::~TALRTPMediaInterface() = default;

int TALRTPMediaInterface::read()
{
    return 0;
}

int TALRTPMediaInterface::write()
{
    return 0;
}

void TALRTPMediaInterface::setTALRtpSession(TALRtpSession *)
{
}
