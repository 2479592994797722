/*
 * Carries one file or vCard over one in-band stream, in either direction. An incoming file is
 * written block by block to a hidden part file, which createTarget must have opened before data
 * arrives, and gets its final name when the stream closes; a vCard is gathered in memory. Outgoing
 * content is sent in one go after the stream opens. Results leave as signals, and m_failed and
 * m_done keep late data, errors and timeouts from reporting a second end. An idle timer ends
 * incoming transfers that stall.
 */
#include "XmppFTHandler.h"

#include "XmppClientTexts.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>

#include <gloox/bytestream.h>
#include <gloox/siprofileft.h>

#include <atomic>

namespace
{
constexpr int kMaxNumberedNames = 999;
// In-band data comes in blocks of a few kilobytes; a sender that has sent
// nothing for this long is gone.
constexpr int kIdleDefaultMs = 60000;
// Shared by all handlers and atomic, so it can be set from any thread. A handler reads it once
// when built, so a change affects later transfers only.
std::atomic<int> s_idleMs{kIdleDefaultMs};
// Room for the random part and the suffix within a file name's 255 bytes.
constexpr int kPartNameChars = 120;
constexpr int kNameTries = 16;
constexpr char kIdleEnded[] = "No data from the sender for (ms):";
constexpr char kNotNamed[] = "Cannot give the received file its name";

// A hidden name in the same folder, so the final rename stays on one disk.
QString partName(const QString &finalPath)
{
    // For "/dl/a.pdf" this gives "/dl/.a.pdf.", a random number in base 36 and ".part".
    const QFileInfo info(finalPath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName().left(kPartNameChars) + QLatin1Char('.')
        + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part");
}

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
    // Keeps the path as asked for, so that commitFile numbers from "a.pdf" again and does not turn
    // "a(1).pdf" into "a(1)(1).pdf".
    m_wanted = m_file.path;
    // Only a received file may be renamed; for an outgoing one the path names the source.
    if (receivingFile() && !m_file.path.isEmpty())
        m_file.path = getUniqueFilename(m_file.path);
    if (m_file.direction == XmppFileDirection::Incoming) {
        // Accepted from here on: the sender has this long to open the stream, and again for each block.
        m_idle = new QTimer(this);
        m_idle->setSingleShot(true);
        m_idle->setInterval(idleTimeoutMs());
        connect(m_idle, &QTimer::timeout, this, &XmppFTHandler::onIdle);
        m_idle->start();
    }
}

XmppFTHandler::~XmppFTHandler()
{
    // The stream may outlive the handler and must not keep a pointer to it.
    detach();
    // A transfer that never completed leaves nothing behind.
    discardPart();
}

int XmppFTHandler::idleTimeoutMs()
{
    return s_idleMs.load();
}

void XmppFTHandler::setIdleTimeoutMs(int ms)
{
    s_idleMs.store(qMax(ms, 1));
}

bool XmppFTHandler::receivingFile() const
{
    return m_file.direction == XmppFileDirection::Incoming && m_file.type != XmppFileType::VCard;
}

// Returns the path itself if free, else the first free numbered one: "/dl/a.tar.gz" becomes
// "/dl/a(1).tar.gz", as the number goes before the first dot. Empty when all 999 are taken. The
// name is not reserved, so commitFile must cope with losing it.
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

// Keeps what follows the last slash, so "x/../a.txt" gives "a.txt". An empty result means the name
// cannot be used, as for "docs/", ".." or a name with a backslash or a zero character.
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
    // Exclusive: received data never lands in a file that was there before.
    for (int n = 0; n < kNameTries && !m_part.isOpen(); ++n) {
        m_part.setFileName(partName(m_file.path));
        // Unbuffered, so a full disk shows in the write that hits it and not later. NewOnly makes
        // open fail on an existing name, and the loop then tries another random one.
        m_part.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    }
    if (!m_part.isOpen()) {
        qWarning() << XmppClientTexts::receivedNotWritten << m_part.fileName() << m_part.errorString();
        // An empty name tells discardPart that there is nothing of ours to remove.
        m_part.setFileName(QString());
        return false;
    }
    return true;
}

bool XmppFTHandler::commitFile()
{
    m_part.close();
    if (m_part.error() != QFileDevice::NoError)
        return false;
    // Never over another file: a name taken meanwhile gives way to the next free one.
    for (int n = 0; n < kNameTries && !m_file.path.isEmpty(); ++n) {
        // QFile::rename refuses to replace an existing file, which makes this the real test of
        // whether the name is free.
        if (QFile::rename(m_part.fileName(), m_file.path)) {
            m_part.setFileName(QString());
            return true;
        }
        // With the part file gone, no other name would help, so the loop stops.
        if (!QFileInfo::exists(m_part.fileName()))
            return false;
        m_file.path = getUniqueFilename(m_wanted);
    }
    return false;
}

