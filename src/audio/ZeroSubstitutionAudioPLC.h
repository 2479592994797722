// Fills a gap with silence.
#pragma once

class ZeroSubstitutionAudioPLC
{
public:
    long getPLCHistorySamples() const
    {
        return 0;
    }
    // A new[] buffer of samples x bytesPerSample zero bytes, owned by the caller.
    char *getPLCSamples(unsigned long long samples,
                        unsigned bytesPerSample,
                        char *history = nullptr,
                        unsigned long historySamples = 0,
                        char *nextFrame = nullptr,
                        unsigned long nextFrameBytes = 0,
                        unsigned window = 0);
};
