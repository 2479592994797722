/*
 * Keeps one ordered catalogue of codec rows, and builds codec objects and SDP text. Row order is
 * the order of preference: setAudioCodecPriority changes it, enableAudioCodec switches rows on or
 * off, and getSDP lists the enabled rows in that order. getCodec goes by the negotiated name
 * instead and takes its description from the row functions, so a codec disabled in the catalogue
 * can still be built.
 */
#include "CodecFactory.h"

#include "AAL2_G726_32_Codec.h"
#include "CodecTexts.h"
#include "DummyAudioCodec.h"
#include "G726_32_Codec.h"
#include "Gsm_Codec.h"
#include "Ipp_G729A_Codec.h"
#include "OpusCodec.h"
#include "PCMA_Codec.h"
#include "PCMU_Codec.h"
#include "TALLogConfig.h"
#include "TalResultCodes.h"
#include "Tracewell.h"
#include "iLBC_Codec.h"

#include <QtCore/QDebug>

namespace
{
// The fixed 2 is the bytes per linear sample, not the coded width named in the description.
// Payload types 0, 3, 8 and 18 are static RFC 3551 numbers; 97 and 105 are dynamic, so peers know
// them only through their rtpmap lines.
MediaCodecInfo row(short pt, const char *name, unsigned rate, unsigned char channels, const char *description)
{
    MediaCodecInfo d(pt, QString::fromLatin1(name), rate, 2, channels, true);
    d.description = QString::fromLatin1(description);
    return d;
}

MediaCodecInfo pcmu()
{
    MediaCodecInfo d = row(0, "PCMU", 8000, 1, "G711u - 8Khz 8bit mono");
    d.anyPacketTime = true;
    return d;
}

MediaCodecInfo pcma()
{
    MediaCodecInfo d = row(8, "PCMA", 8000, 1, "G711a - 8Khz 8bit mono");
    d.anyPacketTime = true;
    return d;
}

MediaCodecInfo gsm()
{
    return row(3, "GSM", 8000, 1, "GSM - 8Khz 16bit mono");
}

MediaCodecInfo opus()
{
    // RFC 7587 has Opus announced as 48000 Hz with two channels whatever is really coded; getCodec
    // sets the working format to 8000 Hz mono.
    MediaCodecInfo d = row(105, "opus", 48000, 2, "Opus - 48Khz 8bit stereo");
    d.keyName = QStringLiteral("opus");
    d.addCodecFmtParam(QStringLiteral("cbr"), QStringLiteral("1"));
    return d;
}

// Entry 0 is 20 ms: packets of 20 or 30 ms multiples.
MediaCodecInfo ilbcRow()
{
    MediaCodecInfo d = row(97, "iLBC", 8000, 1, "iLBC - 15.2Kbps - 8KHz, 16bit mono");
    d.keyName = QStringLiteral("ILBC");
    d.setAllowedUsecsPerPkt(1, 30000);
    return d;
}

// The frame length follows the negotiated "mode" (RFC 3952: 30 when absent), else the packet time.
void chooseIlbcMode(CodecParams &p)
{
    // A mode other than 20 or 30 counts as absent. A packet time of 40 ms then gives mode 20,
    // while 60 divides by 30 and leaves the mode as it came, 0 by default, which is treated as 30
    // below.
    const QString mode = p.fmtpParams.value(QStringLiteral("mode"));
    if (mode == QLatin1String("20"))
        p.encoding.mode = 20;
    else if (mode == QLatin1String("30"))
        p.encoding.mode = 30;
    else if (p.packetTimeMs > 0 && p.packetTimeMs % 30 != 0 && p.packetTimeMs % 20 == 0)
        p.encoding.mode = 20;
    if (p.packetTimeMs == 0)
        p.packetTimeMs = p.encoding.mode == 20 ? 20 : 30;
}

// Annex B is not built: say so, so that peers send no SID frames.
MediaCodecInfo g729()
{
    MediaCodecInfo d = row(18, "G729", 8000, 1, "G729 - 15.2Kbps - 8KHz, 8bit mono");
    d.setAllowedUsecsPerPkt(1, 30000);
    d.addCodecFmtParam(QStringLiteral("annexb"), QStringLiteral("no"));
    return d;
}

// The two rows differ in how the code words are packed into bytes, so one cannot stand in for the
// other. Neither is in defaultCatalogue: they are not offered, yet getCodec builds them by name.
MediaCodecInfo g726(bool aal2)
{
    MediaCodecInfo d = aal2 ? row(96, "AAL2-G726-32", 8000, 1, "G726 (AAL2) - 8Khz 32bit mono")
                            : row(94, "G726-32", 8000, 1, "G726 (RFC3551) - 8Khz 32bit mono");
    d.anyPacketTime = true;
    return d;
}

// Used in the m= line, the rtpmap and the fmtp, which must name the same payload type; no
// catalogue row may take 101.
const QString telephoneEvent = QStringLiteral("101");
} // namespace

