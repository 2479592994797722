/*
 * Parses a WAV header from one 80-byte block and produces PCM headers for new files. The
 * constructor does all the reading: it fills m_header, lets checkHeader walk the chunks and set
 * m_dataChunkPos, then stores the fields that the getters hand back. Writing is static and needs
 * no parser object: a type key selects a header built at compile time, which goes out with zero
 * sizes, and updatePcmWavHeaderSizeInfo fills these in once the final length is known.
 */
#include "TalWaveFileParser.h"

#include "TalWaveTexts.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>

#include <array>
#include <cstring>

namespace
{

using WaveHeader = std::array<unsigned char, TalWaveFileParser::canonicalHeaderSize>;

// Stores the low bytes of value, least significant first, as RIFF requires: 44100 in 4 bytes
// becomes 44 AC 00 00 in hex.
constexpr void put(WaveHeader &h, int at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        h[size_t(at + i)] = static_cast<unsigned char>(value >> (8 * i));
}

// Copies exactly four characters, without the terminator.
constexpr void putTag(WaveHeader &h, int at, const char *tag)
{
    for (int i = 0; i < 4; ++i)
        h[size_t(at + i)] = static_cast<unsigned char>(tag[i]);
}

constexpr WaveHeader makeHeader(quint32 rate, quint32 bits, quint32 channels)
{
    // Zeroing everything leaves the size fields at offsets 4 and 40 at 0 until the fix-up.
    WaveHeader h{};
    putTag(h, 0, "RIFF");
    putTag(h, 8, "WAVE");
    putTag(h, 12, "fmt ");
    // The fmt chunk body is 16 bytes long, and format tag 1 below marks linear PCM.
    put(h, 16, 16, 4);
    put(h, 20, 1, 2);
    put(h, 22, channels, 2);
    put(h, 24, rate, 4);
    // Bytes per second: 8000 Hz, mono, 16 bits give 16000, with a block align of 2.
    put(h, 28, rate * channels * bits / 8, 4);
    put(h, 32, channels * bits / 8, 2);
    put(h, 34, bits, 2);
    putTag(h, 36, "data");
    return h;
}

// Must pack the same way as getPcmType, or lookups miss. 8 kHz, 16 bits, mono gives 0x081001.
constexpr pcm_wav_type typeOf(quint32 kHz, quint32 bits, quint32 channels)
{
    return (kHz << 16) | (bits << 8) | channels;
}

// Defines one named constant per format, such as wave_header_8k_16b_mono.
#define TAL_WAVE_HEADER(k, hz, bits, name, ch)                                                                         \
    constexpr WaveHeader wave_header_##k##k_##bits##b_##name = makeHeader(hz, bits, ch);
#define TAL_WAVE_HEADERS(k, hz)                                                                                        \
    TAL_WAVE_HEADER(k, hz, 8, mono, 1)                                                                                 \
    TAL_WAVE_HEADER(k, hz, 8, stereo, 2)                                                                               \
    TAL_WAVE_HEADER(k, hz, 16, mono, 1)                                                                                \
    TAL_WAVE_HEADER(k, hz, 16, stereo, 2)                                                                              \
    TAL_WAVE_HEADER(k, hz, 24, mono, 1)                                                                                \
    TAL_WAVE_HEADER(k, hz, 24, stereo, 2)
// The one list of rates, expanded once to define the headers and once to fill the map, so the two
// cannot drift apart. The first number is the key's kHz, cut to a whole number as in getPcmType;
// the second is the exact rate in the header.
#define TAL_WAVE_RATES(X)                                                                                              \
    X(8, 8000)                                                                                                         \
    X(11, 11025)                                                                                                       \
    X(16, 16000)                                                                                                       \
    X(22, 22050)                                                                                                       \
    X(32, 32000)                                                                                                       \
    X(44, 44100)                                                                                                       \
    X(48, 48000)                                                                                                       \
    X(88, 88200)                                                                                                       \
    X(96, 96000)

TAL_WAVE_RATES(TAL_WAVE_HEADERS)

#define TAL_WAVE_ENTRY(k, hz, bits, name, ch)                                                                          \
    map->insert(typeOf(k, bits, ch), wave_header_##k##k_##bits##b_##name.data());
#define TAL_WAVE_ENTRIES(k, hz)                                                                                        \
    TAL_WAVE_ENTRY(k, hz, 8, mono, 1)                                                                                  \
    TAL_WAVE_ENTRY(k, hz, 8, stereo, 2)                                                                                \
    TAL_WAVE_ENTRY(k, hz, 16, mono, 1)                                                                                 \
    TAL_WAVE_ENTRY(k, hz, 16, stereo, 2)                                                                               \
    TAL_WAVE_ENTRY(k, hz, 24, mono, 1)                                                                                 \
    TAL_WAVE_ENTRY(k, hz, 24, stereo, 2)

quint16 read16(const unsigned char *at)
{
    // Works at any address, aligned or not, and on any host byte order.
    return qFromLittleEndian<quint16>(at);
}

qint32 read32(const unsigned char *at)
{
    return qFromLittleEndian<qint32>(at);
}

// Tag 1 has no case because checkHeader asks only about tags other than PCM.
const char *compressionText(quint16 tag)
{
    switch (tag) {
    case 2:
        return TalWaveTexts::compressionMsAdpcm;
    case 6:
        return TalWaveTexts::compressionAlaw;
    case 7:
        return TalWaveTexts::compressionUlaw;
    case 17:
        return TalWaveTexts::compressionImaAdpcm;
    case 20:
        return TalWaveTexts::compressionG723;
    case 49:
        return TalWaveTexts::compressionGsm;
    case 64:
        return TalWaveTexts::compressionG721;
    case 80:
        return TalWaveTexts::compressionMpeg;
    default:
        return TalWaveTexts::compressionUnknown;
    }
}

bool supportedWidth(quint16 bits)
{
    return bits == 8 || bits == 16 || bits == 24;
}

} // namespace

TalWaveFileParser::TalWaveFileParser(const QString &path, Logger *logger)
    : m_path(path)
    , m_logger(logger)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        log(TRWL::PRIO_ERROR, TalWaveTexts::cannotOpen);
        m_parseResult = resultNotWav;
        return;
    }
    // One read covers all the parsing, so a data chunk header that ends past 80 bytes is not
    // found. A failed read counts as 0 bytes.
    const qint64 read = file.read(reinterpret_cast<char *>(m_header), headerBlockSize);
    const int bytesRead = read > 0 ? int(read) : 0;
    m_parseResult = checkHeader(bytesRead);
    // The header needs at least one byte after it. This also guarantees that the size field at 40
    // to 43 was read when data sits at 36, as tagAt proves only the identifier.
    if (bytesRead < canonicalHeaderSize + 1 || m_parseResult != resultOk) {
        log(TRWL::PRIO_ERROR, TalWaveTexts::headerError);
        // checkHeader may already have set m_valid, so a file that is too short has to lose it
        // here.
        if (bytesRead < canonicalHeaderSize + 1)
            m_valid = false;
    } else {
        // The RIFF size leaves out its own identifier and size field, hence the 8.
        m_fileSize = qint64(read32(m_header + 4)) + 8;
        m_numChannels = read16(m_header + 22);
        m_sampleRate = read32(m_header + 24);
        m_byteRate = read32(m_header + 28);
        m_blockAlign = read16(m_header + 32);
        m_bitsPerSample = read16(m_header + 34);
        // The size follows the four identifier bytes, wherever the data chunk was found.
        m_dataSize = read32(m_header + m_dataChunkPos + 4);
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::fileSize, static_cast<unsigned long>(m_fileSize)));
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::numChannels, int(m_numChannels)));
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::sampleRate, static_cast<unsigned long>(m_sampleRate)));
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::byteRate, static_cast<unsigned long>(m_byteRate)));
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::blockAlign, int(m_blockAlign)));
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::bitsPerSample, int(m_bitsPerSample)));
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::dataSize, static_cast<unsigned long>(m_dataSize)));
        // A width the devices cannot play must not reach them.
        if (!supportedWidth(m_bitsPerSample)) {
            m_parseResult = resultNotSupported;
            m_valid = false;
        }
    }
}

