// Converts one buffer of interleaved linear PCM to another rate, width and
// channel count. Down-sampling is a box filter with fractional edge weights;
// up-sampling holds the preceding sample, or interpolates when mixing down.
#pragma once

#include "Audio.h"

#include <vector>

class AudioConverter
{
public:
    AudioConverter();
    ~AudioConverter();

    // Converts all of src into a new buffer described by dst, whose rate,
    // width and channels are set on entry; dst->data is allocated with new[]
    // and owned by the caller. Frames the source cannot fill stay zero.
    // False, with nothing allocated, for a zero rate, width or channel count.
    bool Convert(const Audio *src, Audio *dst);
    // The same into the caller's buffer dst->data of `capacity` bytes, for real-time callers that
    // must not allocate; false, with nothing written, when the result would not fit.
    bool ConvertInto(const Audio *src, Audio *dst, quint32 capacity);
    // Bytes the result of converting src to dst's format takes (0 for an unusable format).
    static quint32 requiredBytes(const Audio *src, const Audio *dst);

private:
    bool prepare(const Audio *src, Audio *dst, quint32 &bufferSize);
    void run(const Audio *src, Audio *dst, quint32 bufferSize);
    bool readFrames(int count);
    double mapped(const int *frame, int channel) const;
    void writeFrame(quint32 index, const double *values);
    void sameRate(quint32 frames);
    void downSample(quint32 frames);
    void upSample(quint32 frames, quint32 sourceFrames);

    const Audio *source;
    Audio *destination;
    float ratio;
    int position;
    float carry;
    int sourceBytes;
    int destinationBytes;
    float gain;
    // Frames read by the last readFrames, and per-channel sums.
    std::vector<int> frames;
    std::vector<double> values;
};
