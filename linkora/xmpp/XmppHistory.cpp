/*
 * Asks the archive for messages by raw IQ tags and turns what comes back into one sorted list.
 * sendRequest opens a run and sendPage sends each page under a fresh id; results that pass
 * acceptsResult go into addMessage, and the IQ that closes a page reaches handleIq, which asks for
 * the next page or ends the run. A run ends there or in onTimeout; both clear the pending flag and
 * empty the collection before they emit, so a receiver may start a new request from its slot.
 */
#include "XmppHistory.h"

#include "HistoryEnd.h"
#include "XmppHistoryTexts.h"
#include "XmppLog.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtCore/QVector>

#include <gloox/error.h>
#include <gloox/iq.h>
#include <gloox/tag.h>

#include <algorithm>
#include <numeric>

namespace
{
// The wait for one page, not for the whole run: sendPage restarts the timer, so three slow pages
// may take nearly 15 seconds.
constexpr int kTimeoutMs = 5000;

std::string toStd(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// A Tag built with a parent belongs to it, so nothing is deleted here. A null type leaves the
// attribute out.
void addField(gloox::Tag *form, const char *var, const char *type, const std::string &value)
{
    auto *field = new gloox::Tag(form, "field");
    field->addAttribute("var", var);
    if (type)
        field->addAttribute("type", type);
    new gloox::Tag(field, "value", value);
}
} // namespace

XmppHistory::XmppHistory(QString logDir, QObject *parent)
    : QObject(parent)
    , m_timeoutTimer(new QTimer)
{
    m_timeoutTimer->setInterval(kTimeoutMs);
    m_timeoutTimer->setSingleShot(true);
    connect(m_timeoutTimer, &QTimer::timeout, this, &XmppHistory::onTimeout, Qt::DirectConnection);
    m_logger = XmppLog::createLogger(logDir, QStringLiteral("XmppHistory"));
}

XmppHistory::~XmppHistory()
{
    // Disconnected first, so that no timeout can reach an object being destroyed; the timer has no
    // parent and must be freed here.
    m_timeoutTimer->disconnect();
    m_timeoutTimer->stop();
    m_timeoutTimer->deleteLater();
    m_timeoutTimer = nullptr;
    XmppLog::releaseLogger(m_logger);
}

LogRecord XmppHistory::log(int priority) const
{
    return XmppLog::record(m_logger, priority);
}

void XmppHistory::setAccount(const QString &bareJid)
{
    m_account = bareJid;
}

void XmppHistory::sendRequest(QDateTime start)
{
    static const char sig[] = "void XmppHistory::sendRequest(QDateTime)";
    if (m_requestPending) {
        log(TRWL::PRIO_WARNING) << sig << XmppHistoryTexts::secondRequest << TRWL::endl;
        return;
    }
    m_requestPending = true;
    m_start = start;
    m_after.clear();
    m_pages = 0;
    sendPage();
}

void XmppHistory::sendPage()
{
    static const char sig[] = "void XmppHistory::sendRequest(QDateTime)";
    // One new id serves as IQ id and query id, so a late answer to an earlier page no longer
    // matches.
    m_requestId = QUuid::createUuid().toString();
    m_pageResults = 0;
    ++m_pages;

    auto *iq = new gloox::Tag("iq");
    iq->addAttribute("type", "set");
    iq->addAttribute("id", toStd(m_requestId));
    auto *query = new gloox::Tag(iq, "query");
    query->setXmlns(XmppHistoryTexts::mamNs);
    // The archive echoes the query id in every result: only those are ours.
    query->addAttribute("queryid", toStd(m_requestId));
    if (m_start.isValid()) {
        auto *form = new gloox::Tag(query, "x");
        form->setXmlns(XmppHistoryTexts::dataFormNs);
        form->addAttribute("type", "submit");
        addField(form, "FORM_TYPE", "hidden", XmppHistoryTexts::mamNs);
        // Archive times are UTC: a local time would shift the window. The
        // start is the first instant asked for, not the last one left out.
        const QDateTime from = m_start.toUTC();
        // For example, 14:00 at UTC+2 goes out as 12:00:00.000Z.
        addField(form, "start", nullptr, toStd(from.toString(QLatin1String(XmppHistoryTexts::startFormat))));
    }
    if (!m_after.empty()) {
        auto *set = new gloox::Tag(query, "set");
        set->setXmlns(XmppHistoryTexts::rsmNs);
        new gloox::Tag(set, "after", m_after);
    }
    log(TRWL::PRIO_INFO) << sig << XmppHistoryTexts::sending << TRWL::endl;
    emit sigSendTag(iq);
    m_timeoutTimer->start();
}

void XmppHistory::onTimeout()
{
    log(TRWL::PRIO_WARNING) << XmppHistoryTexts::onTimeoutSig << XmppHistoryTexts::timedOut << TRWL::endl;
    m_requestPending = false;
    // What the pages before brought is kept, and the caller learns the request is over.
    emit sigHistoryComplete(takeSorted());
}

// An answer without a sender comes from the user's own server on behalf of the account, so it
// counts as the account's.
bool XmppHistory::fromAccount(const QString &sender) const
{
    return sender.isEmpty() || sender == m_account;
}

bool XmppHistory::acceptsResult(const QString &queryId, const QString &sender) const
{
    return m_requestPending && !queryId.isEmpty() && queryId == m_requestId && fromAccount(sender);
}

// Checks nothing itself: ask acceptsResult first. A repeated id replaces the message but keeps its
// first place. Ids a, b, a give a the number 0 and b the number 1, while m_pageResults reaches 3.
void XmppHistory::addMessage(QString key, ChatMessage msg)
{
    msg.archiveId = key;
    m_messages.insert(key, msg);
    if (!m_arrival.contains(key))
        m_arrival.insert(key, m_arrived++);
    ++m_pageResults;
}

bool XmppHistory::handleIq(const gloox::IQ &iq)
{
    static const char sig[] = "virtual bool XmppHistory::handleIq(const gloox::IQ&)";
    if (fromStd(iq.id()) != m_requestId || !m_requestPending || !fromAccount(fromStd(iq.from().bare())))
        return false;
    m_timeoutTimer->stop();
    const gloox::Error *error = iq.error();
    if (error)
        log(TRWL::PRIO_ERROR) << sig << XmppHistoryTexts::requestError << fromStd(error->text()) << TRWL::endl;
    // The server gives the window a page at a time: the newest messages are on the last page.
    const HistoryEnd *end = iq.findExtension<HistoryEnd>(HistoryEnd::ExtensionType);
    // An id equal to m_after or a page without results would repeat the same question, so both end
    // the run. So does the cap: after the 200th page m_pages is 200 and no further one is sent.
    // Whatever was collected is still reported, even after an error.
    if (!error && end && !end->complete() && !end->lastId().empty() && end->lastId() != m_after && m_pageResults > 0
        && m_pages < maxPages) {
        m_after = end->lastId();
        sendPage();
        return true;
    }
    m_requestPending = false;
    emit sigHistoryComplete(takeSorted());
    return true;
}

ChatMessageList XmppHistory::takeSorted()
{
    // Archive ids say nothing about time: the stamps order the messages, the
    // server's own order those of the same second.
    ChatMessageList list = m_messages.values();
    // Both values() and this loop walk the map in key order, so order[i] belongs to list[i].
    QList<quint64> order;
    order.reserve(list.size());
    for (auto it = m_messages.cbegin(); it != m_messages.cend(); ++it)
        order << m_arrival.value(it.key());
    QVector<int> index(list.size());
    std::iota(index.begin(), index.end(), 0);
    // Stamps 10:05, 10:03, 10:03 with arrivals 2, 1, 0 give the index order 2, 1, 0. Arrival
    // numbers are distinct, so no two entries tie.
    std::sort(index.begin(), index.end(), [&](int a, int b) {
        const QDateTime &ta = list.at(a).deliveredTime;
        const QDateTime &tb = list.at(b).deliveredTime;
        if (ta != tb)
            return ta < tb;
        return order.at(a) < order.at(b);
    });
    ChatMessageList sorted;
    sorted.reserve(list.size());
    for (int i : index)
        sorted << list.at(i);
    m_messages.clear();
    m_arrival.clear();
    m_arrived = 0;
    return sorted;
}

void XmppHistory::handleIqID(const gloox::IQ &, int)
{
    qDebug() << XmppHistoryTexts::debugHere;
}
