#include "XmppHistory.h"

#include "HistoryEnd.h"
#include "XmppHistoryTexts.h"
#include "XmppLog.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtCore/QUuid>

#include <gloox/error.h>
#include <gloox/iq.h>
#include <gloox/tag.h>

namespace
{
constexpr int kTimeoutMs = 5000;

std::string toStd(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString fromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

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
    m_requestId = QUuid::createUuid().toString();

    auto *iq = new gloox::Tag("iq");
    iq->addAttribute("type", "set");
    iq->addAttribute("id", toStd(m_requestId));
    auto *query = new gloox::Tag(iq, "query");
    query->setXmlns(XmppHistoryTexts::mamNs);
    // The archive echoes the query id in every result: only those are ours.
    query->addAttribute("queryid", toStd(m_requestId));
    if (start.isValid()) {
        auto *form = new gloox::Tag(query, "x");
        form->setXmlns(XmppHistoryTexts::dataFormNs);
        form->addAttribute("type", "submit");
        addField(form, "FORM_TYPE", "hidden", XmppHistoryTexts::mamNs);
        // Archive times are UTC: a local time would shift the window.
        const QString from = start.toUTC().addMSecs(1).toString(QLatin1String(XmppHistoryTexts::startFormat));
        addField(form, "start", nullptr, toStd(from));
    }
    log(TRWL::PRIO_INFO) << sig << XmppHistoryTexts::sending << TRWL::endl;
    emit sigSendTag(iq);
    m_timeoutTimer->start();
}

void XmppHistory::onTimeout()
{
    log(TRWL::PRIO_WARNING) << XmppHistoryTexts::onTimeoutSig << XmppHistoryTexts::timedOut << TRWL::endl;
    m_requestPending = false;
}

bool XmppHistory::fromAccount(const QString &sender) const
{
    return sender.isEmpty() || sender == m_account;
}

bool XmppHistory::acceptsResult(const QString &queryId, const QString &sender) const
{
    return m_requestPending && !queryId.isEmpty() && queryId == m_requestId && fromAccount(sender);
}

void XmppHistory::addMessage(QString key, ChatMessage msg)
{
    m_messages.insert(key, msg);
}

bool XmppHistory::handleIq(const gloox::IQ &iq)
{
    static const char sig[] = "virtual bool XmppHistory::handleIq(const gloox::IQ&)";
    if (fromStd(iq.id()) != m_requestId || !m_requestPending || !fromAccount(fromStd(iq.from().bare())))
        return false;
    m_requestPending = false;
    m_timeoutTimer->stop();
    if (const gloox::Error *error = iq.error())
        log(TRWL::PRIO_ERROR) << sig << XmppHistoryTexts::requestError << fromStd(error->text()) << TRWL::endl;
    emit sigHistoryComplete(m_messages.values());
    return true;
}

void XmppHistory::handleIqID(const gloox::IQ &, int)
{
    qDebug() << XmppHistoryTexts::debugHere;
}
