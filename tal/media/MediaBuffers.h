// A device's working buffers: the fixed ones allocated at codec binding, the
// pointers of the current tick (which may alias others), deferred-deletion slots
// and an output device's per-input and mixing buffers. Frees each buffer once.
#pragma once

#include <QtCore/QtGlobal>

struct MediaBuffers {
    static constexpr int tmpBufCount = 25;

    MediaBuffers() = default;
    ~MediaBuffers();
    MediaBuffers(const MediaBuffers &) = delete;
    MediaBuffers &operator=(const MediaBuffers &) = delete;

    void delayFixedBuffersDeletion();
    void delayedDeleteBuffers();
    void deleteFixedBuffers();
    void deleteBuffers();
    void deleteAllBuffers();
    void dumpBufferStatus()
    {
    }

    qint32 *piMixingAudioBuf = nullptr;
    char *m_mwAdaptedMediaBuffer = nullptr;
    char *m_mixedMediaBuffer = nullptr;
    char *m_codecAdaptedMediaBuffer = nullptr;
    char *m_encodedMediaBuffer = nullptr;
    char *m_fixedMwAdaptedMediaBuffer = nullptr;
    char *m_fixedCodecAdaptedMediaBuffer = nullptr;
    char *m_fixedEncodedMediaBuffer = nullptr;
    char *m_fixedEchoCancelMediaBuffer = nullptr;
    char *m_delayedMwAdaptedMediaBuffer = nullptr;
    char *m_delayedCodecAdaptedMediaBuffer = nullptr;
    char *m_delayedEncodedMediaBuffer = nullptr;
    char *m_delayedEchoCancelMediaBuffer = nullptr;
    char *m_delayedSpareBuffer = nullptr;
    char *pcTmpBuf[tmpBufCount] = {};
    char *m_delayedTmpBuf[tmpBufCount] = {};
    quint32 m_encodedMediaBufferSize = 0;
    quint32 m_passThroughSamples = 0;
    quint32 m_codecAdaptedMediaBufferSize = 0;
    quint32 m_codecAdaptedSamples = 0;
    quint32 m_mwAdaptedMediaBufferSize = 0;
    quint32 m_mixingSamples = 0;
    quint32 m_mixedMediaBufferSize = 0;
    quint32 m_tmpBufSize = 0;
    quint32 m_AudioUnencodedBufferSizeInSamples = 0;
};
