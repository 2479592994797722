// Acoustic echo canceller: an 800-tap NLMS filter (100 ms at 8000 Hz) trained
// on pre-whitened signals, with a level-ratio double-talk detector and a
// 60 ms hangover after the loudspeaker falls silent. Plain data, no heap.
#pragma once

class AEC
{
public:
    static constexpr int filterLength = 800;
    static constexpr int historyExtension = 80;
    static constexpr int historyLength = filterLength + historyExtension;
    static constexpr int hangoverSamples = 480;

    AEC();
    // Back to the initial state; the DC estimates and the microphone filter's
    // delay line keep their contents.
    void reset();
    // One microphone sample and the matching loudspeaker sample; returns the
    // echo-reduced microphone sample in -32767 ... 32767.
    int doAEC(int mic, int spk);
    static float dotp(const float *a, const float *b);

    float micDcLevel;
    float spkDcLevel;
    float micFirDelay[18];
    float gain;
    float spkWhitenIn;
    float spkWhitenOut;
    float spkWhitenCoeffs[3];
    float errWhitenIn;
    float errWhitenOut;
    float errWhitenCoeffs[3];
    float fastMicLevel;
    float fastSpkLevel;
    float slowMicLevel;
    float slowSpkLevel;
    float spkHistory[historyLength];
    float whitenedSpkHistory[historyLength];
    float weights[filterLength];
    int historyIndex;
    double whitenedEnergy;
    int hangover;
    float stepSize;

    // The step size the double-talk detector gives for the current levels.
    float doubleTalkStep() const;

private:
    float adapt(float d, float x);
};
