// Waveform substitution after ITU-T G.711 Appendix I: repeats the last pitch
// period with overlap-add, attenuates 20 % per frame, falls silent from the
// seventh concealed frame and blends back into the first received frame.
// Keeps no copy of the received signal: the caller passes the history.
#pragma once

class G711_A1_AudioPLC
{
public:
    static constexpr int pitchMin = 40;
    static constexpr int pitchMax = 120;
    static constexpr int pitchDiff = pitchMax - pitchMin;
    static constexpr int overlapMax = pitchMax >> 2;
    static constexpr int historyLength = pitchMax * 3 + overlapMax;
    static constexpr int decimation = 2;
    static constexpr int correlationLength = 160;
    static constexpr int correlationBufferLength = correlationLength + pitchMax;
    static constexpr float correlationMinPower = 250.0f;
    static constexpr int endOverlapIncrement = 32;
    static constexpr float attenuationPerFrame = 0.2f;
    static constexpr int historyFrames = 5;

    // frameSamples: 80, 160 or 240 (10, 20, 30 ms at 8000 Hz); any size
    // whose five frames cover the 390-sample pitch buffer works.
    explicit G711_A1_AudioPLC(int frameSamples);

    void initialize();
    long getPLCHistorySamples() const
    {
        return long(historyFrames) * m_frameSize;
    }
    // 16-bit mono only (bytesPerSample 2). history holds historySamples
    // samples with room for samples more after them; each concealed frame is
    // appended there. nextFrame, when given, is blended in place over at most
    // its first nextFrameBytes.
    char *getPLCSamples(unsigned long long samples,
                        unsigned bytesPerSample,
                        char *history,
                        unsigned long historySamples,
                        char *nextFrame,
                        unsigned long nextFrameBytes,
                        unsigned window = 0);

    // One concealed frame of F samples, from the five history frames in history.
    void dofe(const short *history, short *out);
    // Merges the first received frame after a gap (at most maxSamples of it).
    void addtohistory(short *frame, int maxSamples);

    unsigned erasedFrames() const
    {
        return m_erasecnt;
    }
    unsigned pitch() const
    {
        return m_pitch;
    }

private:
    static void convertsf(const short *in, float *out, int size);
    static void convertfs(const float *in, short *out, int size);
    static void copyf(const float *in, float *out, int size);
    static void copys(const short *in, short *out, int size);
    static void zeros(short *out, int size);
    void getfespeech(short *out, int size);
    int findpitch();
    static void overlapadd(const float *l, const float *r, float *o, int size);
    static void overlapadd(const short *l, const short *r, short *o, int size);
    void overlapaddatend(short *s, const short *f, int size);
    void scalespeech(short *out);

    unsigned m_frameSize;
    float m_attenuationIncrement;
    unsigned m_erasecnt = 0;
    unsigned m_poverlap = 0;
    unsigned m_poffset = 0;
    unsigned m_pitch = 0;
    unsigned m_pitchblen = 0;
    float m_pitchbuf[historyLength] = {};
    float *m_pitchbufend;
    float *m_pitchbufstart;
    float m_lastq[overlapMax] = {};
};