// Walks the chunks in file order and stops at the first mismatch. It sets m_dataChunkPos,
// m_formatTag and m_valid as it goes; the other fields are read by the constructor after resultOk.
int TalWaveFileParser::checkHeader(int bytesRead)
{
    // Only what was read counts: a chunk that lies beyond it is missing.
    const auto tagAt = [this, bytesRead](int at, const char *tag) {
        // The bound matters because later positions come from sizes in the file and could point
        // past m_header.
        return at >= 0 && at + 4 <= bytesRead && std::memcmp(m_header + at, tag, 4) == 0;
    };
    if (!tagAt(0, "RIFF")) {
        log(TRWL::PRIO_DETAIL, TalWaveTexts::riffMissing);
        return resultNotWav;
    }
    log(TRWL::PRIO_DETAIL, TalWaveTexts::riffFound);
    if (!tagAt(8, "WAVE")) {
        log(TRWL::PRIO_DETAIL, TalWaveTexts::waveMissing);
        return resultNotWav;
    }
    log(TRWL::PRIO_DETAIL, TalWaveTexts::waveFound);
    if (!tagAt(12, "fmt ")) {
        log(TRWL::PRIO_DETAIL, TalWaveTexts::fmtMissing);
        return resultNotWav;
    }
    log(TRWL::PRIO_DETAIL, TalWaveTexts::fmtFound);

    const int fmtSize = read16(m_header + 16);
    // Only a warning: a longer fmt chunk is still accepted if a fact chunk follows it.
    if (fmtSize != 16)
        log(TRWL::PRIO_WARNING, TalWaveTexts::notStandardPcm);

    // The data chunk's identifier and size must both lie in what was read.
    if (tagAt(36, "data")) {
        log(TRWL::PRIO_DETAIL, TalWaveTexts::dataFound);
        m_dataChunkPos = 36;
    } else if (tagAt(fmtSize + 20, "fact") && fmtSize + 28 <= bytesRead) {
        log(TRWL::PRIO_DETAIL, TalWaveTexts::factFound);
        // The fmt body starts at 20, so fact sits at fmtSize + 20, its size at + 24 and its body
        // at + 28. With sizes 18 and 4, fact is at 38 and data at 50.
        const int factSize = read16(m_header + fmtSize + 24);
        const int dataPos = fmtSize + factSize + 28;
        if (!tagAt(dataPos, "data") || dataPos + 8 > bytesRead) {
            log(TRWL::PRIO_ERROR, TalWaveTexts::dataMissing);
            return resultNotWav;
        }
        // Fits 16 bits: dataPos + 8 is at most the 80 bytes read.
        m_dataChunkPos = quint16(dataPos);
        log(TRWL::PRIO_DETAIL, QString::asprintf(TalWaveTexts::dataFoundAt, dataPos));
    } else {
        log(TRWL::PRIO_ERROR, TalWaveTexts::headerNotCorrect);
        return resultNotWav;
    }

    // Checked last, so a compressed file with a sound layout reports resultNotSupported rather
    // than resultNotWav.
    m_formatTag = read16(m_header + 20);
    if (m_formatTag != 1) {
        log(TRWL::PRIO_DETAIL, compressionText(m_formatTag));
        return resultNotSupported;
    }
    log(TRWL::PRIO_DETAIL, TalWaveTexts::compressionPcm);
    // Provisional, since the constructor still checks the length and the sample width.
    m_valid = true;
    return resultOk;
}

