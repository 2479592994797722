// Messages on the socket: writing requests, reading and framing the inbound
// stream, acknowledgements, injected messages and the message dump.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "AckMsg.h"
#include "LinkoraSessionTexts.h"
#include "MessageRedactor.h"
#include "SimpleObfuscator.h"
#include "SimpleXmlParser.h"
#include "Tracewell.h"

#include <QtCore/QDir>
#include <QtCore/QTextCodec>
#include <QtNetwork/QSslSocket>

#include <cstring>
#include <limits>

using namespace LinkoraSessionTexts;

namespace
{

// How long the acknowledgements of one read may wait behind the messages
// after them. The server sends more only as its messages are acknowledged:
// held to the end of a long read, they leave it idle while the read is
// handled, and the client idle while it answers.
constexpr qint64 kAckHoldNs = 500 * 1000;

// A read's buffer is kept for the next one up to this size. Reads are
// made in chunks of at least the socket's own.
constexpr qint64 kMaxReadRoom = 256 * 1024;
constexpr qint64 kReadChunk = 16 * 1024;

// The bytes of a request as they go on the wire, appended to `out`. Every
// request is ASCII but for a rare name or text: narrowed in place instead of
// through a new UTF-8 copy.
void appendWireText(QByteArray &out, const QString &text)
{
    const int from = out.size();
    const int size = text.size();
    out.resize(from + size);
    const ushort *chars = reinterpret_cast<const ushort *>(text.constData());
    char *to = out.data() + from;
    int i = 0;
    // Four characters at a time while all are ASCII.
    for (; i + 4 <= size; i += 4) {
        quint64 four;
        memcpy(&four, chars + i, sizeof four);
        if (four & Q_UINT64_C(0xff80ff80ff80ff80))
            break;
        to[i] = char(chars[i]);
        to[i + 1] = char(chars[i + 1]);
        to[i + 2] = char(chars[i + 2]);
        to[i + 3] = char(chars[i + 3]);
    }
    while (i < size && chars[i] < 0x80) {
        to[i] = char(chars[i]);
        ++i;
    }
    if (i < size) {
        out.resize(from);
        out += text.toUtf8();
    }
}

} // namespace

bool Linkora::sendRequest(const QString &text, bool flush)
{
    // What was signalled and acknowledged before this request leaves before
    // it. A receiver of those signals may drop the socket.
    m_signalQueue->drain();
    if (!m_socket) {
        log(TRWL::PRIO_ERROR) << sendOnNullSocket << TRWL::endl;
        return false;
    }
    writePendingAcks();
    m_requestBytes.resize(0);
    appendWireText(m_requestBytes, text);
    bool ok = m_socket->write(m_requestBytes) != -1;
    if (flush)
        ok = m_socket->flush() && ok;
    if (m_msgLogger)
        dumpMessage(ok ? dumpSent : dumpFailed, text);
    return ok;
}

// The framer hands over one message at a time: a batch spans the whole text
// it is given, a read or an injected text. Only the outermost batch (a
// handler may inject more) writes what was collected.
bool Linkora::beginAckBatch()
{
    const bool outermost = !m_batchingAcks;
    m_batchingAcks = true;
    if (outermost) {
        m_signalQueue->open();
        m_batchDrainedEarly = false;
    }
    return outermost;
}

void Linkora::endAckBatch(bool outermost)
{
    if (!outermost)
        return;
    // The signals of the batch and their acknowledgements first.
    m_signalQueue->close();
    m_batchingAcks = false;
    // The server sends more once they reach it: they go to the kernel now,
    // not behind whatever the batch's receivers posted to this thread.
    sendPendingAcks();
}

void Linkora::sendPendingAcks()
{
    if (!m_pendingAcks.isEmpty() && m_socket) {
        writePendingAcks();
        m_socket->flush();
    }
}

void Linkora::writePendingAcks()
{
    if (m_pendingAcks.isEmpty())
        return;
    if (m_socket)
        m_socket->write(m_pendingAcks);
    m_pendingAcks.resize(0); // the room stays for the next batch
}

bool Linkora::readData()
{
    static const char sig[] = "bool Linkora::readData()";
    if (!m_socket) {
        log(TRWL::PRIO_ERROR) << sig << readInvalidSocket << TRWL::endl;
        return false;
    }
    // Read as readAll() reads, up to a read that gives nothing (that one
    // lets the socket go on with what it has yet to decrypt), but into a
    // buffer kept from one read to the next: the room of a read of many
    // events, taken and given back every time, costs more than its copy.
    qint64 size = 0;
    qint64 got = 0;
    do {
        const qint64 room = qMax(kReadChunk, m_socket->bytesAvailable());
        if (size + room > std::numeric_limits<int>::max() - 32)
            break;
        m_readBytes.resize(int(size + room));
        got = m_socket->read(m_readBytes.data() + size, room);
        if (got > 0)
            size += got;
    } while (got > 0);
    const char *data = m_readBytes.constData();
    // A queued readyRead can find the data already read; an empty call would
    // make the decoder give up a character that is still half-way.
    if (size == 0)
        return false;
    if (!m_inboundDecoder)
        m_inboundDecoder.reset(QTextCodec::codecForName("UTF-8")->makeDecoder());
    if (!m_inboundRedactor)
        m_inboundRedactor = std::make_unique<MessageRedactor>();
    // The decoder keeps a character split between two reads for the next one.
    const QString text = m_inboundDecoder->toUnicode(data, int(size));
    if (m_readBytes.capacity() > kMaxReadRoom)
        m_readBytes = QByteArray(); // the room of a large read is given back
    // The usual read holds no NUL: it is logged and framed as it is, after
    // one search of it.
    const bool hasNul = text.contains(QChar(0));
    QString visible = text;
    if (hasNul)
        visible.remove(QChar(0));
    if (visible.isEmpty())
        return false;
    log(-1) << sig << serverReported << m_inboundRedactor->redactNext(visible) << TRWL::endl;
    const bool outermost = beginAckBatch();
    feedFramer(text, hasNul);
    endAckBatch(outermost);
    return true;
}

