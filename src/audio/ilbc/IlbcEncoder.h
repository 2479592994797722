// iLBC encoder (RFC 3951).
#pragma once

#include "IlbcDsp.h"
#include "IlbcTables.h"

#include <cstdint>

namespace ilbc
{

struct IlbcFrame;

// Holds the history of one stream, so separate streams need separate instances.
class IlbcEncoder
{
public:
    // ms: 20 or 30.
    explicit IlbcEncoder(int ms);

    int frameBytes() const
    {
        return m_mode.bytes;
    }
    int frameSamples() const
    {
        return m_mode.block;
    }

    // Encodes frameSamples() samples into frameBytes() bytes.
    void encode(const int16_t *pcm, uint8_t *payload);

private:
    void analyse(float *syntDenum, float *weightDenum, int *lsfIndex, const float *data);
    int classify(const float *residual) const;
    void encodeState(IlbcFrame &f, const float *residual, const float *syntDenum, const float *weightDenum) const;

    // Refers to the object forMs returned, which has to outlive the encoder.
    const Mode &m_mode;
    float m_hpMem[4] = {};
    float m_anaMem[kOrder] = {};
    // Newest samples sit at the end; the past starts as silence.
    float m_lpcBuffer[60 + kMaxBlock] = {};
    float m_lsfOld[kOrder];
    // Quantised counterpart of m_lsfOld, used for the synthesis filters.
    float m_lsfDeqOld[kOrder];
};

}
