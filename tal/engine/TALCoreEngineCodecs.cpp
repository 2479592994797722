// The codec catalogue's choice and order, the SDP attributes and codec parameters of a line, and the TOS marks.
#include "CodecFactory.h"
#include "CodecTexts.h"
#include "EngineMediaTexts.h"
#include "EngineSettings.h"
#include "EngineTexts.h"
#include "MediaCodecInfo.h"
#include "MoIpLine.h"
#include "MoIpLineManager.h"
#include "TALCoreEngine.h"
#include "TALCoreEngineInternal.h"
#include "TalResultCodes.h"
#include "Tracewell.h"

// Passes codec choices to the codec factory, keeps custom SDP attributes and codec parameters on
// the line they are set for, and takes the TOS and DSCP marks. A changing call goes through an
// initialisation guard first, then a check of its arguments or line number, and only then reaches
// the factory, the line or the settings. The default marks and the adjust policy go into the
// settings under the before-init guard, while a mark for one line goes to the line object under
// the after-init guard. The getters that return text have no result code to give, so they answer
// with a message or an empty string. The video codec calls change nothing and report the module as
// unavailable.
int TALCoreEngine::enableAudioCodec(const QString &name)
{
    TAL_AFTER_INIT("enableAudioCodec")
    return m_codecs->enableAudioCodec(name, true);
}

int TALCoreEngine::disableAudioCodec(const QString &name)
{
    TAL_AFTER_INIT("disableAudioCodec")
    return m_codecs->enableAudioCodec(name, false);
}

int TALCoreEngine::enableAllAudioCodecs()
{
    // The whole catalogue is switched through the single-name call with a reserved name, so the
    // guard and the factory call stay in one place.
    return enableAudioCodec(QLatin1String(EngineMediaTexts::allCodecs));
}

int TALCoreEngine::disableAllAudioCodecs()
{
    return disableAudioCodec(QLatin1String(EngineMediaTexts::allCodecs));
}

QString TALCoreEngine::getAvailableAudioCodecs()
{
    // A string result leaves no room for a code, so an engine that is not initialised answers with
    // a message in place of the list.
    if (!m_initialised)
        return QLatin1String(EngineMediaTexts::initNotDone);
    return m_codecs->getAudioCodecList();
}

int TALCoreEngine::setAudioCodecPriority(const QStringList &names)
{
    TAL_AFTER_INIT("setAudioCodecPriority")
    // Every name is looked up before anything moves: a list that names a codec the catalogue
    // lacks leaves the order as it was. A list longer than the catalogue is the factory's to refuse.
    const QList<MediaCodecInfo> catalogue = m_codecs->getAvailableAudioCodecs();
    // With a catalogue of 5, a list of 5 or fewer is checked name by name, while a list of 6 skips
    // the check and goes straight to the factory. An empty list passes without a lookup.
    if (names.size() <= catalogue.size()) {
        for (const QString &name : names) {
            // Both sides are upper-cased for the comparison, so "pcmu" finds a key name "PCMU".
            // The factory still receives the names in the caller's spelling.
            const QString upper = name.toUpper();
            bool found = false;
            for (const MediaCodecInfo &codec : catalogue)
                found = found || codec.keyName.toUpper() == upper;
            if (!found) {
                // The byte array made by toLocal8Bit lives until the end of this statement, which
                // keeps the pointer valid while the text is formatted.
                m_logger->log(TRWL::PRIO_ERROR,
                              QString::asprintf(CodecTexts::FactoryCodecNotFound, upper.toLocal8Bit().constData()));
                return TalNoCodecAtIndex;
            }
        }
    }
    return m_codecs->setAudioCodecPriority(names);
}

