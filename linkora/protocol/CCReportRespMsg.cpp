/*
 * Unpacks a call centre report that arrives as compressed base64 text with an MD5 digest.
 * parseMessage() passes three checks in turn, for data present, data decodable and digest
 * matching, and fills the report only after the last. getXmlBody() does the reverse.
 */
#include "CCReportRespMsg.h"

#include "InboundParsing.h"
#include "ProtocolConstants.h"
#include "Utils.h"
#include "XmlBodyWriter.h"

namespace
{

const char kSignature[] = "static CCReportRespMsg CCReportRespMsg::parseMessage(const QString &)";
const char kEmpty[] = "parsed an empty CCReport msg";
const char kUndecodable[] = "Invalid CCReport: data is not a compressed document";
const char kDigestMismatch[] = "Invalid CCReport: MD5 check failed!";
const char kParsedOk[] = "CC Report msg parsed ok";
const char kFormat[] = "xml";

// A compressed document that claims a length of zero: decompressing it
// rightly gives nothing.
bool claimsEmptyDocument(const QByteArray &base64)
{
    const QByteArray compressed = QByteArray::fromBase64(base64);
    // The compressed form begins with four bytes for the uncompressed length. The base64 text
    // AAAAAA== decodes to four zero bytes and passes; AAAA gives only three and does not.
    return compressed.size() >= 4 && compressed.startsWith(QByteArray(4, '\0'));
}

} // namespace

CCReportRespMsg::~CCReportRespMsg() = default;

CCReportRespMsg CCReportRespMsg::parseMessage(const QString &xml)
{
    using namespace InboundParsing;
    namespace T = ZXML::CCReport;
    const QString dataText = text(xml, T::Data());
    if (dataText.isEmpty()) {
        qDebug() << kSignature << kEmpty;
        return invalidMessage<CCReportRespMsg>();
    }
    const QByteArray base64 = dataText.toUtf8();
    const QByteArray data = Utils::dataFromBase64Compressed(base64);
    // Undecodable data would otherwise pass as an empty report whose digest
    // matches the digest of nothing.
    if (data.isEmpty() && !claimsEmptyDocument(base64)) {
        qDebug() << kSignature << kUndecodable;
        return invalidMessage<CCReportRespMsg>();
    }
    // The digest covers the uncompressed report, so it can only be checked after unpacking. The
    // comparison is exact, letter case included.
    if (Utils::md5sum(data) != text(xml, T::Md5())) {
        qDebug() << kSignature << kDigestMismatch;
        return invalidMessage<CCReportRespMsg>();
    }
    qDebug() << kSignature << kParsedOk;
    CCReportRespMsg message;
    message.report.data = data;
    message.report.format = QLatin1String(kFormat);
    message.parseHeader(xml);
    return message;
}

// The format is not written; parseMessage() sets it to xml for each report it accepts.
QString CCReportRespMsg::getXmlBody() const
{
    namespace T = ZXML::CCReport;
    return XmlBodyWriter::textElements(T::CDRCallCenterReport(),
                                       {{T::Data(), QString::fromLatin1(Utils::dataToBase64Compressed(report.data))},
                                        {T::Md5(), Utils::md5sum(report.data)}});
}