QList<MediaCodecInfo> CodecFactory::defaultCatalogue()
{
    return {pcmu(), pcma(), gsm(), opus(), ilbcRow(), g729()};
}

CodecFactory::CodecFactory(const TALLogConfig &config)
    : logConfig(config)
    , catalogue(defaultCatalogue())
{
    Tracewell *tw = Tracewell::instance(QLatin1String(TALLog::tracewellInstance), 2);
    logger =
        tw->createFileLogger(QLatin1String(CodecTexts::FactoryLoggerName), config.getMainLoggerFile(), WriterConfig());
    // The logger may be null, so each use here and below checks it first.
    if (logger) {
        logger->setModuleName(QLatin1String(CodecTexts::FactoryLoggerName));
        logger->log(TRWL::PRIO_INFO, QLatin1String(CodecTexts::FactoryStarted));
    }
}

CodecFactory::~CodecFactory()
{
    delete logger;
}

QList<MediaCodecInfo> CodecFactory::getAvailableAudioCodecs() const
{
    return catalogue;
}

QList<MediaCodecInfo> CodecFactory::getEnabledAudioCodecs() const
{
    QList<MediaCodecInfo> enabled;
    for (const MediaCodecInfo &c : catalogue) {
        if (c.enabled)
            enabled.append(c);
    }
    return enabled;
}

// Names compare without regard to case; ALL_CODECS matches each row, and SPEEX any key that begins
// with it. Returns 0 if at least one row matched, even if its state was already as asked.
int CodecFactory::enableAudioCodec(const QString &name, bool enable)
{
    const QString n = name.toUpper();
    bool matched = false;
    for (MediaCodecInfo &c : catalogue) {
        bool match;
        if (n == QLatin1String("ALL_CODECS"))
            match = true;
        else if (n == QLatin1String("SPEEX"))
            match = c.keyName.startsWith(QLatin1String("SPEEX")) || c.keyName.toUpper() == QLatin1String("SPEEX");
        else
            match = c.keyName.toUpper() == n;
        if (match) {
            c.enabled = enable;
            matched = true;
        }
    }
    return matched ? 0 : TalNoMatchingCodec;
}

// Moves the named codecs to the front in the given order and leaves the enabled flags alone. Only
// the first name has to exist; an unknown later one moves nothing. From the default order, {ILBC,
// OPUS} moves ILBC from index 4 to 0, then opus, by now also at 4, to 1, and the others keep their
// relative order.
int CodecFactory::setAudioCodecPriority(const QStringList &names)
{
    const int n = names.size();
    const int m = catalogue.size();
    if (n > m) {
        if (logger)
            logger->log(TRWL::PRIO_ERROR, QString::asprintf(CodecTexts::FactoryListTooLong, n, m));
        return TalNoCodecAtIndex;
    }
    // An empty list changes nothing; returning here also keeps upper.first() below from reading an
    // empty list.
    if (n == 0)
        return 0;

    QStringList upper;
    for (const QString &name : names)
        upper.append(name.toUpper());
    bool found = false;
    for (const MediaCodecInfo &c : catalogue)
        found = found || c.keyName.toUpper() == upper.first();
    if (!found) {
        if (logger)
            logger->log(TRWL::PRIO_ERROR,
                        QString::asprintf(CodecTexts::FactoryCodecNotFound, upper.first().toLocal8Bit().constData()));
        return TalNoCodecAtIndex;
    }

    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < catalogue.size(); ++j) {
            if (catalogue.at(j).keyName.toUpper() == upper.at(i))
                catalogue.move(j, std::min(i, int(catalogue.size()) - 1));
        }
    }
    return 0;
}

QString CodecFactory::getAudioCodecList() const
{
    QString xml = QStringLiteral("<CodecList>\n");
    for (const MediaCodecInfo &c : catalogue) {
        xml += QLatin1String("<Codec>\n\t<Name>") + c.keyName + QLatin1String("</Name>\n\t<SampleRate>")
            + QString::number(c.sampleRate) + QLatin1String("</SampleRate>\n\t<Status>")
            + (c.enabled ? QLatin1String("Enabled") : QLatin1String("Disabled"))
            + QLatin1String("</Status>\n\t<Description>") + c.description + QLatin1String("</Description>\n</Codec>\n");
    }
    xml += QLatin1String("</CodecList>");
    return xml;
}