void Linkora::feedFramer(const QString &text, bool hasNul)
{
    if (!m_xmlParser)
        return;
    // A NUL byte separates texts; what follows it is delivered too. The
    // usual read holds none and goes in as it is, without a copy.
    if (!hasNul) {
        m_xmlParser->addData(text);
        return;
    }
    const QStringList parts = text.split(QChar(0), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        m_xmlParser->addData(part);
}

void Linkora::handleFramerError(int error)
{
    if (!m_xmlParser)
        return;
    const char *what = error == SimpleXmlParser::MaxBufferSizeExceeded ? droppedOverlong : droppedUnfinished;
    log(TRWL::PRIO_WARNING) << framerSig << QLatin1String(what) + MessageRedactor::redact(m_xmlParser->droppedHead())
                            << TRWL::endl;
    // Only the phonebook comes near the bound: a message dropped there while
    // it is awaited is taken for it, and the user hears of it once a login.
    if (error == SimpleXmlParser::MaxBufferSizeExceeded && m_phoneBookPending) {
        m_phoneBookPending = false;
        if (!m_phoneBookTooLargeTold) {
            m_phoneBookTooLargeTold = true;
            m_signalQueue->emitSignal(&Linkora::sigPhonebookTooLarge);
        }
    }
}

void Linkora::handleServerData()
{
    if (m_socket && sender() == m_socket)
        readData();
}

bool Linkora::ackServerMessage(const QString &uuid)
{
    if (uuid.isEmpty())
        return false;
    // Behind the signals still waiting, as the message's own signal is; an
    // acknowledgement for a socket since dropped is not sent.
    if (m_signalQueue->holds()) {
        Emission ack;
        ack.ackUuid = uuid;
        ack.ackSocket = m_socket;
        m_signalQueue->append(std::move(ack));
        return true;
    }
    return acknowledge(uuid);
}

void Linkora::sendQueuedAck(const QString &uuid, const QSslSocket *socket)
{
    if (m_socket == socket)
        acknowledge(uuid);
}

// The acknowledgements of the messages of one read go out together after
// them, or once the first has waited kAckHoldNs; with the dump on, each is
// written and dumped at once.
bool Linkora::acknowledge(const QString &uuid)
{
    AckMsg ack(uuid);
    const QString text = ack.toXml(m_apiVersion);
    if (m_batchingAcks && m_socket && !m_msgLogger) {
        if (m_pendingAcks.isEmpty())
            m_pendingAcksSince.start();
        appendWireText(m_pendingAcks, text);
        if (m_pendingAcksSince.nsecsElapsed() >= kAckHoldNs)
            sendPendingAcks();
        return true;
    }
    return sendRequest(text, false);
}

bool Linkora::injectMessage(const QString &text)
{
    static const char sig[] = "bool Linkora::injectMessage(const QString &)";
    if (!inLibraryThread())
        return invokeQueued("injectMessage", sig, Q_ARG(QString, text));
    // Filtered out at the usual level: the text is redacted only for a line that is written.
    LogRecord trace = log(TRWL::PRIO_TRACE);
    if (trace.active())
        trace << sig << injectedMessage << MessageRedactor::redact(text) << TRWL::endl;
    if (m_xmlParser) {
        const bool outermost = beginAckBatch();
        m_xmlParser->addData(text);
        endAckBatch(outermost);
    }
    return true;
}

bool Linkora::enableMessagesDump(bool enable)
{
    if (!inLibraryThread())
        return invokeQueued("enableMessagesDump", nullptr, Q_ARG(bool, enable));
    if (!enable) {
        if (m_msgLogger) {
            m_msgLogger->deleteLater();
            m_msgLogger = nullptr;
        }
        return true;
    }
    if (m_msgLogger)
        return true;
    QDir(m_workingDir).mkpath(QLatin1String(dumpDirectory));
    WriterConfig config;
    config.maxFileSize = 10;
    config.maxFileCount = 5;
    createFileLogger(m_msgLogger, m_workingDir + QLatin1String(dumpFile), config, false);
    return true;
}

void Linkora::dumpMessage(const char *prefix, const QString &text)
{
    *m_msgLogger << TRWL::PRIO_INFO << QLatin1String(prefix) + SimpleObfuscator::hide(MessageRedactor::redact(text))
                 << TRWL::endl;
}
