/*
 * Routes each concealment request for one audio flow to one of three engines, chosen by the atomic
 * m_type; until setCurrentPLC_Type is called the kind is PLC_NONE and getPLCSamples gives null. A
 * caller first asks getPLCHistorySamples how much history to collect, then passes it to
 * getPLCSamples. The engines live as long as this object, so switching the kind allocates nothing
 * and leaves an open G.711 gap as it was.
 */
#include "AudioPLC.h"

#include "G711_A1_AudioPLC.h"
#include "RepetitionAudioPLC.h"
#include "ZeroSubstitutionAudioPLC.h"

AudioPLC::AudioPLC(int frameSamples)
    : m_zero(new ZeroSubstitutionAudioPLC)
    , m_repetition(new RepetitionAudioPLC)
    , m_g711(new G711_A1_AudioPLC(frameSamples))
    , m_type(TAL::PLC_NONE)
    , m_window(0)
{
    m_g711->initialize();
}

// Defined where the engine headers are included: the class header only forward-declares the
// engines, and deleting through an incomplete type would not run their destructors.
AudioPLC::~AudioPLC()
{
    delete m_zero;
    delete m_repetition;
    delete m_g711;
}

TAL::PLCType AudioPLC::getCurrentPLCType() const
{
    // Relaxed order is enough: m_type and m_window are plain numbers and publish no other data.
    return TAL::PLCType(m_type.load(std::memory_order_relaxed));
}

void AudioPLC::setCurrentPLC_Type(TAL::PLCType type)
{
    m_type.store(type, std::memory_order_relaxed);
}

unsigned AudioPLC::getPLC_Window_Samples() const
{
    return m_window.load(std::memory_order_relaxed);
}

void AudioPLC::setPLC_Window_Samples(unsigned samples)
{
    m_window.store(samples, std::memory_order_relaxed);
}

// The kind can change between this call and getPLCSamples; the G.711 engine checks the count it is
// given and returns null when it is too small.
long AudioPLC::getPLCHistorySamples() const
{
    switch (getCurrentPLCType()) {
    case TAL::PLC_REPETITION:
        return long(getPLC_Window_Samples());
    case TAL::PLC_G711_APPENDIX_I:
        return m_g711->getPLCHistorySamples();
    default:
        return 0;
    }
}

char *AudioPLC::getPLCSamples(unsigned long long samples,
                              unsigned bytesPerSample,
                              char *history,
                              unsigned long historySamples,
                              char *nextFrame,
                              unsigned long nextFrameBytes)
{
    // A window of 0 is raised to 1 and stored, so getPLC_Window_Samples reports 1 from then on,
    // whichever kind is in force.
    if (getPLC_Window_Samples() == 0)
        setPLC_Window_Samples(1);
    switch (getCurrentPLCType()) {
    case TAL::PLC_ZERO_SUBSTITUTION:
        return getPLCSamples_ZeroSubstitution(samples, bytesPerSample);
    case TAL::PLC_REPETITION:
        return getPLCSamples_Repetition(samples, bytesPerSample, history, historySamples, getPLC_Window_Samples());
    case TAL::PLC_G711_APPENDIX_I:
        return getPLCSamples_G711_Appendix_1(samples,
                                             bytesPerSample,
                                             history,
                                             historySamples,
                                             nextFrame,
                                             nextFrameBytes);
    default:
        return nullptr;
    }
}

char *AudioPLC::getPLCSamples_ZeroSubstitution(unsigned long long samples, unsigned bytesPerSample)
{
    return m_zero->getPLCSamples(samples, bytesPerSample);
}

char *AudioPLC::getPLCSamples_Repetition(unsigned long long samples,
                                         unsigned bytesPerSample,
                                         char *history,
                                         unsigned long historySamples,
                                         unsigned window)
{
    return m_repetition->getPLCSamples(samples, bytesPerSample, history, historySamples, nullptr, 0, window);
}

char *AudioPLC::getPLCSamples_G711_Appendix_1(unsigned long long samples,
                                              unsigned bytesPerSample,
                                              char *history,
                                              unsigned long historySamples,
                                              char *nextFrame,
                                              unsigned long nextFrameBytes)
{
    return m_g711->getPLCSamples(samples, bytesPerSample, history, historySamples, nextFrame, nextFrameBytes);
}
