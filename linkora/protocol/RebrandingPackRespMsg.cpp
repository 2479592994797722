/*
 * Reads the package reply and accepts the unpacked data only if its size and digest both match
 * what the server stated. A reply without the file element is still valid and leaves pack empty,
 * whereas a mismatch gives an invalid message.
 */
#include "RebrandingPackRespMsg.h"

#include "InboundFields.h"
#include "ProtocolConstants.h"
#include "Utils.h"

namespace
{

const char kSignature[] = "static RebrandingPackRespMsg RebrandingPackRespMsg::parseMessage(const QString &)";
const char kInvalid[] = "parsed an invalid RebrandingPack download message";

} // namespace

RebrandingPackRespMsg::~RebrandingPackRespMsg() = default;

RebrandingPackRespMsg RebrandingPackRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundFields;
    namespace T = ZXML::Rebranding;
    RebrandingPackRespMsg message;
    const QString marker = T::FileBinaryData();
    if (xml.contains(xmlStartTag(marker)) || xml.contains(xmlEmptyTag(marker))) {
        RebrandingPack pack;
        pack.filename = decoded(xml, T::Filename());
        pack.format = decoded(xml, T::Format());
        const QString md5 = decoded(xml, T::Md5());
        const int size = toInt(decoded(xml, T::Size()));
        // Without a digest nothing is unpacked, so the check below then passes only for a Size of
        // 0.
        if (!md5.isEmpty()) {
            pack.data = Utils::dataFromBase64Compressed(decoded(xml, T::Data()).toLatin1());
            pack.md5 = Utils::md5sum(pack.data);
        }
        // Size counts the decompressed bytes, so it cannot be compared before unpacking.
        if (pack.data.size() != size || pack.md5 != md5) {
            qDebug() << kSignature << kInvalid;
            return invalidMessage<RebrandingPackRespMsg>();
        }
        message.pack = pack;
    }
    message.parseHeader(xml);
    return message;
}

QString RebrandingPackRespMsg::getXmlBody() const
{
    return QStringLiteral("");
}
