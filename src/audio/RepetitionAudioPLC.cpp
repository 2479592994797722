/*
 * Conceals lost audio by tiling the history window over a new[] buffer that passes to the caller.
 */
#include "RepetitionAudioPLC.h"

#include <algorithm>
#include <cstring>

char *RepetitionAudioPLC::getPLCSamples(unsigned long long samples,
                                        unsigned bytesPerSample,
                                        char *history,
                                        unsigned long historySamples,
                                        char *,
                                        unsigned long,
                                        unsigned window)
{
    // An empty window or too little history yields null, and m_window keeps its earlier value.
    if (historySamples < window || window == 0 || !history)
        return nullptr;
    const size_t total = size_t(samples * bytesPerSample);
    const size_t chunk = size_t(window) * bytesPerSample;
    char *out = new char[total]();
    // The last copy is cut to fit: 800 bytes with a 320-byte chunk take 320, 320 and 160.
    for (size_t at = 0; at < total && chunk > 0; at += chunk)
        std::memcpy(out + at, history, std::min(chunk, total - at));
    m_window = window;
    return out;
}
