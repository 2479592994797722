/*
 * Splits the stack's log stream into whole SIP messages and other text. Once attached, stackLogger
 * formats each piece for libraryText, which gathers lines and passes a finished message through
 * outboundMessage or inboundMessage to record; other lines go to writeLibrary. Both paths collapse
 * repeats with a RepeatFilter and mask credentials before logging. m_mutex guards the rebuild
 * state and the filters; it is not recursive, so libraryText releases it before calling record or
 * a logger.
 */
#include "TalResipSipLoggingHandler.h"

#include "SipTexts.h"
#include "Tracewell.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>

#include <sofia-sip/su_log.h>

#include <cstdio>

namespace
{
const QByteArray kSeparator(72, '-');
const QByteArray kIndent("   ");

void stackLogger(void *stream, char const *fmt, va_list ap)
{
    char buffer[2048];
    va_list copy;
    // vsnprintf uses up its va_list, so the first try runs on a copy and ap stays fresh for a
    // second.
    va_copy(copy, ap);
    const int n = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (n < 0)
        return;
    QByteArray text;
    // n excludes the terminating null: 2047 bytes still fit, 2048 do not. The larger text gets n +
    // 1 bytes, and chop drops the null.
    if (size_t(n) < sizeof buffer) {
        text = QByteArray(buffer, n);
    } else {
        text.resize(n + 1);
        std::vsnprintf(text.data(), size_t(n) + 1, fmt, ap);
        text.chop(1);
    }
    static_cast<TalResipSipLoggingHandler *>(stream)->libraryText(text);
}

// "udp/[127.0.0.1]:5060" -> "udp"
QString transportOf(const QString &address)
{
    return address.section(QLatin1Char('/'), 0, 0).toLower();
}
} // namespace

TalResipSipLoggingHandler::TalResipSipLoggingHandler(Logger *trace, Logger *library)
    : m_trace(trace)
    , m_library(library)
{
}

TalResipSipLoggingHandler::~TalResipSipLoggingHandler()
{
    detachFromStackLog();
    // Repeats counted but not yet written would be lost with the object.
    QStringList trace, library;
    {
        QMutexLocker lock(&m_mutex);
        trace = m_traceRepeats.flush();
        library = m_libraryRepeats.flush();
    }
    if (m_trace)
        for (const QString &text : qAsConst(trace))
            m_trace->log(TRWL::PRIO_INFO, text);
    writeLibrary(library);
}

// The same text at 0, 1, 2 and 6 seconds gives the text at 0, nothing at 1 and 2, and at 6 one
// line with the count 3, which starts a new window. The isValid test lets an empty first text
// through, as it would equal the initial m_last.
QStringList TalResipSipLoggingHandler::RepeatFilter::pass(const QString &text)
{
    QStringList out;
    if (text == m_last && m_since.isValid()) {
        ++m_repeats;
        if (m_since.elapsed() < kWindowMs)
            return out;
        // A text that keeps coming is written once a window, with its count.
        out = flush();
        m_since.restart();
        return out;
    }
    // Must run before m_last changes: the pending count belongs to the previous text and is
    // written ahead of the new one.
    out = flush();
    out.append(text);
    m_last = text;
    m_since.start();
    return out;
}

QStringList TalResipSipLoggingHandler::RepeatFilter::flush()
{
    if (m_repeats == 0)
        return {};
    // arg() works on the suffix alone, so a %1 inside the logged text stays untouched.
    const QString line = m_last + QString(QLatin1String(SipTexts::logRepeated)).arg(m_repeats);
    m_repeats = 0;
    return {line};
}

void TalResipSipLoggingHandler::setEnabled(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_enabled = on;
}

bool TalResipSipLoggingHandler::isEnabled() const
{
    QMutexLocker lock(&m_mutex);
    return m_enabled;
}

void TalResipSipLoggingHandler::setLocalAddress(const QString &transport, const QString &address)
{
    QMutexLocker lock(&m_mutex);
    // Lower case matches the key transportOf makes from the peer.
    m_local.insert(transport.toLower(), address);
}

void TalResipSipLoggingHandler::outboundMessage(const QString &source,
                                                const QString &destination,
                                                const QByteArray &message)
{
    record(SipTexts::traceOutgoing, source, destination, message);
}

void TalResipSipLoggingHandler::outboundRetransmit()
{
}

void TalResipSipLoggingHandler::inboundMessage(const QString &source,
                                               const QString &destination,
                                               const QByteArray &message)
{
    record(SipTexts::traceIncoming, source, destination, message);
}

void TalResipSipLoggingHandler::record(const char *direction,
                                       const QString &source,
                                       const QString &destination,
                                       const QByteArray &message)
{
    if (!m_trace || !isEnabled())
        return;
    const QString text = QLatin1String(direction) + QLatin1String(SipTexts::traceSource) + source
        + QLatin1String("\r\n") + QLatin1String(SipTexts::traceDestination) + destination + QLatin1String("\r\n")
        + QLatin1String(SipTexts::traceMessage) + QString::fromLatin1(maskCredentials(message));
    QStringList out;
    {
        QMutexLocker lock(&m_mutex);
        // The filter compares the whole record, addresses included, so an identical message resent
        // within the window is only counted.
        out = m_traceRepeats.pass(text);
    }
    for (const QString &kept : qAsConst(out))
        m_trace->log(TRWL::PRIO_INFO, kept);
}

