/*
 * Releases a device's buffers when several pointers may refer to one allocation. Fixed buffers are
 * either freed at once or parked in delayed slots, where they stay valid until
 * delayedDeleteBuffers runs. Pointers are set to null as their memory is released, so the
 * destructor can follow an explicit deleteAllBuffers.
 */
#include "MediaBuffers.h"

namespace
{
void release(char *&buffer)
{
    delete[] buffer;
    buffer = nullptr;
}

// Moves a fixed buffer to its delayed slot, or frees it; a current pointer aliasing it is cleared.
void retire(char *&fixed, char *&current, char **delayedSlot)
{
    // Returning early also keeps a buffer already parked in the delayed slot from being replaced
    // by null.
    if (!fixed)
        return;
    if (current == fixed)
        current = nullptr;
    if (delayedSlot)
        *delayedSlot = fixed;
    else
        delete[] fixed;
    fixed = nullptr;
}
} // namespace

MediaBuffers::~MediaBuffers()
{
    deleteAllBuffers();
}

void MediaBuffers::delayFixedBuffersDeletion()
{
    retire(m_fixedMwAdaptedMediaBuffer, m_mwAdaptedMediaBuffer, &m_delayedMwAdaptedMediaBuffer);
    retire(m_fixedCodecAdaptedMediaBuffer, m_codecAdaptedMediaBuffer, &m_delayedCodecAdaptedMediaBuffer);
    retire(m_fixedEncodedMediaBuffer, m_encodedMediaBuffer, &m_delayedEncodedMediaBuffer);
    // The echo cancel buffer has no current pointer, so a null stand-alone variable fills the
    // parameter and never matches.
    char *noAlias = nullptr;
    retire(m_fixedEchoCancelMediaBuffer, noAlias, &m_delayedEchoCancelMediaBuffer);
}

void MediaBuffers::delayedDeleteBuffers()
{
    release(m_delayedMwAdaptedMediaBuffer);
    release(m_delayedCodecAdaptedMediaBuffer);
    release(m_delayedEncodedMediaBuffer);
    release(m_delayedEchoCancelMediaBuffer);
    release(m_delayedSpareBuffer);
    for (char *&buffer : m_delayedTmpBuf)
        release(buffer);
}

void MediaBuffers::deleteFixedBuffers()
{
    retire(m_fixedMwAdaptedMediaBuffer, m_mwAdaptedMediaBuffer, nullptr);
    retire(m_fixedCodecAdaptedMediaBuffer, m_codecAdaptedMediaBuffer, nullptr);
    retire(m_fixedEncodedMediaBuffer, m_encodedMediaBuffer, nullptr);
    char *noAlias = nullptr;
    retire(m_fixedEchoCancelMediaBuffer, noAlias, nullptr);
}

// Goes from the encoded end back to the internal one, comparing each pointer with later ones that
// are still set. If encoded, codec-adapted and internal all equal pcTmpBuf[0], none is deleted
// here and the array keeps its buffer.
void MediaBuffers::deleteBuffers()
{
    // Free only what no other member owns; every current pointer is cleared.
    if (m_encodedMediaBuffer != m_fixedEncodedMediaBuffer && m_encodedMediaBuffer != m_codecAdaptedMediaBuffer
        && m_encodedMediaBuffer != m_fixedCodecAdaptedMediaBuffer
        && m_encodedMediaBuffer != m_fixedMwAdaptedMediaBuffer)
        delete[] m_encodedMediaBuffer;
    m_encodedMediaBuffer = nullptr;
    if (m_codecAdaptedMediaBuffer != m_fixedCodecAdaptedMediaBuffer
        && m_codecAdaptedMediaBuffer != m_mwAdaptedMediaBuffer && m_codecAdaptedMediaBuffer != m_fixedEncodedMediaBuffer
        && m_codecAdaptedMediaBuffer != m_fixedMwAdaptedMediaBuffer)
        delete[] m_codecAdaptedMediaBuffer;
    m_codecAdaptedMediaBuffer = nullptr;
    if (m_mixedMediaBuffer != m_mwAdaptedMediaBuffer)
        delete[] m_mixedMediaBuffer;
    m_mixedMediaBuffer = nullptr;
    m_mixedMediaBufferSize = 0;
    if (m_mwAdaptedMediaBuffer != m_fixedMwAdaptedMediaBuffer && m_mwAdaptedMediaBuffer != pcTmpBuf[0])
        delete[] m_mwAdaptedMediaBuffer;
    m_mwAdaptedMediaBuffer = nullptr;
}

void MediaBuffers::deleteAllBuffers()
{
    delayedDeleteBuffers();
    // Must run before the fixed and temporary buffers are freed, because it recognises aliases by
    // comparing with those pointers.
    deleteBuffers();
    deleteFixedBuffers();
    for (char *&buffer : pcTmpBuf)
        release(buffer);
    m_tmpBufSize = 0;
    delete[] piMixingAudioBuf;
    piMixingAudioBuf = nullptr;
}
