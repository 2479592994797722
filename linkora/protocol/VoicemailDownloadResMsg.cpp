/*
 * Reads the reply that carries one voicemail sound file. The data is unpacked first and then
 * compared with the size and checksum sent along with it; the envelope is read only for a file
 * that passes.
 */
#include "VoicemailDownloadResMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "Utils.h"

namespace
{

const char kSignature[] = "static VoicemailDownloadResMsg VoicemailDownloadResMsg::parseMessage(const QString &)";
const char kInvalid[] = "parsed an invalid Voicemail download message";

} // namespace

VoicemailDownloadResMsg::~VoicemailDownloadResMsg() = default;

VoicemailDownloadResMsg VoicemailDownloadResMsg::parseMessage(const QString &xml)
{
    using namespace InboundFields;
    namespace T = ZXML::Voicemail;
    VoicemailAudioFile file;
    file.id = decoded(xml, T::ID());
    file.msgId = decoded(xml, T::MsgID());
    file.filename = raw(xml, T::Filename());
    file.format = raw(xml, T::Format());
    const QString md5 = decoded(xml, T::Md5());
    const int size = toInt(decoded(xml, T::Size()));
    // Without a checksum there is nothing to compare, so unpacking is skipped; file.md5 stays
    // empty and the test below rejects the reply.
    if (!md5.isEmpty()) {
        file.data = Utils::dataFromBase64Compressed(raw(xml, T::Data()).toLatin1());
        file.md5 = Utils::md5sum(file.data);
    }
    // Size and checksum apply to the unpacked bytes: a Size of 1000 needs exactly 1000 bytes after
    // decompression. The checksum texts are compared case-sensitively.
    if (file.data.size() != size || file.md5 != md5 || file.id.isEmpty() || file.msgId.isEmpty() || file.md5.isEmpty()
        || file.data.isEmpty()) {
        qDebug() << kSignature << kInvalid;
        return invalidMessage<VoicemailDownloadResMsg>();
    }
    VoicemailDownloadResMsg message;
    message.audioFile = file;
    message.parseHeader(xml);
    return message;
}

QString VoicemailDownloadResMsg::getXmlBody() const
{
    return QStringLiteral("");
}
