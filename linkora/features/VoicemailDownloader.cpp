/*
 * Requests one voicemail message and stores its GSM audio as a 16-bit mono WAV file at 8 kHz. A
 * valid reply goes to saveVoicemailAudioFile, which decodes the audio in memory, derives a file
 * name and writes header and samples. The request uses messageId while the file name comes from
 * messageUuid, so both must be set, along with the token and output directory. Saving ends in
 * either sigFinished or sigError.
 */
#include "VoicemailDownloader.h"

#include "CtiGsm_Codec.h"
#include "ProtocolConstants.h"
#include "Tracewell.h"
#include "VoicemailDownloadResMsg.h"
#include "VoicemailRequests.h"
#include "WaveFileParser.h"

#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <cstring>

namespace
{

const char kSigHandle[] = "virtual void VoicemailDownloader::handleResponseMsg(const QString &)";
const char kSigSave[] = "void VoicemailDownloader::saveVoicemailAudioFile(const VoicemailAudioFile &)";
const char kSigDecode[] = "QByteArray VoicemailDownloader::decodeGsmAudioData(const QByteArray &)";
const char kUnableToOpen[] = "Unable to open file ";
const char kDecodeError[] = "Error decoding voicemail file:";
const char kWavSuffix[] = ".wav";

bool keptInName(QChar c)
{
    // Compares plain ASCII ranges because QChar::isLetter would also accept accented and non-Latin
    // letters.
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
}

} // namespace

VoicemailDownloader::VoicemailDownloader(const QString &apiVersion, Logger *logger, QObject *parent)
    : ZctisDownloader(apiVersion, logger, parent)
{
}

VoicemailDownloader::~VoicemailDownloader() = default;

QString VoicemailDownloader::getRequestMsg()
{
    VoicemailDownloadReqMsg request(messageId);
    request.token = authToken;
    return request.toXml(apiVersion());
}

void VoicemailDownloader::handleResponseMsg(const QString &message)
{
    if (!message.contains(ZXML::Voicemail::VoicemailMessageAudio()))
        return;
    const VoicemailDownloadResMsg reply = VoicemailDownloadResMsg::parseMessage(message);
    if (!reply.valid) {
        log(TRWL::PRIO_INFO) << kSigHandle << invalidMessage << TRWL::endl;
        emit sigError(QLatin1String(errorInvalidResponse));
        return;
    }
    saveVoicemailAudioFile(reply.audioFile);
}

QString VoicemailDownloader::fileNameFor(const QString &messageUuid)
{
    QString stem;
    for (const QChar c : messageUuid) {
        // For example, "a b/../c" becomes "a_b__c.wav": the blank and both slashes turn into "_"
        // and the dots vanish, so the name cannot leave the output directory. Different UUIDs can
        // share a name, as "a b" and "a/b" do.
        if (c.isSpace() || c == QLatin1Char('/'))
            stem += QLatin1Char('_');
        else if (keptInName(c))
            stem += c;
    }
    return stem.isEmpty() ? QString() : stem + QLatin1String(kWavSuffix);
}

void VoicemailDownloader::saveVoicemailAudioFile(const VoicemailAudioFile &file)
{
    const QByteArray pcm = decodeGsmAudioData(file.data);
    const QString name = fileNameFor(messageUuid);
    if (name.isEmpty()) {
        log(TRWL::PRIO_ERROR) << kSigSave << errorFileName << messageUuid << TRWL::endl;
        emit sigError(QLatin1String(errorFileName));
        return;
    }
    const QString path = QStringLiteral("%1/%2").arg(outputDirectory, name);
    setOutputFilePath(path);

    // Written beside the target and renamed over it only when whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        log(TRWL::PRIO_ERROR) << kSigSave << kUnableToOpen << out.fileName() << TRWL::endl;
        emit sigError(QString::fromLatin1(errorOpenFile).arg(out.fileName()));
        return;
    }
    // The total covers header and samples, and is written into the header only after the samples
    // are flushed. The && chain keeps this order and stops at the first failure, so commit is
    // reached only with a complete file.
    const unsigned int total = unsigned(pcm.size() + WaveFileParser::pcmHeaderSize);
    const bool written = WaveFileParser::writePcmWavHeader(WaveFileParser::pcm8kHz16BitMono, &out)
        && out.write(pcm) == pcm.size() && out.flush() && WaveFileParser::updatePcmWavHeaderSizeInfo(&out, total)
        && out.commit();
    if (!written) {
        const QString error = out.errorString();
        out.cancelWriting();
        log(TRWL::PRIO_ERROR) << kSigSave << QString::fromLatin1(errorWriteFile).arg(out.fileName()) << error
                              << TRWL::endl;
        emit sigError(QString::fromLatin1(errorWriteFile).arg(out.fileName()));
        return;
    }
    log(TRWL::PRIO_INFO) << kSigSave << fileWritten << path << TRWL::endl;
    emit sigFinished();
}

QByteArray VoicemailDownloader::decodeGsmAudioData(const QByteArray &data)
{
    CtiGsm_Codec codec;
    QByteArray pcm;
    if (data.size() <= gsmHeaderSize)
        return pcm;
    // Blocks of 65 bytes: a frame of 33 bytes, then one of 32. Only frames
    // that lie wholly within the data are decoded; a short tail is dropped.
    const int blocks = (data.size() - gsmHeaderSize) / 65 + 1;
    // The block count is rounded up, so this may reserve slightly too much: 190 bytes of data give
    // 130 / 65 + 1 = 3 blocks. The last factor is the two bytes of each sample.
    pcm.reserve(blocks * 2 * CtiGsm_Codec::samplesPerFrame * 2);
    short samples[CtiGsm_Codec::samplesPerFrame];
    int offset = gsmHeaderSize;
    int step = CtiGsm_Codec::bytesPerFrame;
    // With 158 bytes the offset runs 60, 93, 125, 158 and three frames are decoded; with 150 bytes
    // the third frame would end at 158, so the loop stops after two.
    while (offset + step <= data.size()) {
        // Zeroed for each frame, so the byte that a 32-byte frame leaves unfilled is 0 and not a
        // leftover.
        char frame[CtiGsm_Codec::bytesPerFrame] = {};
        std::memcpy(frame, data.constData() + offset, size_t(step));
        const int produced = codec.decode(samples, frame, step);
        if (produced > 0) {
            // WAV samples are little-endian; on a little-endian machine this changes nothing.
            for (short &sample : samples)
                sample = qToLittleEndian(sample);
            // The result of decode is used as a count of bytes, not samples.
            pcm.append(reinterpret_cast<const char *>(samples), produced);
        } else {
            log(TRWL::PRIO_WARNING) << kSigDecode << kDecodeError << produced << TRWL::endl;
        }
        // Advances after a failed frame too, so one bad frame loses only its own audio and the
        // 33/32 alternation stays in step.
        offset += step;
        step = step == CtiGsm_Codec::bytesPerFrame ? CtiGsm_Codec::bytesPerFrame - 1 : CtiGsm_Codec::bytesPerFrame;
    }
    return pcm;
}
