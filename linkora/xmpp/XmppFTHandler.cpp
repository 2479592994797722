#include "XmppFTHandler.h"

#include "XmppClientTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

#include <gloox/bytestream.h>
#include <gloox/siprofileft.h>

namespace
{
constexpr int kMaxNumberedNames = 999;

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}
} // namespace

XmppFTHandler::XmppFTHandler(const XmppFile &file, const QString &sid, gloox::SIProfileFT *ft, QObject *parent)
    : QObject(parent)
    , m_file(file)
    , m_sid(sid)
    , m_ft(ft)
{
    if (receivingFile() && !m_file.path.isEmpty())
        m_file.path = getUniqueFilename(m_file.path);
}

XmppFTHandler::~XmppFTHandler()
{
    detach();
}

bool XmppFTHandler::receivingFile() const
{
    return m_file.direction == XmppFileDirection::Incoming && m_file.type != XmppFileType::VCard;
}

QString XmppFTHandler::getUniqueFilename(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString prefix = info.absolutePath() + QLatin1Char('/') + info.baseName();
    const QString extension = info.completeSuffix();
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        const QString candidate = QStringLiteral("%1(%2).%3").arg(prefix).arg(n).arg(extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

QString XmppFTHandler::safeFileName(const QString &offered)
{
    const QString name = offered.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0))
        || name.contains(QLatin1Char('\\')))
        return QString();
    return name;
}

bool XmppFTHandler::createTarget()
{
    if (m_file.path.isEmpty())
        return false;
    QFile file(m_file.path);
    // Exclusive: received data never lands in a file that was there before.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

void XmppFTHandler::attach(gloox::Bytestream *bs)
{
    m_stream = bs;
    bs->registerBytestreamDataHandler(this);
}

void XmppFTHandler::detach()
{
    if (m_stream)
        m_stream->removeBytestreamDataHandler();
    m_stream = nullptr;
}

void XmppFTHandler::handleBytestreamData(gloox::Bytestream *bs, const std::string &data)
{
    const QString sid = fromStd(bs->sid());
    qDebug() << XmppClientText::dataSid << sid;
    if (sid != m_sid) {
        qDebug() << XmppClientText::sidMismatch << m_sid << XmppClientText::ourSid << sid << XmppClientText::theirSid;
        return;
    }
    if (m_failed || m_done)
        return;
    if (m_file.type == XmppFileType::VCard) {
        m_vcard.append(data.data(), int(data.size()));
        return;
    }
    QFile file(m_file.path);
    // A file that vanished or was replaced is not written to: Append alone would create it again.
    const bool ok = QFileInfo::exists(m_file.path) && file.open(QIODevice::Append | QIODevice::Unbuffered)
        && file.write(data.data(), qint64(data.size())) == qint64(data.size());
    const qint64 written = file.size();
    file.close();
    if (!ok) {
        qWarning() << XmppClientText::receivedNotWritten << m_file.path << file.errorString();
        fail(bs);
        return;
    }
    const float progress = m_file.size > 0 ? float(written) / float(m_file.size) : 0.0f;
    emit sigFTProgress(m_sid, progress);
}

void XmppFTHandler::fail(gloox::Bytestream *bs)
{
    m_failed = true;
    if (receivingFile() && !m_file.path.isEmpty())
        QFile::remove(m_file.path);
    if (bs)
        bs->close();
    emit sigFTError(m_sid);
}

void XmppFTHandler::handleBytestreamError(gloox::Bytestream *bs, const gloox::IQ &)
{
    if (m_failed || m_done)
        return;
    fail(bs);
}

void XmppFTHandler::handleBytestreamOpen(gloox::Bytestream *bs)
{
    if (m_file.direction != XmppFileDirection::Outgoing)
        return;
    m_stream = bs;
    QTimer::singleShot(0, this, &XmppFTHandler::sendContent);
}

void XmppFTHandler::sendContent()
{
    if (!m_stream) {
        qDebug() << XmppClientText::invalidBytestream;
        emit sigFTError(m_sid);
        return;
    }
    if (!m_stream->isOpen()) {
        qDebug() << XmppClientText::bytestreamNotOpen;
        emit sigFTError(m_sid);
        return;
    }
    QByteArray content;
    bool readable = true;
    if (m_file.type == XmppFileType::VCard) {
        content = m_file.data;
    } else {
        // A file that went away or became unreadable since the offer is not sent as empty.
        QFile file(m_file.path);
        readable = file.open(QIODevice::ReadOnly);
        if (readable)
            content = file.readAll();
        readable = readable && file.error() == QFileDevice::NoError;
    }
    const bool sent = readable && m_stream->send(content.toStdString());
    qDebug() << XmppClientText::sendingFile << (sent ? "true" : "false");
    m_done = true;
    gloox::Bytestream *bs = m_stream;
    bs->close();
    if (m_stream == bs)
        releaseStream(bs);
    if (sent)
        emit sigFTSent(m_sid);
    else
        emit sigFTError(m_sid);
}

void XmppFTHandler::releaseStream(gloox::Bytestream *bs)
{
    bs->removeBytestreamDataHandler();
    if (m_stream == bs)
        m_stream = nullptr;
    emit sigDisposeStream(bs);
}

void XmppFTHandler::handleBytestreamClose(gloox::Bytestream *bs)
{
    if (m_file.direction == XmppFileDirection::Outgoing) {
        releaseStream(bs);
        return;
    }
    if (m_failed || m_done)
        return;
    m_done = true;
    if (m_file.type == XmppFileType::VCard) {
        if (m_vcard.isEmpty()) {
            qDebug() << XmppClientText::vcardEmpty;
            emit sigFTError(m_sid);
            return;
        }
        emit sigVCardComplete(m_sid, m_vcard);
        return;
    }
    emit sigFTComplete(m_sid, m_file);
}
