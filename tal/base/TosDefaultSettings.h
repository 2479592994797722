// The configured TOS bytes of SIP, audio and video packets and the DSCP adjustment policy.
#pragma once

#include "TalEnums.h"

struct TosDefaultSettings {
    unsigned char sipTos = 0;
    unsigned char audioTos = 0;
    unsigned char videoTos = 0;
    TAL::DscpAdjustmentPolicyType dscpPolicy = TAL::DSCP_POLICY_2;
};