void TalResipSipLoggingHandler::writeLibrary(const QStringList &lines)
{
    // Credentials can show in the stack's own lines at high debug levels.
    if (m_library && !lines.isEmpty())
        m_library->log(TRWL::PRIO_INFO, QString::fromLatin1(maskCredentials(lines.join(QLatin1Char('\n')).toLatin1())));
}

QByteArray TalResipSipLoggingHandler::maskCredentials(const QByteArray &message)
{
    static const QRegularExpression header(QStringLiteral("^((?:Proxy-)?Authorization[ \\t]*:[ \\t]*)(\\S+)?.*$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::MultilineOption);
    // Latin-1 maps each byte to one character and back, so a body in any encoding comes out
    // unchanged.
    QString text = QString::fromLatin1(message);
    // Only the header part: a body is not a header.
    const int end = text.indexOf(QLatin1String("\r\n\r\n"));
    // Without a blank line all of the text counts as headers, which also covers the plain lines
    // from writeLibrary.
    QString head = end < 0 ? text : text.left(end);
    head.replace(QRegularExpression(QStringLiteral("\r$"), QRegularExpression::MultilineOption), QString());
    QStringList lines = head.split(QLatin1Char('\n'));
    bool masking = false;
    for (QString &line : lines) {
        // Folded continuation lines belong to the header above them.
        if (masking && (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))) {
            line.clear();
            continue;
        }
        const QRegularExpressionMatch m = header.match(line);
        // Stays set over several folded lines until the next unfolded one. "Authorization: Digest
        // username=..." keeps its name and "Digest"; the rest becomes the mask.
        masking = m.hasMatch();
        if (masking)
            line = m.captured(1) + m.captured(2) + QLatin1String(SipTexts::traceMasked);
    }
    lines.removeAll(QString());
    QString masked = lines.join(QLatin1String("\r\n"));
    if (end >= 0)
        masked += text.mid(end);
    return masked.toLatin1();
}

void TalResipSipLoggingHandler::libraryText(const QByteArray &fragment)
{
    struct Done {
        bool outgoing;
        QString local;
        QString peer;
        QByteArray message;
    };
    QStringList forLibrary;
    QList<Done> done;
    {
        // The stack may log from more than one thread: the message being rebuilt is guarded.
        QMutexLocker lock(&m_mutex);
        // A fragment may end in mid-line; the tail waits here for the newline in a later call.
        m_pending += fragment;
        int nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(nl);
            m_pending.remove(0, nl + 1);
            if (!m_inMessage) {
                // "send 563 bytes to udp/[127.0.0.1]:5060 at 08:27:59.382907:"
                const bool send = line.startsWith("send ");
                const int at = line.lastIndexOf(" at ");
                const int peerAt = line.indexOf(send ? " to " : " from ");
                if ((send || line.startsWith("recv ")) && line.contains(" bytes ") && peerAt > 0 && at > peerAt) {
                    const int start = peerAt + (send ? 4 : 6);
                    m_peer = QString::fromLatin1(line.mid(start, at - start));
                    m_outgoing = send;
                    m_inMessage = true;
                    m_lines.clear();
                } else if (!line.trimmed().isEmpty()) {
                    forLibrary += m_libraryRepeats.pass(QString::fromLatin1(line.trimmed()));
                }
                continue;
            }
            const QByteArray content = line.startsWith(kIndent) ? line.mid(kIndent.size()) : line;
            // Separators frame the message: the opening one finds m_lines empty and is skipped,
            // the next one closes the message. The state lives in members, so a message may span
            // many calls.
            if (content != kSeparator) {
                m_lines += content + "\r\n";
            } else if (!m_lines.isEmpty()) {
                done.append({m_outgoing, m_local.value(transportOf(m_peer)), m_peer, m_lines});
                m_inMessage = false;
                m_lines.clear();
            }
        }
    }
    // Runs unlocked because record takes m_mutex itself and would deadlock.
    for (const Done &d : qAsConst(done)) {
        if (d.outgoing)
            outboundMessage(d.local, d.peer, d.message);
        else
            inboundMessage(d.peer, d.local, d.message);
    }
    writeLibrary(forLibrary);
}

void TalResipSipLoggingHandler::attachToStackLog()
{
    // A second attach would save this handler as its own predecessor, and detaching would then
    // restore it instead of the earlier logger.
    if (m_attached)
        return;
    m_previousLogger = reinterpret_cast<void *>(su_log_default->log_logger);
    m_previousStream = su_log_default->log_stream;
    su_log_redirect(su_log_default, &stackLogger, this);
    m_attached = true;
}

void TalResipSipLoggingHandler::detachFromStackLog()
{
    if (!m_attached)
        return;
    // Another handler may have taken the log since: leave it to that one.
    if (su_log_default->log_stream == this)
        su_log_redirect(su_log_default, reinterpret_cast<su_logger_f *>(m_previousLogger), m_previousStream);
    m_attached = false;
}