// The video module is not part of this engine.
int TALCoreEngine::enableVideoCodec(const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disableVideoCodec(const QString &)
{
    return TalModuleUnavailable;
}

int TALCoreEngine::enableAllVideoCodecs()
{
    return TalModuleUnavailable;
}

int TALCoreEngine::disableAllVideoCodecs()
{
    return TalModuleUnavailable;
}

QString TALCoreEngine::getAvailableVideoCodecs()
{
    return QLatin1String(EngineMediaTexts::noVideoModule);
}

int TALCoreEngine::setSdpCustomAttributeForLine(const QString &name, const QString &value, int line)
{
    TAL_AFTER_INIT("setSdpCustomAttributeForLine")
    MoIpLine *l = validLine(line, "setSdpCustomAttributeForLine");
    if (!l)
        return TalNoSuchLine;
    l->addSdpSessionAttribute(name, value);
    return 0;
}

int TALCoreEngine::removeSdpCustomAttributeForLine(const QString &name, int line)
{
    TAL_AFTER_INIT("removeSdpCustomAttributeForLine")
    MoIpLine *l = validLine(line, "removeSdpCustomAttributeForLine");
    if (!l)
        return TalNoSuchLine;
    l->removeSdpSessionAttribute(name);
    return 0;
}

QString TALCoreEngine::getSdpCustomAttributeForLine(const QString &name, int line)
{
    MoIpLine *l = line < m_lines->getSipLineCount() ? m_lines->getLine(line) : nullptr;
    // A line that was not found gives a null string, as the return type cannot carry
    // TalNoSuchLine.
    return l ? l->getSdpSessionAttribute(name) : QString();
}

int TALCoreEngine::setCodecParamForLine(const QString &codec, const QString &param, const QString &value, int line)
{
    TAL_AFTER_INIT("setCodecParamForLine")
    MoIpLine *l = validLine(line, "setCodecParamForLine");
    if (!l)
        return TalNoSuchLine;
    l->setCodecParam(codec, param, value);
    return 0;
}

int TALCoreEngine::removeCodecParamForLine(const QString &codec, const QString &param, int line)
{
    TAL_AFTER_INIT("removeCodecParamForLine")
    MoIpLine *l = validLine(line, "removeCodecParamForLine");
    if (!l)
        return TalNoSuchLine;
    l->removeCodecParam(codec, param);
    return 0;
}

QString TALCoreEngine::getCodecParamForLine(const QString &codec, const QString &param, int line)
{
    MoIpLine *l = line < m_lines->getSipLineCount() ? m_lines->getLine(line) : nullptr;
    return l ? l->getCodecParam(codec, param) : QString();
}

int TALCoreEngine::setQosDefaultValues(unsigned int sipTos, unsigned int audioTos, unsigned int videoTos)
{
    TAL_BEFORE_INIT("setQosDefaultValues")
    if (sipTos > 255 || audioTos > 255 || videoTos > 255)
        return TalInvalidParameter;
    // The three values are checked before one is stored, so a refused call leaves the old defaults
    // whole. The check also keeps the casts lossless: 255 passes, while 256 is refused instead of
    // turning into 0.
    m_settings->setQosDefaultValues(static_cast<unsigned char>(sipTos),
                                    static_cast<unsigned char>(audioTos),
                                    static_cast<unsigned char>(videoTos));
    return 0;
}

int TALCoreEngine::setDscpAdjustPolicy(int policy)
{
    TAL_BEFORE_INIT("setDscpAdjustPolicy")
    if (policy < 0 || policy > 2)
        return TalInvalidParameter;
    // The range check before this cast limits the policy to 0, 1 or 2.
    m_settings->setQosAdjustPolicy(TAL::DscpAdjustmentPolicyType(policy));
    return 0;
}

int TALCoreEngine::setMediaQosDscpForLine(int line, int mediaType, unsigned int dscp)
{
    // The media type is tested before the line, so a wrong type on an unknown line reports
    // TalBadQosMediaType and not TalNoSuchLine.
    TAL_AFTER_INIT("setMediaQosDscpForLine")
    if (mediaType != TAL::FLOW_AUDIO && mediaType != TAL::FLOW_VIDEO)
        return TalBadQosMediaType;
    MoIpLine *l = validLine(line, "setMediaQosDscpForLine");
    if (!l)
        return TalNoSuchLine;
    // A line that exists but is not available gets its own code, so the caller can tell a wrong
    // state from a wrong number.
    if (!l->isLineAvailable())
        return TalWrongLineStatus;
    l->setMediaDSCP(static_cast<unsigned char>(dscp & 0xff), TAL::NetMediaFlowType(mediaType));
    return 0;
}
