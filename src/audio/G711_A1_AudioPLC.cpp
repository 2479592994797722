/*
 * Conceals lost 16-bit mono frames by replaying the last pitch periods heard before the gap. For
 * each lost frame getPLCSamples calls dofe, which finds the pitch on the first, loops one period,
 * widens the loop to two and then three periods on the next two frames, and fades to silence.
 * m_erasecnt, the number of frames lost in a row, steers this and survives between calls, so a gap
 * may span several. When a received frame is passed, addtohistory blends the synthetic signal into
 * it and ends the gap.
 */
#include "G711_A1_AudioPLC.h"

#include "AudioDspTexts.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

G711_A1_AudioPLC::G711_A1_AudioPLC(int frameSamples)
    : m_frameSize(unsigned(std::max(frameSamples, 0)))
    , m_attenuationIncrement(m_frameSize ? attenuationPerFrame / float(m_frameSize) : 0.0f)
    , m_pitchbufend(m_pitchbuf + historyLength)
    , m_pitchbufstart(m_pitchbuf)
{
}

// Clearing the count is enough, since dofe sets up the pitch buffer, overlap and offsets anew
// whenever it is 0.
void G711_A1_AudioPLC::initialize()
{
    m_erasecnt = 0;
}

char *G711_A1_AudioPLC::getPLCSamples(unsigned long long samples,
                                      unsigned bytesPerSample,
                                      char *history,
                                      unsigned long historySamples,
                                      char *nextFrame,
                                      unsigned long nextFrameBytes,
                                      unsigned)
{
    const unsigned long needed = historyFrames * m_frameSize;
    // Frames too short for the pitch buffer, or other than 16-bit mono, would
    // read outside the caller's buffers.
    if (historySamples < needed || !history || bytesPerSample != sizeof(short) || needed < unsigned(historyLength))
        return nullptr;
    const size_t total = size_t(samples * bytesPerSample);
    // Zero-filled, so a remainder shorter than a frame is silence. With 160-sample frames and 250
    // samples asked for, total is 500 bytes: one 320-byte frame is written and the last 180 bytes
    // stay 0.
    char *out = new char[total]();
    const size_t frameBytes = size_t(m_frameSize) * bytesPerSample;
    // Copies in shorts: the caller's byte buffers carry no alignment.
    std::vector<short> frames(needed);
    std::vector<short> frame(m_frameSize);
    for (size_t at = 0;; at += frameBytes) {
        if (at + frameBytes > total) {
            if (at < total)
                qDebug() << AudioDspTexts::plcNoRoom;
            break;
        }
        if (m_erasecnt == 0)
            std::memcpy(frames.data(), history + at, needed * sizeof(short));
        dofe(frames.data(), frame.data());
        std::memcpy(out + at, frame.data(), frameBytes);
        std::memcpy(history + historySamples * bytesPerSample + at, frame.data(), frameBytes);
    }
    // Without a next frame the gap stays open, and the next call continues it from the same
    // m_erasecnt.
    if (nextFrame) {
        const int available = int(std::min<unsigned long>(nextFrameBytes / sizeof(short), m_frameSize));
        std::vector<short> frame(static_cast<size_t>(available));
        std::memcpy(frame.data(), nextFrame, size_t(available) * sizeof(short));
        addtohistory(frame.data(), available);
        std::memcpy(nextFrame, frame.data(), size_t(available) * sizeof(short));
    }
    return out;
}