// After a successful commit the name is empty, so the destructor's call leaves the finished file
// alone.
void XmppFTHandler::discardPart()
{
    if (m_part.fileName().isEmpty())
        return;
    m_part.close();
    QFile::remove(m_part.fileName());
    m_part.setFileName(QString());
}

void XmppFTHandler::attach(gloox::Bytestream *bs)
{
    m_stream = bs;
    // Restarts a running timer only; one stopped by a failure stays stopped.
    if (m_idle && m_idle->isActive())
        m_idle->start();
    bs->registerBytestreamDataHandler(this);
}

void XmppFTHandler::detach()
{
    if (m_idle)
        m_idle->stop();
    if (m_stream)
        m_stream->removeBytestreamDataHandler();
    m_stream = nullptr;
}

void XmppFTHandler::handleBytestreamData(gloox::Bytestream *bs, const std::string &data)
{
    const QString sid = fromStd(bs->sid());
    qDebug() << XmppClientTexts::dataSid << sid;
    if (sid != m_sid) {
        qDebug() << XmppClientTexts::sidMismatch << m_sid << XmppClientTexts::ourSid << sid
                 << XmppClientTexts::theirSid;
        return;
    }
    if (m_failed || m_done)
        return;
    if (m_idle)
        m_idle->start();
    if (m_file.type == XmppFileType::VCard) {
        m_vcard.append(data.data(), int(data.size()));
        return;
    }
    // A block written only in part counts as a failure, since the file would otherwise have a gap.
    const bool ok = m_part.isOpen() && m_part.write(data.data(), qint64(data.size())) == qint64(data.size());
    if (!ok) {
        qWarning() << XmppClientTexts::receivedNotWritten << m_part.fileName() << m_part.errorString();
        fail(bs);
        return;
    }
    const qint64 written = m_part.pos();
    // 512 bytes of 2048 give 0.25; an announced size of 0 gives 0 and avoids dividing by it.
    const float progress = m_file.size > 0 ? float(written) / float(m_file.size) : 0.0f;
    emit sigFTProgress(m_sid, progress);
}

void XmppFTHandler::fail(gloox::Bytestream *bs)
{
    // Set before the stream is closed: close may call handleBytestreamClose at once, which would
    // otherwise try to commit the file. The signal comes last because its slot disposes of this
    // handler.
    m_failed = true;
    if (m_idle)
        m_idle->stop();
    discardPart();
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

void XmppFTHandler::onIdle()
{
    if (m_failed || m_done)
        return;
    qWarning() << kIdleEnded << m_idle->interval() << m_sid << m_file.name;
    fail(m_stream);
}

void XmppFTHandler::handleBytestreamOpen(gloox::Bytestream *bs)
{
    if (m_file.direction != XmppFileDirection::Outgoing) {
        if (m_idle && m_idle->isActive())
            m_idle->start();
        return;
    }
    m_stream = bs;
    // Sending waits for the event loop, so the library's open callback returns first. The stream
    // may close in between, which is why sendContent checks it again.
    QTimer::singleShot(0, this, &XmppFTHandler::sendContent);
}

void XmppFTHandler::sendContent()
{
    if (!m_stream) {
        qDebug() << XmppClientTexts::invalidBytestream;
        emit sigFTError(m_sid);
        return;
    }
    if (!m_stream->isOpen()) {
        qDebug() << XmppClientTexts::bytestreamNotOpen;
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
    qDebug() << XmppClientTexts::sendingFile << (sent ? "true" : "false");
    m_done = true;
    gloox::Bytestream *bs = m_stream;
    bs->close();
    // Closing may already have released the stream through handleBytestreamClose; the test keeps
    // it from being released twice.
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

// For an incoming transfer the close is the end-of-data mark, and the file gets its name here. For
// an outgoing one it only hands the stream back, as sendContent reports the result.
void XmppFTHandler::handleBytestreamClose(gloox::Bytestream *bs)
{
    if (m_file.direction == XmppFileDirection::Outgoing) {
        releaseStream(bs);
        return;
    }
    if (m_failed || m_done)
        return;
    if (m_idle)
        m_idle->stop();
    if (receivingFile() && !commitFile()) {
        qWarning() << kNotNamed << m_part.fileName() << m_file.path;
        // The stream is closing already, so no stream is passed for fail to close.
        fail(nullptr);
        return;
    }
    m_done = true;
    if (m_file.type == XmppFileType::VCard) {
        if (m_vcard.isEmpty()) {
            qDebug() << XmppClientTexts::vcardEmpty;
            emit sigFTError(m_sid);
            return;
        }
        emit sigVCardComplete(m_sid, m_vcard);
        return;
    }
    // The record carries the path finally used, which may be a numbered one.
    emit sigFTComplete(m_sid, m_file);
}
