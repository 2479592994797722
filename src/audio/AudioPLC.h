// Packet-loss concealment of one received audio flow: owns one engine of
// each kind and dispatches to the kind in force.
#pragma once

#include "TalEnums.h"

#include <atomic>

class G711_A1_AudioPLC;
class RepetitionAudioPLC;
class ZeroSubstitutionAudioPLC;

class AudioPLC
{
public:
    explicit AudioPLC(int frameSamples);
    ~AudioPLC();
    AudioPLC(const AudioPLC &) = delete;
    AudioPLC &operator=(const AudioPLC &) = delete;

    // Kind and window may be set from the API's thread while the ring's
    // thread conceals; each takes effect at the next call.
    TAL::PLCType getCurrentPLCType() const;
    void setCurrentPLC_Type(TAL::PLCType type);
    unsigned getPLC_Window_Samples() const;
    void setPLC_Window_Samples(unsigned samples);

    // History samples the caller must pass for the current kind.
    long getPLCHistorySamples() const;
    // samples x bytesPerSample bytes of concealment in a new[] buffer owned by
    // the caller, or null when the current kind produces nothing. history:
    // the newest historySamples samples, oldest first (kind 3: with room for
    // samples more). nextFrame: the first received frame after the gap, or null.
    char *getPLCSamples(unsigned long long samples,
                        unsigned bytesPerSample,
                        char *history,
                        unsigned long historySamples,
                        char *nextFrame,
                        unsigned long nextFrameBytes);

    char *getPLCSamples_ZeroSubstitution(unsigned long long samples, unsigned bytesPerSample);
    char *getPLCSamples_Repetition(unsigned long long samples,
                                   unsigned bytesPerSample,
                                   char *history,
                                   unsigned long historySamples,
                                   unsigned window);
    char *getPLCSamples_G711_Appendix_1(unsigned long long samples,
                                        unsigned bytesPerSample,
                                        char *history,
                                        unsigned long historySamples,
                                        char *nextFrame,
                                        unsigned long nextFrameBytes);

private:
    ZeroSubstitutionAudioPLC *m_zero;
    RepetitionAudioPLC *m_repetition;
    G711_A1_AudioPLC *m_g711;
    std::atomic<qint32> m_type;
    std::atomic<unsigned> m_window;
};
