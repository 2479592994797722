// Speech-like test material for the iLBC tests and benchmark.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace ilbctest
{

// A vowel with a gliding pitch and two formants, syllable envelope, and a short unvoiced burst.
inline std::vector<int16_t> voicedSignal(int samples)
{
    std::vector<int16_t> out(samples);
    double phase = 0.0;
    uint32_t seed = 12345;
    for (int n = 0; n < samples; ++n) {
        const double t = n / 8000.0;
        const double f0 = 110.0 + 40.0 * std::sin(2.0 * M_PI * 0.7 * t);
        // Summing the phase keeps the wave continuous while f0 glides between 70 and 150 Hz; sin(2
        // * pi * f0 * t) would distort the pitch.
        phase += 2.0 * M_PI * f0 / 8000.0;
        double v = 0.0;
        // Harmonics stop below 3400 Hz, under half the 8000 Hz rate: at f0 = 110 the last is h =
        // 30, 3300 Hz.
        for (int h = 1; f0 * h < 3400.0; ++h) {
            const double f = f0 * h;
            const double formants =
                1.0 / (1.0 + std::pow((f - 700.0) / 150.0, 2)) + 0.5 / (1.0 + std::pow((f - 1800.0) / 250.0, 2)) + 0.05;
            v += formants * std::sin(h * phase) / h;
        }
        const double envelope = 0.55 + 0.45 * std::sin(2.0 * M_PI * 3.0 * t);
        // The fixed seed and wrapping unsigned arithmetic repeat the same noise on every call.
        seed = seed * 1103515245u + 12345u;
        const double noise = (int((seed >> 16) & 0x7fff) - 16384) / 16384.0;
        // True for the last fifth of each second.
        const bool burst = std::fmod(t, 1.0) > 0.8;
        const double s = burst ? 1500.0 * noise : 9000.0 * envelope * v;
        // Clamped before the cast, as int16_t cannot hold larger values.
        out[n] = int16_t(std::lrint(std::fmax(-32768.0, std::fmin(32767.0, s))));
    }
    return out;
}

inline std::vector<int16_t> tone(int samples, double hz)
{
    std::vector<int16_t> out(samples);
    for (int n = 0; n < samples; ++n) {
        out[n] = int16_t(std::lrint(8000.0 * std::sin(2.0 * M_PI * hz * n / 8000.0)));
    }
    return out;
}

}
