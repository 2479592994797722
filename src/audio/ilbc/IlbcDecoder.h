// iLBC decoder (RFC 3951) with packet-loss concealment and the optional enhancer.
#pragma once

#include "IlbcDsp.h"
#include "IlbcTables.h"

#include <cstddef>
#include <cstdint>

namespace ilbc
{

class IlbcDecoder
{
public:
    // ms: 20 or 30.
    explicit IlbcDecoder(int ms, bool enhancer = true);

    int frameBytes() const
    {
        return m_mode.bytes;
    }
    int frameSamples() const
    {
        return m_mode.block;
    }

    // Decodes one payload into frameSamples() samples. A payload of the wrong length, with
    // an invalid start state or marked empty is concealed; returns false then.
    bool decode(const uint8_t *payload, size_t length, int16_t *out);
    // Conceals one lost frame.
    void conceal(int16_t *out);

private:
    void decodeResidual(const struct IlbcFrame &f, const float *syntDenum, float *residual) const;
    void concealment(float *plcResidual, float *plcLpc, bool lost, const float *residual, const float *lpc);
    int enhance(float *out, const float *in);
    void finish(float *residual, float *syntDenum, bool lost, int16_t *out);

    const Mode &m_mode;
    bool m_enhancer;
    float m_syntMem[kOrder] = {};
    float m_hpMem[4] = {};
    float m_lsfOld[kOrder];
    float m_oldSyntDenum[kMaxSub * (kOrder + 1)] = {};
    float m_enhBuf[kEnhBufferLength] = {};
    float m_enhPeriod[kEnhBlocksTotal];
    float m_prevResidual[kMaxBlock] = {};
    float m_prevLpc[kOrder + 1] = {};
    int m_prevLag = 120;
    float m_per = 0.0f;
    int m_lostCount = 0;
    bool m_prevLost = false;
    bool m_prevEnhLost = false;
    uint32_t m_seed = 777;
    int m_lastLag = 20;
};

}
