// Test material and helpers for the iLBC tests and benchmark.
#pragma once

#include "IlbcDecoder.h"
#include "IlbcEncoder.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace ilbctest
{

// A vowel with a gliding pitch and two formants, syllable envelope, and a short unvoiced burst.
inline std::vector<int16_t> voicedSignal(int samples)
{
    std::vector<int16_t> out(samples);
    double phase = 0.0;
    // A fixed seed makes the noise, and so the whole signal, the same on every run.
    uint32_t seed = 12345;
    for (int n = 0; n < samples; ++n) {
        const double t = n / 8000.0;
        const double f0 = 110.0 + 40.0 * std::sin(2.0 * M_PI * 0.7 * t);
        // The phase is summed sample by sample because the pitch glides between 70 and 150 Hz;
        // computing it as f0 * t would make it jump as f0 changes.
        phase += 2.0 * M_PI * f0 / 8000.0;
        double v = 0.0;
        // Harmonics stop below 3400 Hz, under the 4000 Hz limit of 8 kHz sampling: a pitch of 110
        // Hz gets 30 of them, up to 3300 Hz.
        for (int h = 1; f0 * h < 3400.0; ++h) {
            const double f = f0 * h;
            const double formants =
                1.0 / (1.0 + std::pow((f - 700.0) / 150.0, 2)) + 0.5 / (1.0 + std::pow((f - 1800.0) / 250.0, 2)) + 0.05;
            v += formants * std::sin(h * phase) / h;
        }
        const double envelope = 0.55 + 0.45 * std::sin(2.0 * M_PI * 3.0 * t);
        seed = seed * 1103515245u + 12345u;
        // Fifteen bits of the generator, 0 to 32767, become noise from -1 to just under 1.
        const double noise = (int((seed >> 16) & 0x7fff) - 16384) / 16384.0;
        const bool burst = std::fmod(t, 1.0) > 0.8;
        const double s = burst ? 1500.0 * noise : 9000.0 * envelope * v;
        // Clamped before the cast, since a sum of harmonics may exceed 16 bits.
        out[n] = int16_t(std::lrint(std::fmax(-32768.0, std::fmin(32767.0, s))));
    }
    return out;
}

inline std::vector<int16_t> tone(int samples, double hz)
{
    std::vector<int16_t> out(samples);
    for (int n = 0; n < samples; ++n) {
        // The peak of 8000 fits 16 bits, so no clamp is needed here.
        out[n] = int16_t(std::lrint(8000.0 * std::sin(2.0 * M_PI * hz * n / 8000.0)));
    }
    return out;
}

using Pcm = std::vector<int16_t>;
using Bytes = std::vector<uint8_t>;

inline Bytes encodeAll(int ms, const Pcm &pcm)
{
    ilbc::IlbcEncoder enc(ms);
    Bytes out;
    Bytes frame(size_t(enc.frameBytes()));
    // Only whole frames are encoded: with 160-sample frames, 400 samples give two frames and the
    // last 80 are dropped.
    for (size_t pos = 0; pos + size_t(enc.frameSamples()) <= pcm.size(); pos += size_t(enc.frameSamples())) {
        enc.encode(pcm.data() + pos, frame.data());
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// Decodes a stream, concealing the frames numbered in lost.
inline Pcm decodeAll(int ms, const Bytes &stream, bool enhancer, const std::set<int> &lost = {})
{
    // One decoder serves the whole stream, because each frame, concealed or not, depends on the
    // state left by those before it.
    ilbc::IlbcDecoder dec(ms, enhancer);
    Pcm out;
    Pcm frame(size_t(dec.frameSamples()));
    const int frames = int(stream.size()) / dec.frameBytes();
    for (int i = 0; i < frames; ++i) {
        // Frames count from 0. A lost one still adds a full frame of output, so later samples keep
        // their positions.
        if (lost.count(i)) {
            dec.conceal(frame.data());
        } else {
            dec.decode(stream.data() + i * dec.frameBytes(), size_t(dec.frameBytes()), frame.data());
        }
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// The input as the coder's own high-pass filters on both ends shape it.
inline Pcm highPassed(const Pcm &pcm)
{
    std::vector<float> x(pcm.begin(), pcm.end());
    std::vector<float> y(x.size());
    float memIn[4] = {};
    float memOut[4] = {};
    ilbc::biquad(x.data(), int(x.size()), y.data(), memIn, ilbc::kHpInZero, ilbc::kHpInPole);
    // The second filter writes back into x, which therefore holds the result from here on.
    ilbc::biquad(y.data(), int(y.size()), x.data(), memOut, ilbc::kHpOutZero, ilbc::kHpOutPole);
    Pcm out(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        out[i] = int16_t(std::lrint(std::fmax(-32768.f, std::fmin(32767.f, x[i]))));
    }
    return out;
}

// SNR of test against reference over [from, to), test shifted left by delay.
inline double snrDb(const Pcm &test, const Pcm &reference, size_t from, size_t to, size_t delay = 0)
{
    double signal = 0.0;
    double error = 0.0;
    for (size_t i = from; i < to && i + delay < test.size() && i < reference.size(); ++i) {
        // With a delay of 40, test[40] is compared with reference[0].
        const double d = double(test[i + delay]) - reference[i];
        signal += double(reference[i]) * reference[i];
        error += d * d;
    }
    // The added ones keep the ratio finite: a perfect match does not divide by zero, and an empty
    // range gives 0 dB.
    return 10.0 * std::log10((signal + 1.0) / (error + 1.0));
}

inline double rms(const Pcm &x, size_t from, size_t count)
{
    double e = 0.0;
    // The caller keeps from + count within x and count above zero; nothing is checked here.
    for (size_t i = from; i < from + count; ++i) {
        e += double(x[i]) * x[i];
    }
    return std::sqrt(e / double(count));
}

}
