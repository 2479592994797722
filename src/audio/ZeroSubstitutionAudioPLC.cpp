/*
 * Conceals lost audio with zero samples, ignoring history, next frame and window.
 */
#include "ZeroSubstitutionAudioPLC.h"

#include <cstddef>

char *ZeroSubstitutionAudioPLC::getPLCSamples(unsigned long long samples,
                                              unsigned bytesPerSample,
                                              char *,
                                              unsigned long,
                                              char *,
                                              unsigned long,
                                              unsigned)
{
    // The trailing parentheses zero the buffer; without them its bytes would be indeterminate.
    return new char[size_t(samples * bytesPerSample)]();
}
