#include "ZPGui.h"

// The CTI call events reach their processors with the call-event handling.

void ZPGui::onCtisIncomingCall(const IncomingCallEvent &)
{
}

void ZPGui::onCtisOutgoingCall(const OriginateCallEvent &)
{
}

void ZPGui::onCtisCallEstablished(const AnsweredCallEvent &)
{
}

void ZPGui::onCtisCallFinished(const FinishedCallEvent &)
{
}

void ZPGui::onCtisMissedCall(const MissedCallEvent &)
{
}

void ZPGui::onCtisColpUpdate(const ColpUpdateEvent &)
{
}

void ZPGui::onCtisCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &)
{
}

void ZPGui::onChannelStatusRecvd(const ChannelStatus &)
{
}
