/*
 * Reduces loudspeaker echo in the microphone signal, one sample pair per call. doAEC removes DC
 * from both signals, high-passes the microphone, updates the fast and slow levels and picks a step
 * size; adapt then subtracts the echo predicted from past loudspeaker samples and corrects the
 * filter weights. Filters, levels and histories carry over from call to call, so pairs must arrive
 * in order and without gaps.
 */
#include "AEC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
constexpr float kWhitenA0 = 0.6039398f;
constexpr float kWhitenA1 = -0.6039398f;
constexpr float kWhitenB1 = 0.2078796f;
constexpr double kInitialEnergy = 2687836.0;
constexpr float kLevelThreshold = 10.0f;
constexpr float kFastSmoothing = 0.01f;
constexpr float kSlowSmoothing = 0.00005f;
constexpr float kDcSmoothing = 0.01f;
constexpr float kRatioLow = 1.0f;
constexpr float kRatioHigh = 2.5f;
constexpr float kOutputLimit = 32767.0f;
// Symmetric 17-tap high-pass: centre tap and taps 1 ... 8 either side.
constexpr float kHighPassCentre = 0.8214126f;
constexpr float kHighPass[8] =
    {0.057283327f, 0.056070227f, 0.054082647f, 0.051370874f, 0.04800318f, 0.044063766f, 0.039650206f, 0.034870606f};
} // namespace

AEC::AEC()
    : micDcLevel(0)
    , spkDcLevel(0)
    , micFirDelay{}
{
    reset();
}

void AEC::reset()
{
    gain = 1.0f;
    spkWhitenIn = spkWhitenOut = 0;
    errWhitenIn = errWhitenOut = 0;
    spkWhitenCoeffs[0] = errWhitenCoeffs[0] = kWhitenA0;
    spkWhitenCoeffs[1] = errWhitenCoeffs[1] = kWhitenA1;
    spkWhitenCoeffs[2] = errWhitenCoeffs[2] = kWhitenB1;
    fastMicLevel = slowMicLevel = 6.0f;
    fastSpkLevel = slowSpkLevel = 3.0f;
    std::fill(std::begin(spkHistory), std::end(spkHistory), 0.0f);
    std::fill(std::begin(whitenedSpkHistory), std::end(whitenedSpkHistory), 0.0f);
    std::fill(std::begin(weights), std::end(weights), 0.0f);
    // The newest sample goes to index 80, which leaves room for 799 older ones up to index 879,
    // the end of the array.
    historyIndex = historyExtension;
    // Starts above zero although the history is empty, because adapt divides by it.
    whitenedEnergy = kInitialEnergy;
    hangover = 0;
    stepSize = 0;
}

float AEC::dotp(const float *a, const float *b)
{
    float sum = 0;
    for (int i = 0; i < filterLength; ++i)
        sum += a[i] * b[i];
    return sum;
}

// Compares how far each signal stands above its own slow level. A microphone that rises more than
// the loudspeaker suggests near-end speech, which would spoil the training. A ratio up to 1 gives
// the full step, 1.75 gives 1 - 0.75 * 0.6667 = 0.5, and above 2.5 training stops.
float AEC::doubleTalkStep() const
{
    if (fastMicLevel < kLevelThreshold || fastSpkLevel < kLevelThreshold)
        return 0.0f;
    const float r = (fastMicLevel * slowSpkLevel) / (slowMicLevel * fastSpkLevel);
    if (r < kRatioLow)
        return 1.0f;
    if (r > kRatioHigh)
        return 0.0f;
    return 1.0f - (r - kRatioLow) * 0.6666667f;
}

int AEC::doAEC(int mic, int spk)
{
    float d = float(mic);
    float x = float(spk);

    micDcLevel += kDcSmoothing * (d - micDcLevel);
    d -= micDcLevel;

    std::memmove(micFirDelay + 1, micFirDelay, 17 * sizeof(float));
    micFirDelay[0] = d;
    // The centre tap sits 8 samples back, so the filtered microphone signal lags by 8 samples.
    float y = kHighPassCentre * micFirDelay[8];
    for (int k = 1; k <= 8; ++k)
        y -= kHighPass[k - 1] * (micFirDelay[8 - k] + micFirDelay[8 + k]);
    d = gain * y;

    spkDcLevel += kDcSmoothing * (x - spkDcLevel);
    x -= spkDcLevel;

    fastMicLevel += kFastSmoothing * (std::fabs(d) - fastMicLevel);
    fastSpkLevel += kFastSmoothing * (std::fabs(x) - fastSpkLevel);
    slowMicLevel += kSlowSmoothing * (std::fabs(d) - slowMicLevel);
    slowSpkLevel += kSlowSmoothing * (std::fabs(x) - slowSpkLevel);

    stepSize = doubleTalkStep();

    if (fastSpkLevel >= kLevelThreshold) {
        hangover = hangoverSamples;
    } else if (hangover >= 2) {
        --hangover;
    } else if (hangover == 1) {
        // The countdown has run out: the weights are dropped once, and the next loudspeaker sound
        // trains from zero.
        hangover = 0;
        std::fill(std::begin(weights), std::end(weights), 0.0f);
    }

    return int(adapt(d, x));
}

float AEC::adapt(float d, float x)
{
    const int j = historyIndex;
    const float mu = stepSize;

    spkHistory[j] = x;
    const float xf = spkWhitenCoeffs[0] * x + spkWhitenCoeffs[1] * spkWhitenIn + spkWhitenCoeffs[2] * spkWhitenOut;
    spkWhitenIn = x;
    spkWhitenOut = xf;
    whitenedSpkHistory[j] = xf;

    // Without recent loudspeaker sound there is no echo to predict, and the microphone sample
    // passes unchanged.
    float e = d;
    if (hangover > 0)
        e = d - dotp(weights, spkHistory + j);

    const float ef = errWhitenCoeffs[0] * e + errWhitenCoeffs[1] * errWhitenIn + errWhitenCoeffs[2] * errWhitenOut;
    errWhitenIn = e;
    errWhitenOut = ef;

    // Keeps a running energy instead of summing the history again: the sample stored 799 calls ago
    // leaves as the new one enters.
    const float leaving = whitenedSpkHistory[j + filterLength - 1];
    whitenedEnergy += double(xf * xf - leaving * leaving);

    if (mu > 0) {
        // Dividing by the energy keeps the correction independent of loudspeaker volume.
        const auto g = float(double(mu * ef) / whitenedEnergy);
        const float *w = whitenedSpkHistory + j;
        for (int i = 0; i < filterLength; ++i)
            weights[i] += g * w[i];
    }

    // The index moves down, so the newest sample comes first and weights[i] meets the sample i
    // calls old in contiguous memory. After index 0 the 799 newest samples move to 81 ... 879 and
    // index 80 is free again, one move per 81 samples.
    historyIndex = j - 1;
    if (j == 0) {
        historyIndex = historyExtension;
        std::memmove(spkHistory + historyExtension + 1, spkHistory, (filterLength - 1) * sizeof(float));
        std::memmove(whitenedSpkHistory + historyExtension + 1, whitenedSpkHistory, (filterLength - 1) * sizeof(float));
    }

    return std::clamp(e, -kOutputLimit, kOutputLimit);
}