void G711_A1_AudioPLC::dofe(const short *history, short *out)
{
    const int frameSize = int(m_frameSize);
    if (m_erasecnt == 0) {
        convertsf(history + historyFrames * frameSize - historyLength, m_pitchbuf, historyLength);
        m_pitch = unsigned(findpitch());
        m_poverlap = m_pitch >> 2;
        // Kept unblended: the overlap below overwrites these samples, and the longer loops of the
        // next two frames are blended from m_lastq again.
        copyf(m_pitchbufend - m_poverlap, m_lastq, int(m_poverlap));
        m_poffset = 0;
        m_pitchblen = m_pitch;
        m_pitchbufstart = m_pitchbufend - m_pitchblen;
        // Makes the loop's end lead into its start. For a pitch of 80 the overlap is 20: the last
        // 20 samples fade into those from 100 to 81 before the end, which run straight on into the
        // loop start at 80 before the end.
        overlapadd(m_lastq, m_pitchbufstart - m_poverlap, m_pitchbufend - m_poverlap, int(m_poverlap));
        getfespeech(out, frameSize);
    } else if (m_erasecnt == 1 || m_erasecnt == 2) {
        // The tail continues the old loop, so it must be read before the loop changes; it then
        // crossfades into the new frame. The offset is put back because this read only looks
        // ahead.
        short tail[overlapMax];
        const unsigned saved = m_poffset;
        getfespeech(tail, int(m_poverlap));
        m_poffset = saved;
        // Keeps the phase while stepping back to the oldest period: with a pitch of 80, an offset
        // of 130 becomes 50.
        while (m_poffset > m_pitch)
            m_poffset -= m_pitch;
        m_pitchblen += m_pitch;
        m_pitchbufstart = m_pitchbufend - m_pitchblen;
        overlapadd(m_lastq, m_pitchbufstart - m_poverlap, m_pitchbufend - m_poverlap, int(m_poverlap));
        getfespeech(out, frameSize);
        overlapadd(tail, out, out, int(m_poverlap));
        scalespeech(out);
    } else if (m_erasecnt > 5) {
        zeros(out, frameSize);
    } else {
        getfespeech(out, frameSize);
        scalespeech(out);
    }
    ++m_erasecnt;
}

// Changes the received frame, not a stored history. After one lost frame the blend covers
// m_poverlap samples, and each further one adds endOverlapIncrement, up to the frame size and what
// the caller supplied. With no gap open the frame is left as it is.
void G711_A1_AudioPLC::addtohistory(short *frame, int maxSamples)
{
    if (m_erasecnt == 0)
        return;
    int length = int(m_poverlap + (m_erasecnt - 1) * endOverlapIncrement);
    length = std::min({length, int(m_frameSize), maxSamples});
    if (length > 0) {
        std::vector<short> continuation(size_t(length), 0);
        getfespeech(continuation.data(), length);
        overlapaddatend(frame, continuation.data(), length);
    }
    m_erasecnt = 0;
}

void G711_A1_AudioPLC::convertsf(const short *in, float *out, int size)
{
    for (int i = 0; i < size; ++i)
        out[i] = float(in[i]);
}

// Needs no clamp: m_pitchbuf holds converted shorts or results that overlapadd has clamped.
void G711_A1_AudioPLC::convertfs(const float *in, short *out, int size)
{
    for (int i = 0; i < size; ++i)
        out[i] = short(in[i]);
}

void G711_A1_AudioPLC::copyf(const float *in, float *out, int size)
{
    std::memmove(out, in, size_t(size) * sizeof(float));
}

void G711_A1_AudioPLC::copys(const short *in, short *out, int size)
{
    std::memmove(out, in, size_t(size) * sizeof(short));
}

void G711_A1_AudioPLC::zeros(short *out, int size)
{
    std::fill(out, out + size, short(0));
}

// Reads the loop as a ring and leaves m_poffset where the next call goes on, so consecutive frames
// join in phase.
void G711_A1_AudioPLC::getfespeech(short *out, int size)
{
    while (size > 0) {
        const int count = std::min(int(m_pitchblen - m_poffset), size);
        convertfs(m_pitchbufstart + m_poffset, out, count);
        m_poffset += unsigned(count);
        if (m_poffset == m_pitchblen)
            m_poffset = 0;
        out += count;
        size -= count;
    }
}

// dofe raises m_erasecnt only after this call: the second lost frame starts at gain 1 and ends
// attenuationPerFrame lower, where the third begins. The first is played unscaled.
void G711_A1_AudioPLC::scalespeech(short *out)
{
    float g = 1.0f - float(m_erasecnt - 1) * attenuationPerFrame;
    for (unsigned i = 0; i < m_frameSize; ++i) {
        out[i] = short(float(out[i]) * g);
        g -= m_attenuationIncrement;
    }
}