QSharedPointer<MediaCodec> CodecFactory::getCodec(Logger *codecLogger, const CodecParams &params) const
{
    // A copy, since chooseIlbcMode may fill in the mode and packet time; the codec keeps the
    // result in params and the caller's object stays unchanged.
    CodecParams copy = params;
    const QString n = copy.name.toUpper();
    qDebug().noquote() << QLatin1String(CodecTexts::FactoryCodecRequested) + n;
    if (copy.notAudio != 0)
        return {};

    MediaCodec *codec = nullptr;
    if (n == QLatin1String("PCMU")) {
        codec = new PCMU_Codec(pcmu(), codecLogger);
    } else if (n == QLatin1String("PCMA")) {
        codec = new PCMA_Codec(pcma(), codecLogger);
    } else if (n == QLatin1String("GSM")) {
        codec = new Gsm_Codec(gsm(), codecLogger);
    } else if (n == QLatin1String("OPUS")) {
        MediaCodecInfo d = opus();
        d.sampleRate = 8000;
        d.bytesPerSample = 2;
        d.channels = 1;
        codec = new OpusCodec(d, codecLogger, 0);
    } else if (n == QLatin1String("ILBC")) {
        chooseIlbcMode(copy);
        codec = new iLBC_Codec(ilbcRow(), codecLogger);
    } else if (n == QLatin1String("G726-32")) {
        codec = new G726_32_Codec(g726(false), codecLogger);
    } else if (n == QLatin1String("AAL2-G726-32")) {
        codec = new AAL2_G726_32_Codec(g726(true), codecLogger);
    } else if (n == QLatin1String("G729") && copy.encoding.mode == 0) {
        // Reached only with mode 0; any other mode for G729 yields null. No shared pointer owns g
        // yet, so it is deleted by hand when unusable.
        auto *g = new Ipp_G729A_Codec(g729(), codecLogger);
        if (!g->isUsable()) {
            delete g;
            return {};
        }
        codec = g;
    }
    if (!codec)
        return {};
    codec->params = copy;
    return QSharedPointer<MediaCodec>(codec);
}

QSharedPointer<MediaCodec>
CodecFactory::getDummyAudioCodec(Logger *codecLogger, int clockRate, int bytesPerSample, int channels) const
{
    MediaCodecInfo d(MediaCodecInfo::DummyPayloadType,
                     QStringLiteral("DUMMY"),
                     unsigned(clockRate),
                     static_cast<unsigned char>(bytesPerSample),
                     static_cast<unsigned char>(channels),
                     true);
    d.anyPacketTime = true;
    return QSharedPointer<MediaCodec>(new DummyAudioCodec(d, codecLogger));
}

// The two unnamed counts, for video and data flows, add nothing to the result. The text is not
// valid SDP until the -oOo- marks are replaced by real values.
QString CodecFactory::getSDP(int audioFlows,
                             int,
                             int,
                             const QMap<QString, QMap<QString, QString>> &overrides,
                             quint64 version) const
{
    const QString v = QString::number(version);
    return QLatin1String("v=0\r\no=- 12345678 ") + v
        + QLatin1String(
               " IN IP4 -oOo-LOCALIP-oOo-\r\ns=TAL Session\r\ni=TAL RTP Stream\r\nc=IN IP4 -oOo-LOCALIP-oOo-\r\nt=0 "
               "0\r\n")
        + getSDPAudioChunk(audioFlows, 0, overrides);
}

QString
CodecFactory::getSDPAudioChunk(int flows, int firstIndex, const QMap<QString, QMap<QString, QString>> &overrides) const
{
    const QList<MediaCodecInfo> enabled = getEnabledAudioCodecs();
    QString sdp;
    // Each flow gets its own port mark by index: flows 2 and firstIndex 0 give LOCALRTPPORT0 and
    // LOCALRTPPORT1.
    for (int k = firstIndex; k < firstIndex + flows; ++k) {
        // Without an enabled codec the m= line stays but carries port 0, which marks a stream as
        // unused in SDP offer/answer.
        if (enabled.isEmpty())
            sdp += QLatin1String("m=-oOo-AUDIOFLOWTYPE-oOo- 0 RTP/AVP ");
        else
            sdp += QLatin1String("m=-oOo-AUDIOFLOWTYPE-oOo- -oOo-LOCALRTPPORT") + QString::number(k)
                + QLatin1String("-oOo- RTP/AVP ");
        // The order of payload types tells the peer the preference. The default rows, all enabled,
        // give 0 8 3 105 97 18, and 101 follows.
        for (const MediaCodecInfo &c : enabled)
            sdp += QString::number(c.payloadType) + QLatin1Char(' ');
        sdp += telephoneEvent + QLatin1String("\r\n");
        for (const MediaCodecInfo &c : enabled)
            sdp += c.getAttributesSdpString(overrides);
        sdp += QLatin1String("a=rtpmap:") + telephoneEvent + QLatin1String(" telephone-event/8000\r\n");
        // Events 0 to 15 are the DTMF keys, and 16 is the hook flash.
        sdp += QLatin1String("a=fmtp:") + telephoneEvent + QLatin1String(" 0-16\r\n");
        sdp += QLatin1String("a=sendrecv\r\n");
    }
    return sdp;
}

void CodecFactory::setDebugLevel(int level)
{
    if (logger)
        logger->setVerbosityAcceptedLevel(level);
}

void CodecFactory::printAvailableCodecs(bool) const
{
}
