/*
 * Turns iLBC payloads into PCM frames. A good payload is unpacked, its LSFs become one LPC filter
 * per subframe, and the residual is rebuilt from the start state outwards. Good and lost frames
 * then share one path: concealment() passes the residual through or makes up a new one, and
 * finish() enhances, synthesises and filters it. Filter memories, the enhancer buffer, the last
 * residual and the last lag carry over, so an instance serves one stream and needs one decode() or
 * conceal() per frame, in playing order.
 */
#include "IlbcDecoder.h"

#include "IlbcFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ilbc
{

namespace
{
constexpr int kLpcLength = kOrder + 1;

// Clamped, then truncated toward zero.
int16_t toSample(float v)
{
    // Clamping has to come first: converting a float outside the int16_t range is undefined.
    return int16_t(std::clamp(v, -32768.0f, 32767.0f));
}

void correlate(float *corr, const float *seq1, int dim1, const float *seq2, int dim2)
{
    for (int i = 0; i <= dim1 - dim2; ++i) {
        float acc = 0.0f;
        for (int j = 0; j < dim2; ++j) {
            acc += seq1[i + j] * seq2[j];
        }
        corr[i] = acc;
    }
}

int nearest(const float *array, float value, int length)
{
    int best = 0;
    float bestCrit = (array[0] - value) * (array[0] - value);
    for (int i = 1; i < length; ++i) {
        const float crit = (array[i] - value) * (array[i] - value);
        if (crit < bestCrit) {
            bestCrit = crit;
            best = i;
        }
    }
    return best;
}

// Fourfold upsampling of a short correlation with the polyphase filter.
void upsample(float *out, const float *seq, int dim)
{
    int hfl = kEnhFilterHalf;
    int length = 2 * hfl + 1;
    const float *poly[kEnhUpsample];
    // A filter longer than the input is cut to its centre taps. For dim 5 the half width becomes 2
    // and the length 5. The row pointers need the full length and half width, so they are set
    // before both are overwritten.
    if (length > dim) {
        const int hfl2 = dim / 2;
        for (int j = 0; j < kEnhUpsample; ++j) {
            poly[j] = kPolyphase + j * length + hfl - hfl2;
        }
        hfl = hfl2;
        length = 2 * hfl + 1;
    } else {
        for (int j = 0; j < kEnhUpsample; ++j) {
            poly[j] = kPolyphase + j * length;
        }
    }
    float *pu = out;
    // Starting at hfl skips the filter's delay, so the first output lines up with seq[0]; taps
    // that would reach before the start are left out.
    for (int i = hfl; i < length; ++i) {
        for (int j = 0; j < kEnhUpsample; ++j) {
            float acc = 0.0f;
            for (int k = 0; k <= i; ++k) {
                acc += seq[i - k] * poly[j][k];
            }
            *pu++ = acc;
        }
    }
    for (int i = length; i < dim; ++i) {
        for (int j = 0; j < kEnhUpsample; ++j) {
            float acc = 0.0f;
            for (int k = 0; k < length; ++k) {
                acc += seq[i - k] * poly[j][k];
            }
            *pu++ = acc;
        }
    }
    for (int q = 1; q <= hfl; ++q) {
        for (int j = 0; j < kEnhUpsample; ++j) {
            float acc = 0.0f;
            for (int k = 0; k < length - q; ++k) {
                acc += seq[dim - 1 - k] * poly[j][q + k];
            }
            *pu++ = acc;
        }
    }
}

// Finds the segment of data that best matches the centre block near estSegPos, at quarter-sample resolution.
void refine(float *seg, float *updStartPos, const float *data, int dataLength, int centerStart, float estSegPos)
{
    const int rounded = int(estSegPos - 0.5f);
    const int searchStart = std::max(rounded - kEnhSlop, 0);
    int searchEnd = rounded + kEnhSlop;
    // The last candidate must still have a whole block inside data, since the correlation reads
    // kEnhBlock samples from each start.
    if (searchEnd + kEnhBlock >= dataLength) {
        searchEnd = dataLength - kEnhBlock - 1;
    }
    const int corrDim = searchEnd - searchStart + 1;
    float corr[2 * kEnhSlop + 1];
    float corrUp[(2 * kEnhSlop + 1) * kEnhUpsample];
    correlate(corr, data + searchStart, corrDim + kEnhBlock - 1, data + centerStart, kEnhBlock);
    upsample(corrUp, corr, corrDim);
    int tloc = 0;
    float maxv = corrUp[0];
    for (int i = 1; i < kEnhUpsample * corrDim; ++i) {
        if (corrUp[i] > maxv) {
            tloc = i;
            maxv = corrUp[i];
        }
    }
    *updStartPos = float(searchStart) + float(tloc) / float(kEnhUpsample) + 1.0f;
    // Rounds the peak up to a whole sample and keeps the rest as a fraction. With tloc 5, tloc2
    // becomes 2 and fraction 2 * 4 - 5 = 3, so position 1.25 is reached three quarters of a sample
    // back from 2.
    int tloc2 = tloc / kEnhUpsample;
    if (tloc > tloc2 * kEnhUpsample) {
        ++tloc2;
    }
    const int st = searchStart + tloc2 - kEnhFilterHalf;
    float vect[kEnhVectorLength] = {};
    for (int i = 0; i < kEnhVectorLength; ++i) {
        const int p = st + i;
        if (p >= 0 && p < dataLength) {
            vect[i] = data[p];
        }
    }
    const int fraction = tloc2 * kEnhUpsample - tloc;
    correlate(seg, vect, kEnhVectorLength, kPolyphase + (2 * kEnhFilterHalf + 1) * fraction, 2 * kEnhFilterHalf + 1);
}

// The pitch-synchronous sequence of 2*kEnhHalfLength+1 blocks around the centre block.
void surroundingSequence(float *seq, const float *data, int dataLength, int centerStart, const float *period)
{
    constexpr int hl = kEnhHalfLength;
    const int centerEnd = centerStart + kEnhBlock - 1;
    int lagBlock[2 * hl + 1];
    float blockStart[2 * hl + 1];
    lagBlock[hl] = nearest(kEnhPlocs, 0.5f * float(centerStart + centerEnd), kEnhBlocksTotal);
    blockStart[hl] = float(centerStart);
    std::memcpy(seq + kEnhBlock * hl, data + centerStart, kEnhBlock * sizeof(float));
    // Walks back one pitch period at a time. refine() overwrites blockStart[q] with the position
    // it found, so the next step starts from the match and not from the estimate.
    for (int q = hl - 1; q >= 0; --q) {
        blockStart[q] = blockStart[q + 1] - period[lagBlock[q + 1]];
        lagBlock[q] = nearest(kEnhPlocs, blockStart[q] + kEnhBlockHalf - period[lagBlock[q + 1]], kEnhBlocksTotal);
        if (blockStart[q] - kEnhOverhang >= 0) {
            refine(seq + q * kEnhBlock, blockStart + q, data, dataLength, centerStart, blockStart[q]);
        } else {
            std::fill(seq + q * kEnhBlock, seq + (q + 1) * kEnhBlock, 0.0f);
        }
    }
    float plocs2[kEnhBlocksTotal];
    for (int i = 0; i < kEnhBlocksTotal; ++i) {
        // Going forward, the period wanted is that of the block being landed in. Moving each
        // centre back by its own period lets the entry nearest to the current centre name that
        // block.
        plocs2[i] = kEnhPlocs[i] - period[i];
    }
    for (int q = hl + 1; q <= 2 * hl; ++q) {
        lagBlock[q] = nearest(plocs2, blockStart[q - 1] + kEnhBlockHalf, kEnhBlocksTotal);
        blockStart[q] = blockStart[q - 1] + period[lagBlock[q]];
        if (blockStart[q] + kEnhBlock + kEnhOverhang < dataLength) {
            refine(seq + kEnhBlock * q, blockStart + q, data, dataLength, centerStart, blockStart[q]);
        } else {
            std::fill(seq + q * kEnhBlock, seq + (q + 1) * kEnhBlock, 0.0f);
        }
    }
}

// Blends the centre block towards its pitch-synchronous neighbours within an error bound.
void smooth(float *out, const float *seq)
{
    constexpr int hl = kEnhHalfLength;
    float wt[2 * hl + 1];
    for (int i = 1; i <= 2 * hl + 1; ++i) {
        wt[i - 1] = 0.5f * (1.0f - std::cos(2.0f * float(M_PI) * float(i) / float(2 * hl + 2)));
    }
    wt[hl] = 0.0f;
    float surround[kEnhBlock] = {};
    for (int k = 0; k <= 2 * hl; ++k) {
        if (k == hl) {
            continue;
        }
        for (int i = 0; i < kEnhBlock; ++i) {
            surround[i] += seq[k * kEnhBlock + i] * wt[k];
        }
    }
    const float *cur = seq + hl * kEnhBlock;
    float w00 = 0.0f;
    float w10 = 0.0f;
    float w11 = 0.0f;
    for (int i = 0; i < kEnhBlock; ++i) {
        w00 += cur[i] * cur[i];
        w11 += surround[i] * surround[i];
        w10 += surround[i] * cur[i];
    }
    if (std::fabs(w11) < 1.0f) {
        w11 = 1.0f;
    }
    // Scales the neighbours to the energy of the centre block; the result is kept if its error
    // stays within kEnhAlpha of that energy.
    const float c = std::sqrt(w00 / w11);
    float errs = 0.0f;
    for (int i = 0; i < kEnhBlock; ++i) {
        out[i] = c * surround[i];
        const float err = cur[i] - out[i];
        errs += err * err;
    }
    if (errs > kEnhAlpha * w00) {
        if (w00 < 1.0f) {
            w00 = 1.0f;
        }
        // Close to zero when the neighbours are nearly a multiple of the centre block. Dividing by
        // it would blow up, so a = 0 and b = 1 then give back the centre block unchanged.
        const float denom = (w11 * w00 - w10 * w10) / (w00 * w00);
        float a = 0.0f;
        float b = 1.0f;
        if (denom > 0.0001f) {
            // With these factors the error energy comes out at kEnhAlpha * w00 while the output
            // keeps the centre block's energy w00, provided neither energy was raised to its
            // floor.
            a = std::sqrt((kEnhAlpha - kEnhAlpha * kEnhAlpha / 4.0f) / denom);
            b = 1.0f - kEnhAlpha / 2.0f - a * w10 / w00;
        }
        for (int i = 0; i < kEnhBlock; ++i) {
            out[i] = a * surround[i] + b * cur[i];
        }
    }
}

// Low-pass and decimation by two. state must hold the six samples just before in, oldest first;
// the first outputs need them for their older taps.
void downsample(const float *in, int lengthIn, const float *state, float *out)
{
    constexpr int order = 7;
    constexpr int delay = 3;
    float *o = out;
    for (int i = delay; i < lengthIn; i += 2) {
        float acc = 0.0f;
        const int stop = i < order ? i + 1 : order;
        int c = 0;
        for (int j = 0; j < stop; ++j) {
            acc += kDownsampleFilter[c++] * in[i - j];
        }
        for (int j = i + 1; j < order; ++j) {
            acc += kDownsampleFilter[c++] * state[order - 2 - (j - i - 1)];
        }
        *o++ = acc;
    }
    // The last output sees zeros as future input.
    for (int i = lengthIn + 2; i < lengthIn + delay; i += 2) {
        float acc = 0.0f;
        for (int j = 0; j < order - (i - lengthIn); ++j) {
            acc += kDownsampleFilter[i - lengthIn + j] * in[lengthIn - 1 - j];
        }
        *o++ = acc;
    }
}

// Scores one lag over the last sRange samples of buffer: cc is the squared correlation over the
// energy at the lag, gc the size of the gain, pm the normalised correlation. All three drop the
// sign.
void compCorr(float *cc, float *gc, float *pm, const float *buffer, int lag, int bLen, int sRange)
{
    // Shortens the window so that the lagged samples stay inside buffer. With bLen 160, sRange 60
    // and lag 120 it shrinks to 40.
    if (bLen - sRange - lag < 0) {
        sRange = bLen - lag;
    }
    float cross = 0.0f;
    float lagEnergy = 0.0f;
    float energy = 0.0f;
    for (int i = 0; i < sRange; ++i) {
        const float x = buffer[bLen - sRange + i];
        const float y = buffer[bLen - sRange + i - lag];
        cross += x * y;
        lagEnergy += y * y;
        energy += x * x;
    }
    if (lagEnergy > 0.0f) {
        *cc = cross * cross / lagEnergy;
        *gc = std::fabs(cross / lagEnergy);
        *pm = std::fabs(cross) / (std::sqrt(lagEnergy) * std::sqrt(energy));
    } else {
        *cc = *gc = *pm = 0.0f;
    }
}
}

IlbcDecoder::IlbcDecoder(int ms, bool enhancer)
    : m_mode(Mode::forMs(ms))
    , m_enhancer(enhancer)
{
    // Before the first frame the LSFs stand at their mean, the old filters pass the signal
    // unchanged and each enhancer block has a period of 40 samples.
    std::memcpy(m_lsfOld, kLsfMean, sizeof(m_lsfOld));
    for (int i = 0; i < kMaxSub; ++i) {
        m_oldSyntDenum[i * kLpcLength] = 1.0f;
    }
    std::fill(m_enhPeriod, m_enhPeriod + kEnhBlocksTotal, 40.0f);
    m_prevLpc[0] = 1.0f;
}

// Rebuilds the frame from the start state outwards: its coded part, the extension to kStateLength
// samples, the subframes after it, then those before it in reversed time. Later steps draw their
// codebook memory from earlier ones, so the order is fixed.
void IlbcDecoder::decodeResidual(const IlbcFrame &f, const float *syntDenum, float *residual) const
{
    const int shortLen = m_mode.stateShort;
    const int diff = kStateLength - shortLen;
    const int start = f.start;
    // f.start counts from 1, and the state covers subframes start - 1 and start, counted from 0.
    // In a 20 ms frame with start 2 and stateFirst false, diff is 80 - 57 = 23 and the coded
    // samples begin at 40 + 23 = 63.
    const int startPos = f.stateFirst ? (start - 1) * kSubLength : (start - 1) * kSubLength + diff;
    float mem[kCbMemory];
    float reverse[kMaxBlock];

    stateConstruct(f.scaleIndex, f.state, syntDenum + (start - 1) * kLpcLength, residual + startPos, shortLen);

    if (f.stateFirst) {
        std::fill(mem, mem + kCbMemory - shortLen, 0.0f);
        std::memcpy(mem + kCbMemory - shortLen, residual + startPos, shortLen * sizeof(float));
        codebookConstruct(residual + startPos + shortLen,
                          f.extraCb,
                          f.extraGain,
                          mem + kCbMemory - kExtraMemory,
                          kExtraMemory,
                          diff);
    } else {
        std::fill(mem, mem + kCbMemory - shortLen, 0.0f);
        // To extend backwards, time is turned round: the sample next to the gap becomes the newest
        // in memory, and the result is written from startPos - 1 downwards.
        for (int k = 0; k < shortLen; ++k) {
            mem[kCbMemory - 1 - k] = residual[startPos + k];
        }
        codebookConstruct(reverse, f.extraCb, f.extraGain, mem + kCbMemory - kExtraMemory, kExtraMemory, diff);
        for (int k = 0; k < diff; ++k) {
            residual[startPos - 1 - k] = reverse[k];
        }
    }

    // sub runs on through both loops, because the indices for the later subframes come first and
    // those for the earlier ones follow.
    int sub = 0;
    const int forward = m_mode.subs - start - 1;
    if (forward > 0) {
        std::fill(mem, mem + kCbMemory - kStateLength, 0.0f);
        std::memcpy(mem + kCbMemory - kStateLength, residual + (start - 1) * kSubLength, kStateLength * sizeof(float));
        for (int i = 0; i < forward; ++i, ++sub) {
            float *target = residual + (start + 1 + i) * kSubLength;
            codebookConstruct(target, f.cb + sub * kStages, f.gain + sub * kStages, mem, kCbMemory, kSubLength);
            pushMemory(mem, target);
        }
    }

    const int backward = start - 1;
    if (backward > 0) {
        // Takes in what is decoded from the state onwards, as far as the memory holds it, so the
        // loop above must be done. With four subframes and start 3 this is 40 * 2 = 80 samples.
        const int gotten = std::min(kSubLength * (m_mode.subs + 1 - start), kCbMemory);
        std::fill(mem, mem + kCbMemory - gotten, 0.0f);
        for (int k = 0; k < gotten; ++k) {
            mem[kCbMemory - 1 - k] = residual[(start - 1) * kSubLength + k];
        }
        for (int i = 0; i < backward; ++i, ++sub) {
            float *target = reverse + i * kSubLength;
            codebookConstruct(target, f.cb + sub * kStages, f.gain + sub * kStages, mem, kCbMemory, kSubLength);
            pushMemory(mem, target);
        }
        for (int i = 0; i < kSubLength * backward; ++i) {
            residual[kSubLength * backward - i - 1] = reverse[i];
        }
    }
}

// Runs for good frames too: they are copied through and remembered. On a loss, a mix of pitch
// repetition and random picks from the last residual stands in; residual and lpc are not read then
// and may be null.
void IlbcDecoder::concealment(float *plcResidual, float *plcLpc, bool lost, const float *residual, const float *lpc)
{
    const int block = m_mode.block;
    int lag = 20;
    float maxPer = 0.0f;
    if (lost) {
        ++m_lostCount;
        // The pitch is searched once, at the first lost frame. Later ones reuse it, since
        // m_prevResidual then holds concealed signal.
        if (!m_prevLost) {
            // Best pitch period around the last one.
            float maxcc;
            float gain;
            lag = m_lastLag - 3;
            compCorr(&maxcc, &gain, &maxPer, m_prevResidual, lag, block, 60);
            for (int i = m_lastLag - 2; i <= m_lastLag + 3; ++i) {
                float cc;
                float per;
                compCorr(&cc, &gain, &per, m_prevResidual, i, block, 60);
                if (cc > maxcc) {
                    maxcc = cc;
                    lag = i;
                    maxPer = per;
                }
            }
        } else {
            lag = m_prevLag;
            maxPer = m_per;
        }

        // Fade out over a long loss, down to silence after 4 x 40 ms.
        const int lostSamples = m_lostCount * block;
        // With 160-sample blocks, lost frames 1 and 2 keep full gain, 3 and 4 get 0.9, 5 and 6 get
        // 0.7, 7 and 8 get 0.5, and from the 9th on there is silence.
        float useGain = 1.0f;
        if (lostSamples > 4 * 320) {
            useGain = 0.0f;
        } else if (lostSamples > 3 * 320) {
            useGain = 0.5f;
        } else if (lostSamples > 2 * 320) {
            useGain = 0.7f;
        } else if (lostSamples > 320) {
            useGain = 0.9f;
        }

        // Sets the share of the periodic part: none up to 0.4, all above 0.7, linear between. A
        // maxPer of 0.36 gives periodicity 0.6 and a share of about 0.67.
        const float periodicity = std::sqrt(maxPer);
        float pitchFact = 0.0f;
        if (periodicity > 0.7f) {
            pitchFact = 1.0f;
        } else if (periodicity > 0.4f) {
            pitchFact = (periodicity - 0.4f) / (0.7f - 0.4f);
        }

        // Repeating one short cycle sounds buzzy: use two.
        const int useLag = lag < 80 ? 2 * lag : lag;

        float randVec[kMaxBlock];
        float energy = 0.0f;
        for (int i = 0; i < block; ++i) {
            m_seed = (m_seed * 69069u + 1u) & 0x7fffffffu;
            // The lag lies between 50 and 119, below the smallest block of 160, so the random part
            // cannot read before m_prevResidual.
            const int randLag = 50 + int(m_seed % 70u);
            int pick = i - randLag;
            randVec[i] = pick < 0 ? m_prevResidual[block + pick] : randVec[pick];
            pick = i - useLag;
            // Once the lag fits inside the new block, the samples just made are repeated, so the
            // fade below adds up from cycle to cycle.
            const float periodic = pick < 0 ? m_prevResidual[block + pick] : plcResidual[pick];
            float v = useGain * (pitchFact * periodic + (1.0f - pitchFact) * randVec[i]);
            if (i >= 160) {
                v *= 0.9f;
            } else if (i >= 80) {
                v *= 0.95f;
            }
            plcResidual[i] = v;
            energy += v * v;
        }
        // Below 30 dB use noise alone, still faded.
        if (std::sqrt(energy / float(block)) < 30.0f) {
            for (int i = 0; i < block; ++i) {
                plcResidual[i] = useGain * randVec[i];
            }
        }
        std::memcpy(plcLpc, m_prevLpc, kLpcLength * sizeof(float));
        m_prevLag = lag;
        m_per = maxPer;
    } else {
        std::memcpy(plcResidual, residual, block * sizeof(float));
        std::memcpy(plcLpc, lpc, kLpcLength * sizeof(float));
        m_lostCount = 0;
    }
    m_prevLost = lost;
    // Saved for lost frames as well, so a second loss goes on from the concealed signal and
    // filter.
    std::memcpy(m_prevLpc, plcLpc, kLpcLength * sizeof(float));
    std::memcpy(m_prevResidual, plcResidual, block * sizeof(float));
}

// Works on a buffer of past residual and puts out blocks that lie a little behind the newest
// sample, since smooth() wants neighbours on both sides. The periods shift along with the buffer.
int IlbcDecoder::enhance(float *out, const float *in)
{
    const int block = m_mode.block;
    float *buf = m_enhBuf;
    float *period = m_enhPeriod;
    std::memmove(buf, buf + block, (kEnhBufferLength - block) * sizeof(float));
    std::memcpy(buf + kEnhBufferLength - block, in, block * sizeof(float));

    // Equals the enhancer delay: the end of the previous frame that is in the buffer but not yet
    // put out, and so can still be changed.
    const int plcBlock = m_mode.ms == 30 ? kEnhBlock : 40;
    const int offset = m_mode.ms == 20 ? 1 : 0;
    const int shift = 3 - offset;
    std::memmove(period, period + shift, (kEnhBlocksTotal - shift) * sizeof(float));

    // Pitch estimate per block at half rate.
    const int inLength = 3 * kEnhBlock + 120;
    float lpState[6];
    float down[(3 * kEnhBlock + 120) / 2];
    std::memcpy(lpState, buf + (kEnhBlocksExtra + offset) * kEnhBlock - 126, sizeof(lpState));
    downsample(buf + (kEnhBlocksExtra + offset) * kEnhBlock - 120, inLength - offset * kEnhBlock, lpState, down);
    int lag = 0;
    for (int b = 0; b < 3 - offset; ++b) {
        // The 60 half-rate samples ahead of the first target leave room for the longest lag, 59.
        // Lags 10 to 59 become periods of 20 to 118 samples.
        const float *target = down + 60 + b * kEnhBlockHalf;
        lag = bestLag(target, kEnhBlockHalf, 10, 60);
        period[b + kEnhBlocksExtra + offset] = float(lag * 2);
    }

    if (m_prevEnhLost) {
        // Blend the concealed look-ahead with a backward prediction from this frame.
        const int inLag = int(period[kEnhBlocksExtra + offset]);
        // A half-rate estimate gives even lags only, so its neighbours are tried as well. With at
        // most 119, the last sample read is in[39 + 119] of 160 or in[79 + 119] of 240.
        lag = inLag - 1;
        float maxcc = crossCorrelationCoef(in, in + lag, plcBlock);
        for (int ilag = inLag; ilag <= inLag + 1; ++ilag) {
            const float cc = crossCorrelationCoef(in, in + ilag, plcBlock);
            if (cc > maxcc) {
                maxcc = cc;
                lag = ilag;
            }
        }
        period[kEnhBlocksExtra + offset - 1] = float(lag);

        float pred[kEnhBlock];
        int p = plcBlock - 1;
        // Fills pred from its end backwards with samples one lag later. With lag 30 and plcBlock
        // 40, 30 come from the new frame and the other 10 from the end of the old one.
        const int first = std::min(lag, plcBlock);
        for (int s = 0; s < first; ++s) {
            pred[p--] = in[lag - 1 - s];
        }
        const float *old = buf + kEnhBufferLength - 1 - block;
        for (int s = 0; s <= plcBlock - 1 - lag; ++s) {
            pred[p--] = old[-s];
        }
        float oldEnergy = 0.0f;
        float predEnergy = 0.0f;
        for (int i = 0; i < plcBlock; ++i) {
            oldEnergy += old[-i] * old[-i];
            predEnergy += pred[i] * pred[i];
        }
        const float predRms = std::sqrt(predEnergy / float(plcBlock));
        const float oldRms = std::sqrt(oldEnergy / float(plcBlock));
        // Limits the prediction to twice the RMS of the old samples. The last ten factors climb
        // from r towards 1, which softens the join with the new frame.
        if (predRms > 2.0f * oldRms && predRms > 0.0f) {
            const float r = 2.0f * oldRms / predRms;
            for (int i = 0; i < plcBlock - 10; ++i) {
                pred[i] *= r;
            }
            for (int i = plcBlock - 10; i < plcBlock; ++i) {
                pred[i] *= float(i - plcBlock + 10) * (1.0f - r) / 10.0f + r;
            }
        }
        float *dst = buf + kEnhBufferLength - 1 - block;
        // Cross-fade going back in time: next to the new frame the prediction counts for nearly
        // everything, at the far end the concealed samples do.
        for (int i = 0; i < plcBlock; ++i) {
            const float w = float(i + 1) / float(plcBlock + 1);
            dst[-i] = dst[-i] * w + (1.0f - w) * pred[plcBlock - 1 - i];
        }
    }

    float seq[(2 * kEnhHalfLength + 1) * kEnhBlock];
    const int blocks = m_mode.ms == 20 ? 2 : 3;
    for (int b = 0; b < blocks; ++b) {
        const int centre = m_mode.ms == 20 ? (5 + b) * kEnhBlock + 40 : (4 + b) * kEnhBlock;
        surroundingSequence(seq, buf, kEnhBufferLength, centre, period);
        smooth(out + b * kEnhBlock, seq);
    }
    return lag * 2;
}

// Last stage for good and concealed frames alike. The lag found here is where concealment() starts
// its search if the next frame is lost.
void IlbcDecoder::finish(float *residual, float *syntDenum, bool lost, int16_t *out)
{
    const int block = m_mode.block;
    const int subs = m_mode.subs;
    float data[kMaxBlock];
    if (m_enhancer) {
        m_lastLag = enhance(data, residual);
        // The enhancer delays by 40 (20 ms) or 80 (30 ms) samples: the old filters cover the delay.
        const int delayed = m_mode.ms == 20 ? 1 : 2;
        // For 20 ms, subframe 0 takes old filter 3 and subframes 1 to 3 take new filters 0 to 2;
        // for 30 ms, subframes 0 and 1 take old filters 4 and 5.
        for (int i = 0; i < subs; ++i) {
            const float *a = i < delayed ? m_oldSyntDenum + (i + subs - delayed) * kLpcLength
                                         : syntDenum + (i - delayed) * kLpcLength;
            synthFilter(data + i * kSubLength, a, kSubLength, m_syntMem);
        }
    } else {
        const float *tail = residual + block - kEnhBlock;
        // Lags stay inside this frame's residual: a 20 ms frame has room for 80 at most.
        m_lastLag = bestLag(tail, kEnhBlock, 20, std::min(120, block - kEnhBlock + 1));
        std::memcpy(data, residual, block * sizeof(float));
        for (int i = 0; i < subs; ++i) {
            synthFilter(data + i * kSubLength, syntDenum + i * kLpcLength, kSubLength, m_syntMem);
        }
    }
    float filtered[kMaxBlock];
    biquad(data, block, filtered, m_hpMem, kHpOutZero, kHpOutPole);
    for (int i = 0; i < block; ++i) {
        out[i] = toSample(filtered[i]);
    }
    // Both are stored last: the loop above still needs the old filters, and enhance() the flag of
    // the previous frame.
    std::memcpy(m_oldSyntDenum, syntDenum, subs * kLpcLength * sizeof(float));
    m_prevEnhLost = lost;
}

bool IlbcDecoder::decode(const uint8_t *payload, size_t length, int16_t *out)
{
    IlbcFrame f;
    // The length is checked before unpack() reads the payload. On failure out still gets a full
    // concealed frame, so it can be played either way.
    if (!payload || length != size_t(m_mode.bytes) || !f.unpack(m_mode, payload)) {
        conceal(out);
        return false;
    }
    float lsf[2 * kOrder];
    lsfDequantise(lsf, f.lsf, m_mode.lpcSets);
    lsfCheck(lsf, m_mode.lpcSets);

    float syntDenum[kMaxSub * kLpcLength];
    // With two LSF sets, the first subframe lies between the last frame's second set and this
    // frame's first; the other five lie between this frame's two sets.
    if (m_mode.ms == 30) {
        lsfInterpolateToLpc(syntDenum, m_lsfOld, lsf, kLsfWeight30[0]);
        for (int i = 1; i < 6; ++i) {
            lsfInterpolateToLpc(syntDenum + i * kLpcLength, lsf, lsf + kOrder, kLsfWeight30[i]);
        }
        std::memcpy(m_lsfOld, lsf + kOrder, sizeof(m_lsfOld));
    } else {
        for (int i = 0; i < 4; ++i) {
            lsfInterpolateToLpc(syntDenum + i * kLpcLength, m_lsfOld, lsf, kLsfWeight20[i]);
        }
        std::memcpy(m_lsfOld, lsf, sizeof(m_lsfOld));
    }

    float residual[kMaxBlock];
    decodeResidual(f, syntDenum, residual);
    float plcResidual[kMaxBlock];
    float plcLpc[kLpcLength];
    concealment(plcResidual, plcLpc, false, residual, syntDenum + (m_mode.subs - 1) * kLpcLength);
    finish(plcResidual, syntDenum, false, out);
    return true;
}

// m_lsfOld stays untouched, so the next good frame interpolates from the last received LSFs.
void IlbcDecoder::conceal(int16_t *out)
{
    float plcResidual[kMaxBlock];
    float plcLpc[kLpcLength];
    concealment(plcResidual, plcLpc, true, nullptr, nullptr);
    float syntDenum[kMaxSub * kLpcLength];
    for (int i = 0; i < m_mode.subs; ++i) {
        std::memcpy(syntDenum + i * kLpcLength, plcLpc, kLpcLength * sizeof(float));
    }
    finish(plcResidual, syntDenum, true, out);
}

}