namespace
{
// The two weights sum to 1: for size 4, l gets 0.75, 0.5, 0.25 and 0, and r the rest. o may be the
// same array as l or r, as each element is read before it is written.
template<typename T>
void overlapAddOf(const T *l, const T *r, T *o, int size)
{
    const float step = 1.0f / float(size);
    float lw = 1.0f - step;
    float rw = step;
    for (int i = 0; i < size; ++i) {
        const float t = std::clamp(lw * float(l[i]) + rw * float(r[i]), -32768.0f, 32767.0f);
        o[i] = T(t);
        lw -= step;
        rw += step;
    }
}
} // namespace

void G711_A1_AudioPLC::overlapadd(const float *l, const float *r, float *o, int size)
{
    overlapAddOf(l, r, o, size);
}

void G711_A1_AudioPLC::overlapadd(const short *l, const short *r, short *o, int size)
{
    overlapAddOf(l, r, o, size);
}

// Here m_erasecnt already counts each lost frame, so the gain starts where scalespeech stopped: 1
// after one frame, one attenuationPerFrame less after two. Only the synthetic f is scaled; s fades
// in to full weight.
void G711_A1_AudioPLC::overlapaddatend(short *s, const short *f, int size)
{
    const float step = 1.0f / float(size);
    const float gain = std::max(0.0f, 1.0f - float(m_erasecnt - 1) * attenuationPerFrame);
    const float gainStep = step * gain;
    float lw = (1.0f - step) * gain;
    float rw = step;
    for (int i = 0; i < size; ++i) {
        const float t = std::clamp(lw * float(f[i]) + rw * float(s[i]), -32768.0f, 32767.0f);
        s[i] = short(t);
        lw -= gainStep;
        rw += step;
    }
}

// Scores each lag by correlating the newest correlationLength samples with an older stretch,
// divided by the root of that stretch's energy so that loud passages do not win by level alone.
// Offset 0 is the longest lag, pitchMax, and offset j is j samples shorter.
int G711_A1_AudioPLC::findpitch()
{
    const float *l = m_pitchbufend - correlationLength;
    const float *r = m_pitchbufend - correlationBufferLength;

    // Coarse search on every second sample and lag.
    const float *rp = r;
    float energy = 0;
    float corr = 0;
    for (int i = 0; i < correlationLength; i += decimation) {
        energy += rp[i] * rp[i];
        corr += rp[i] * l[i];
    }
    // The floor avoids a division by zero in silence and keeps faint noise from scoring high.
    float scale = std::max(energy, correlationMinPower);
    float bestcorr = corr / std::sqrt(scale);
    int bestmatch = 0;
    for (int j = decimation; j <= pitchDiff; j += decimation) {
        energy -= rp[0] * rp[0];
        energy += rp[correlationLength] * rp[correlationLength];
        rp += decimation;
        corr = 0;
        for (int i = 0; i < correlationLength; i += decimation)
            corr += rp[i] * l[i];
        scale = std::max(energy, correlationMinPower);
        corr /= std::sqrt(scale);
        // On a tie the later offset, the shorter lag, wins here; the strict comparison of the fine
        // search keeps the longer one.
        if (corr >= bestcorr) {
            bestcorr = corr;
            bestmatch = j;
        }
    }

    // Fine search around the coarse best.
    int j = std::max(bestmatch - (decimation - 1), 0);
    // With a coarse best of 30 this tries 29 to 31, held within 0 to pitchDiff.
    const int k = std::min(bestmatch + (decimation - 1), pitchDiff);
    rp = r + j;
    energy = 0;
    corr = 0;
    for (int i = 0; i < correlationLength; ++i) {
        energy += rp[i] * rp[i];
        corr += rp[i] * l[i];
    }
    scale = std::max(energy, correlationMinPower);
    bestcorr = corr / std::sqrt(scale);
    bestmatch = j;
    for (++j; j <= k; ++j) {
        energy -= rp[0] * rp[0];
        energy += rp[correlationLength] * rp[correlationLength];
        ++rp;
        corr = 0;
        for (int i = 0; i < correlationLength; ++i)
            corr += rp[i] * l[i];
        scale = std::max(energy, correlationMinPower);
        corr /= std::sqrt(scale);
        if (corr > bestcorr) {
            bestcorr = corr;
            bestmatch = j;
        }
    }
    return pitchMax - bestmatch;
}
