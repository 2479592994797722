// Reads and checks the header of a RIFF/WAVE file, and writes the canonical
// 44-byte linear-PCM header and its size fix-up.
#pragma once

#include <QtCore/QMap>
#include <QtCore/QString>

class Logger;
class QFile;

// (sample rate in kHz << 16) | (bits per sample << 8) | channels.
typedef quint32 pcm_wav_type;

class TalWaveFileParser
{
public:
    static constexpr int headerBlockSize = 80;
    static constexpr int canonicalHeaderSize = 44;
    static constexpr int resultOk = 0;
    static constexpr int resultNotWav = -60;
    static constexpr int resultNotSupported = -61;

    // Opens, reads, parses and closes the file; logger may be null.
    TalWaveFileParser(const QString &path, Logger *logger);

    bool isValidWavFile() const;
    int getParseResult() const;
    // Byte offset of the first sample (44 for the canonical header).
    int getDataOffset() const;
    unsigned long getSampleRate() const;
    unsigned long getDataSize() const;
    int getNumChannels() const;
    int getBitsPerSample() const;
    int getBlockAlign() const;

    static pcm_wav_type getPcmType(char bitsPerSample, unsigned sampleRate, char channels);
    static void mapPCMWavFormatsInit(QMap<pcm_wav_type, const unsigned char *> *map);
    // The type's 44-byte header with both sizes 0 at the current position;
    // nothing for a type without a header.
    static void writePcmWavHeader(pcm_wav_type type, QFile *file);
    // riffSize (file size - 8) at offset 4 and riffSize - 36 at offset 40.
    static void updatePcmWavHeaderSizeInfo(QFile *file, unsigned riffSize);

private:
    int checkHeader(int bytesRead);
    void log(int priority, const char *text);
    void log(int priority, const QString &text);

    QString m_path;
    Logger *m_logger;
    qint64 m_fileSize = 0;
    qint64 m_dataSize = 0;
    qint64 m_sampleRate = 0;
    qint64 m_byteRate = 0;
    quint16 m_numChannels = 0;
    quint16 m_blockAlign = 0;
    quint16 m_bitsPerSample = 0;
    quint16 m_dataChunkPos = 36;
    quint16 m_formatTag = 1;
    unsigned char m_header[headerBlockSize] = {};
    bool m_valid = false;
    qint32 m_parseResult = 0;
};