void TalWaveFileParser::log(int priority, const char *text)
{
    if (m_logger)
        m_logger->log(priority, QString::fromLatin1(text));
}

void TalWaveFileParser::log(int priority, const QString &text)
{
    if (m_logger)
        m_logger->log(priority, text);
}

bool TalWaveFileParser::isValidWavFile() const
{
    return m_valid;
}

int TalWaveFileParser::getParseResult() const
{
    return m_parseResult;
}

int TalWaveFileParser::getDataOffset() const
{
    // Skips the identifier and the size: data at 50 puts the first sample at 58. Before any data
    // chunk is found the default position gives 44.
    return m_dataChunkPos + 8;
}

unsigned long TalWaveFileParser::getSampleRate() const
{
    return static_cast<unsigned long>(m_sampleRate);
}

unsigned long TalWaveFileParser::getDataSize() const
{
    // The size the header states, not one measured from the file.
    return static_cast<unsigned long>(m_dataSize);
}

int TalWaveFileParser::getNumChannels() const
{
    return m_numChannels;
}

int TalWaveFileParser::getBitsPerSample() const
{
    return m_bitsPerSample;
}

int TalWaveFileParser::getBlockAlign() const
{
    return m_blockAlign;
}

pcm_wav_type TalWaveFileParser::getPcmType(char bitsPerSample, unsigned sampleRate, char channels)
{
    // Whole kHz, as in the table: 44100 gives 44 and 11025 gives 11. The signed 8 bits hold up to
    // 127.
    const auto kHz = static_cast<qint8>(sampleRate / 1000);
    // The uchar casts keep a negative char from spreading sign bits over the higher fields.
    return (pcm_wav_type(qint32(kHz)) << 16) | (pcm_wav_type(uchar(bitsPerSample)) << 8) | uchar(channels);
}

void TalWaveFileParser::mapPCMWavFormatsInit(QMap<pcm_wav_type, const unsigned char *> *map)
{
    if (!map)
        return;
    // Adds 54 entries, nine rates by six layouts. The pointers refer to static arrays, so they
    // outlive the map and must not be freed.
    TAL_WAVE_RATES(TAL_WAVE_ENTRIES)
}

void TalWaveFileParser::writePcmWavHeader(pcm_wav_type type, QFile *file)
{
    QMap<pcm_wav_type, const unsigned char *> headers;
    mapPCMWavFormatsInit(&headers);
    const unsigned char *header = headers.value(type, nullptr);
    // An unknown type or a null file writes nothing and reports nothing.
    if (header && file)
        file->write(reinterpret_cast<const char *>(header), canonicalHeaderSize);
}

void TalWaveFileParser::updatePcmWavHeaderSizeInfo(QFile *file, unsigned riffSize)
{
    if (!file)
        return;
    // WAV sizes are little-endian whatever the host.
    char bytes[4];
    // With 16000 sample bytes the file has 16044, so riffSize is 16036 and the data size below
    // 16000.
    qToLittleEndian<quint32>(riffSize, bytes);
    if (file->seek(4))
        file->write(bytes, 4);
    // riffSize must be at least 36, or the unsigned subtraction wraps. The position ends up after
    // the header, so a caller that goes on appending must seek to the end first.
    qToLittleEndian<quint32>(riffSize - 36, bytes);
    if (file->seek(40))
        file->write(bytes, 4);
}
