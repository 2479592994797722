// The quantised parameters of one iLBC frame and their bit layout.
#pragma once

#include "IlbcDsp.h"
#include "IlbcTables.h"

#include <cstdint>

namespace ilbc
{

struct IlbcFrame {
    int lsf[kLsfSplits * 2] = {};
    int start = 0; // 1-based sub-block of the start state
    int stateFirst = 0; // scalar part at the start of the two sub-blocks
    int scaleIndex = 0;
    int state[kStateLength] = {};
    int extraCb[kStages] = {};
    int extraGain[kStages] = {};
    int cb[kMaxAdaptiveSub * kStages] = {}; // codebook indices as searched
    int gain[kMaxAdaptiveSub * kStages] = {};
    bool emptyFlag = false; // last bit set: the sender marks the frame unusable

    // Writes mode.bytes bytes. Only the encoder's codebook indices are valid input.
    void pack(const Mode &mode, uint8_t *out) const;
    // Reads mode.bytes bytes; false when the frame must be concealed instead.
    bool unpack(const Mode &mode, const uint8_t *in);
};

}
