/*
 * Processes 16-bit mono capture packets with SpeexDSP and adds a suppressor driven by the far
 * end's level. setUp() fixes the packet length and rate that the later calls rely on, and reset()
 * puts the suppressor into its resting state. cancel() and denoise() work through the Speex
 * states, while suppress() carries its release counter, threshold phase and loud time from packet
 * to packet.
 */
#include "CaptureEchoChain.h"

#include "AudioDeviceInfo.h"
#include "VirtualAudioDevice.h"

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>

CaptureEchoChain::~CaptureEchoChain()
{
    tearDown();
}

void CaptureEchoChain::setUp(int frames, int rate)
{
    // Frees the states of an earlier set-up, which would otherwise leak when the format changes.
    tearDown();
    m_frames = frames;
    // A rate of zero or less becomes 8000, which also keeps the division by m_rate in suppress()
    // from dividing by zero.
    m_rate = rate > 0 ? rate : 8000;
    m_echo = speex_echo_state_init(frames, 5000);
    speex_echo_ctl(m_echo, SPEEX_ECHO_SET_SAMPLING_RATE, &m_rate);
    m_residual = speex_preprocess_state_init(frames, m_rate);
    // The residual stage reads its echo estimate from m_echo, so it depends on that state staying
    // alive.
    speex_preprocess_ctl(m_residual, SPEEX_PREPROCESS_SET_ECHO_STATE, m_echo);
    int on = 1;
    m_noise = speex_preprocess_state_init(frames, m_rate);
    speex_preprocess_ctl(m_noise, SPEEX_PREPROCESS_SET_DENOISE, &on);
    m_reference = speex_preprocess_state_init(frames, m_rate);
    speex_preprocess_ctl(m_reference, SPEEX_PREPROCESS_SET_DENOISE, &on);
    speex_preprocess_ctl(m_reference, SPEEX_PREPROCESS_SET_VAD, &on);
}

void CaptureEchoChain::tearDown()
{
    // The preprocessors go first, because m_residual refers to the echo state. Nulling the
    // pointers afterwards makes a second call harmless.
    if (m_residual)
        speex_preprocess_state_destroy(m_residual);
    if (m_noise)
        speex_preprocess_state_destroy(m_noise);
    if (m_reference)
        speex_preprocess_state_destroy(m_reference);
    if (m_echo)
        speex_echo_state_destroy(m_echo);
    m_residual = m_noise = m_reference = nullptr;
    m_echo = nullptr;
}

void CaptureEchoChain::reset(int maxDivider)
{
    // A full counter means released: suppress() returns 0 until the far end gets loud.
    m_releaseCount = maxDivider;
    m_lowThresholdPhase = true;
    m_farEndActiveMs = 0;
}

void CaptureEchoChain::cancel(const qint16 *captured, const qint16 *reference, qint16 *out)
{
    // Without a set-up the output buffer is left as it was, so the caller cannot count on it being
    // filled.
    if (!m_echo)
        return;
    speex_echo_cancellation(m_echo, captured, reference, out);
    speex_preprocess_run(m_residual, out);
}

void CaptureEchoChain::denoise(qint16 *data)
{
    if (m_noise)
        speex_preprocess_run(m_noise, data);
}

// Changes both buffers in place: the reference is denoised before its level is measured, and the
// captured data is divided when the suppressor is active.
int CaptureEchoChain::suppress(qint16 *reference, qint16 *data, const AudioDeviceInfo &settings)
{
    if (m_reference)
        speex_preprocess_run(m_reference, reference);
    double levels[VirtualAudioDevice::channelCount];
    int current[VirtualAudioDevice::channelCount];
    int maximum[VirtualAudioDevice::channelCount];
    VirtualAudioDevice::ReportAudioPeakLevels(2,
                                              1,
                                              reinterpret_cast<const char *>(reference),
                                              m_frames,
                                              levels,
                                              current,
                                              maximum);
    const double peak = levels[0];
    // The comparison is strict: with 5000 ms and 20 ms packets, 250 loud packets are not enough,
    // and the high threshold applies from the call after the 251st.
    if (m_lowThresholdPhase && m_farEndActiveMs > quint64(qMax(settings.suppressionTholdSwitchMsecs, 0)))
        m_lowThresholdPhase = false;
    // The cast drops the fraction, so a setting of 1.5 acts as 1.
    const int threshold =
        int(m_lowThresholdPhase ? settings.suppressionAudioTholdLow : settings.suppressionAudioTholdHigh);
    if (peak > threshold) {
        // Counts only loud packets; 160 frames at 8000 Hz add 20 ms.
        m_farEndActiveMs += quint64(m_frames) * 1000u / quint64(m_rate);
        m_releaseCount = 0;
    } else if (m_releaseCount < settings.suppressionMaxDivider) {
        ++m_releaseCount;
    } else {
        return 0;
    }
    // With a maximum of 30, a loud packet is divided by 30 and the quiet ones after it by 29, 28
    // and so on. The 28th is divided by 2 and the 29th passes unchanged, so the level returns
    // gradually.
    const int divider = settings.suppressionMaxDivider - m_releaseCount;
    // A divider of 1 would change nothing and 0 would fault, so both end here and are reported as
    // no suppression.
    if (divider < 2)
        return 0;
    for (int i = 0; i < m_frames; ++i)
        data[i] = qint16(data[i] / divider);
    return divider;
}
