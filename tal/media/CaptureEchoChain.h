// The SpeexDSP part of the capture echo control: echo canceller, residual-echo and
// noise preprocessors, and the level-driven suppressor, on 16-bit mono packets.
#pragma once

#include <QtCore/QtGlobal>

struct AudioDeviceInfo;
struct SpeexEchoState_;
struct SpeexPreprocessState_;

class CaptureEchoChain
{
public:
    CaptureEchoChain() = default;
    ~CaptureEchoChain();
    CaptureEchoChain(const CaptureEchoChain &) = delete;
    CaptureEchoChain &operator=(const CaptureEchoChain &) = delete;

    // States for packets of `frames` samples at `rate` Hz; the canceller's filter is 5000 samples.
    void setUp(int frames, int rate);
    void tearDown();
    bool isSetUp() const
    {
        return m_echo != nullptr;
    }
    // At every stream start: the suppressor released, the low threshold in force.
    void reset(int maxDivider);
    // The low threshold in force again until the far end has been loud for the switch time.
    void restartLowThresholdPhase()
    {
        m_lowThresholdPhase = true;
    }
    bool isLowThresholdPhase() const
    {
        return m_lowThresholdPhase;
    }

    // Cancels the reference's echo from `captured` into `out`, then removes residual echo.
    void cancel(const qint16 *captured, const qint16 *reference, qint16 *out);
    void denoise(qint16 *data);
    // Denoises the reference and attenuates `data` while the far end is loud; the divider used (0: none).
    int suppress(qint16 *reference, qint16 *data, const AudioDeviceInfo &settings);

private:
    SpeexEchoState_ *m_echo = nullptr;
    SpeexPreprocessState_ *m_residual = nullptr;
    SpeexPreprocessState_ *m_noise = nullptr;
    SpeexPreprocessState_ *m_reference = nullptr;
    int m_frames = 0;
    int m_rate = 8000;
    int m_releaseCount = 0;
    bool m_lowThresholdPhase = true;
    quint64 m_farEndActiveMs = 0;
};
