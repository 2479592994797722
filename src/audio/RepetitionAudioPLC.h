// Fills a gap by repeating the newest window of received audio.
#pragma once

class RepetitionAudioPLC
{
public:
    // The window of the last call.
    long getPLCHistorySamples() const
    {
        return long(m_window);
    }
    // history holds exactly the newest window samples; null when it holds fewer.
    char *getPLCSamples(unsigned long long samples,
                        unsigned bytesPerSample,
                        char *history,
                        unsigned long historySamples,
                        char *nextFrame,
                        unsigned long nextFrameBytes,
                        unsigned window);

private:
    unsigned m_window = 0;
};
