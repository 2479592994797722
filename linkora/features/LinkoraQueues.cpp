// Queue lists, queue statistics, queue membership and pauses. None of these
// requests has a message class: the bodies are written here, every value
// escaped (xmlTextElement), and sent as plain requests.
#include "Linkora.h"

#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"
#include "Tracewell.h"
#include "ZXmlMessage.h"

#include <QtCore/QDebug>

namespace
{

constexpr char gettingAllQueuesPeriodic[] = "Getting ALL Queues periodic stats.";
constexpr char gettingAllOperatorsPeriodic[] = "Getting ALL Queues Operators periodic stats.";
constexpr char gettingQueuePeriodic[] = "Getting Queue periodic stats.";
constexpr char gettingOperatorPeriodic[] = "Getting Queue operator periodic stats.";
// Goes with a false answer: the two requests over all queues are not sent without the feature.
constexpr char noCumulativeStats[] = "PBX doesn't support cumulative periodic stats!";
// Only a note in the log: the methods for named queues carry on with one request for each queue or
// operator.
constexpr char cumulativeStatsUnused[] =
    "PBX support cumulative periodic stats! Still using old implementation instead!!!";

// A named period goes without dates, a custom one with its dates only.
QString periodBlock(LINKORA::PeriodType period, const QDateTime &start, const QDateTime &end)
{
    // For a named period both dates are ignored, even valid ones.
    if (period != LINKORA::PERIOD_CUSTOM)
        return xmlTextElement(QStringLiteral("Period"), LINKORA::periodTypeToString(period));
    // Each date stands on its own: a valid start with an invalid end gives only StartDate, and two
    // invalid dates give an empty block, so the request then names no period at all.
    QString block;
    if (start.isValid())
        block += xmlTextElement(QStringLiteral("StartDate"), start.toString(ZCONST::DATE_FORMAT()));
    if (end.isValid())
        block += xmlTextElement(QStringLiteral("EndDate"), end.toString(ZCONST::DATE_FORMAT()));
    return block;
}

// The content goes in as it is, because it is already XML. A raw value has to pass through
// xmlTextElement() first, or a "&" or "<" in it would break the message.
QString element(const QString &name, const QString &content)
{
    return xmlStartTag(name) + content + xmlEndTag(name);
}

// Writes one Operator element per entry, then Status, which is always there, then Reason and Queue
// only if they are not empty. Operator "201", paused, no reason and queue "5" give Operator 201,
// Status true, Queue 5. An empty operator list gives a body that names no operator, which
// pauseQueues() uses for the own extension.
QString pauseBody(const QStringList &operators, bool paused, const QString &reason, const QString &queueId)
{
    QString body;
    for (const QString &op : operators)
        body += xmlTextElement(QStringLiteral("Operator"), op);
    body += xmlTextElement(QStringLiteral("Status"), paused ? QStringLiteral("true") : QStringLiteral("false"));
    if (!reason.isEmpty())
        body += xmlTextElement(QStringLiteral("Reason"), reason);
    if (!queueId.isEmpty())
        body += xmlTextElement(QStringLiteral("Queue"), queueId);
    return element(QStringLiteral("PauseQueues"), body);
}

} // namespace

bool Linkora::serverApiAtLeast52() const
{
    // Version 5.2 itself counts as new enough. The versions must not be compared as plain text,
    // which would put "5.10" before "5.2".
    return LINKORA::compareVersions(m_serverApiVersion, QStringLiteral("5.2")) >= 0;
}

bool Linkora::getQueueList()
{
    static const char sig[] = "bool Linkora::getQueueList()";
    if (!inLibraryThread()) {
        return invokeQueued("getQueueList", sig);
    }
    // The server's version decides the name of the request, not just its form.
    sendPlainRequest(serverApiAtLeast52() ? QStringLiteral("<GetQueueList/>") : QStringLiteral("<GetQueues/>"));
    return true;
}

bool Linkora::getAllQueuesStats()
{
    static const char sig[] = "bool Linkora::getAllQueuesStats()";
    if (!inLibraryThread()) {
        return invokeQueued("getAllQueuesStats", sig);
    }
    // To an XML parser both spellings are the same empty element; only the text sent differs.
    sendPlainRequest(serverApiAtLeast52() ? QStringLiteral("<GetQueuesStats/>")
                                          : QStringLiteral("<GetQueuesStats></GetQueuesStats>"));
    return true;
}

// One request covers all queues, which needs the cumulative feature on the PBX. The false for a
// missing feature reaches only a caller in the library thread; others get the result of
// invokeQueued().
bool Linkora::getAllQueuePeriodicStats(LINKORA::PeriodType period, const QDateTime &startDate, const QDateTime &endDate)
{
    static const char sig[] =
        "bool Linkora::getAllQueuePeriodicStats(LINKORA::PeriodType, const "
        "QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getAllQueuePeriodicStats",
                            sig,
                            Q_ARG(LINKORA::PeriodType, period),
                            Q_ARG(QDateTime, startDate),
                            Q_ARG(QDateTime, endDate));
    }
    log(TRWL::PRIO_INFO) << sig << gettingAllQueuesPeriodic << TRWL::endl;
    if (!(m_features & LINKORA::FEATURE_CUMULATIVE_STATS)) {
        log(TRWL::PRIO_ERROR) << sig << noCumulativeStats << TRWL::endl;
        return false;
    }
    // The same element name as in getQueuePeriodicStats(); the absence of a Queue element is what
    // makes it a request for all queues.
    sendPlainRequest(element(QStringLiteral("GetQueuesPeriodicStats"), periodBlock(period, startDate, endDate)));
    return true;
}

bool Linkora::getAllQueueOperatorPeriodicStats(LINKORA::PeriodType period,
                                               const QDateTime &startDate,
                                               const QDateTime &endDate)
{
    static const char sig[] =
        "bool Linkora::getAllQueueOperatorPeriodicStats(LINKORA::PeriodType, "
        "const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getAllQueueOperatorPeriodicStats",
                            sig,
                            Q_ARG(LINKORA::PeriodType, period),
                            Q_ARG(QDateTime, startDate),
                            Q_ARG(QDateTime, endDate));
    }
    log(TRWL::PRIO_INFO) << sig << gettingAllOperatorsPeriodic << TRWL::endl;
    // Tested after the thread switch, so the features are read in the library thread.
    if (!(m_features & LINKORA::FEATURE_CUMULATIVE_STATS)) {
        log(TRWL::PRIO_ERROR) << sig << noCumulativeStats << TRWL::endl;
        return false;
    }
    // Plural "Operators" here, singular in getQueueOperatorPeriodicStats(): these are two
    // different requests.
    sendPlainRequest(element(QStringLiteral("GetOperatorsPeriodicStats"), periodBlock(period, startDate, endDate)));
    return true;
}

// Sends one request per queue and skips empty names: "10", "" and "20" give two requests. An empty
// list sends nothing and still answers true.
bool Linkora::getQueuePeriodicStats(const QStringList &queueList,
                                    LINKORA::PeriodType period,
                                    const QDateTime &startDate,
                                    const QDateTime &endDate)
{
    static const char sig[] =
        "bool Linkora::getQueuePeriodicStats(const QStringList &, "
        "LINKORA::PeriodType, const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getQueuePeriodicStats",
                            sig,
                            Q_ARG(QStringList, queueList),
                            Q_ARG(LINKORA::PeriodType, period),
                            Q_ARG(QDateTime, startDate),
                            Q_ARG(QDateTime, endDate));
    }
    log(TRWL::PRIO_INFO) << sig << gettingQueuePeriodic << TRWL::endl;
    if (m_features & LINKORA::FEATURE_CUMULATIVE_STATS)
        log(TRWL::PRIO_ERROR) << sig << cumulativeStatsUnused << TRWL::endl;
    // The period is the same for every queue, so its block is built once before the loop.
    const QString block = periodBlock(period, startDate, endDate);
    for (const QString &queue : queueList) {
        if (queue.isEmpty())
            continue;
        sendPlainRequest(
            element(QStringLiteral("GetQueuesPeriodicStats"), xmlTextElement(QStringLiteral("Queue"), queue) + block));
    }
    return true;
}

// Sends one request for each pair of queue and operator. Queue "10" with operators "201" and "202"
// and queue "20" with "201" give three requests.
bool Linkora::getQueueOperatorPeriodicStats(const QueueOperMap &queueOperatorMap,
                                            LINKORA::PeriodType period,
                                            const QDateTime &startDate,
                                            const QDateTime &endDate)
{
    static const char sig[] =
        "bool Linkora::getQueueOperatorPeriodicStats(const QMap<QString, QStringList> &, "
        "LINKORA::PeriodType, const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        // Registered under the same text as the argument below. The alias has no comma, whereas
        // the full map type would be split in two by a macro such as Q_ARG.
        qRegisterMetaType<QueueOperMap>("QueueOperMap");
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getQueueOperatorPeriodicStats",
                            sig,
                            QArgument<QueueOperMap>("QueueOperMap", queueOperatorMap),
                            Q_ARG(LINKORA::PeriodType, period),
                            Q_ARG(QDateTime, startDate),
                            Q_ARG(QDateTime, endDate));
    }
    log(TRWL::PRIO_INFO) << sig << gettingOperatorPeriodic << TRWL::endl;
    if (m_features & LINKORA::FEATURE_CUMULATIVE_STATS)
        log(TRWL::PRIO_ERROR) << sig << cumulativeStatsUnused << TRWL::endl;
    const QString block = periodBlock(period, startDate, endDate);
    for (auto it = queueOperatorMap.cbegin(); it != queueOperatorMap.cend(); ++it) {
        // An empty queue name drops all its operators as well; an empty operator below drops only
        // itself.
        if (it.key().isEmpty())
            continue;
        for (const QString &op : it.value()) {
            if (op.isEmpty())
                continue;
            sendPlainRequest(element(QStringLiteral("GetOperatorPeriodicStats"),
                                     xmlTextElement(QStringLiteral("Queue"), it.key())
                                         + xmlTextElement(QStringLiteral("Operator"), op) + block));
        }
    }
    return true;
}

bool Linkora::addQueueDynamicMember(const QString &queueId, const QString &operatorNum, int penalty)
{
    static const char sig[] = "bool Linkora::addQueueDynamicMember(const QString &, const QString &, int)";
    if (!inLibraryThread()) {
        return invokeQueued("addQueueDynamicMember",
                            sig,
                            Q_ARG(QString, queueId),
                            Q_ARG(QString, operatorNum),
                            Q_ARG(int, penalty));
    }
    QString body =
        xmlTextElement(QStringLiteral("QueueId"), queueId) + xmlTextElement(QStringLiteral("Operator"), operatorNum);
    // A negative penalty means none given, and the element is left out; 0 is a real value and is
    // sent.
    if (penalty >= 0)
        body += xmlTextElement(QStringLiteral("Penalty"), QString::number(penalty));
    sendPlainRequest(element(QStringLiteral("QueueDynamicMemberAdd"), body));
    return true;
}

bool Linkora::removeQueueDynamicMember(const QString &queueId, const QString &operatorNum)
{
    static const char sig[] = "bool Linkora::removeQueueDynamicMember(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("removeQueueDynamicMember", sig, Q_ARG(QString, queueId), Q_ARG(QString, operatorNum));
    }
    sendPlainRequest(element(QStringLiteral("QueueDynamicMemberRemove"),
                             xmlTextElement(QStringLiteral("QueueId"), queueId)
                                 + xmlTextElement(QStringLiteral("Operator"), operatorNum)));
    return true;
}

// Turns an extension into the operators to pause; an empty one means the own extension. If "201"
// has two identities and is not the own extension, a server from 5.2 on gets one request naming
// both, an older one gets two requests.
bool Linkora::pauseQueues(bool paused, const QString &exten, const QString &reason, const QString &queueId)
{
    static const char sig[] = "bool Linkora::pauseQueues(bool, const QString &, const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("pauseQueues",
                            sig,
                            Q_ARG(bool, paused),
                            Q_ARG(QString, exten),
                            Q_ARG(QString, reason),
                            Q_ARG(QString, queueId));
    }
    // For the own extension a newer server needs no operator names, so the identities are not
    // looked up and the list stays empty.
    if (serverApiAtLeast52() && (exten.isEmpty() || exten == m_exten))
        return pauseOperators(paused, QStringList(), reason, queueId);
    // An unknown extension gives an empty list, and value() adds no entry to the map.
    const QStringList peers = m_extenToIdentities.value(exten.isEmpty() ? m_exten : exten);
    // An empty list must not go on: from 5.2 it would send a body without operators, the same as
    // for the own extension. So nothing is sent for an unknown extension, and the answer is still
    // true.
    if (!peers.isEmpty())
        pauseOperators(paused, peers, reason, queueId);
    return true;
}

bool Linkora::pauseOperators(bool paused, const QStringList &opList, const QString &reason, const QString &queueId)
{
    static const char sig[] =
        "bool Linkora::pauseOperators(bool, const QStringList &, const "
        "QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("pauseOperators",
                            sig,
                            Q_ARG(bool, paused),
                            Q_ARG(QStringList, opList),
                            Q_ARG(QString, reason),
                            Q_ARG(QString, queueId));
    }
    // From 5.2 on, one request holds all operators, and it is sent even when the list is empty.
    if (serverApiAtLeast52()) {
        sendPlainRequest(pauseBody(opList, paused, reason, queueId));
        return true;
    }
    // Older servers get one request per operator, each with the same status, reason and queue; an
    // empty list therefore sends nothing.
    for (const QString &op : opList)
        sendPlainRequest(pauseBody(QStringList{op}, paused, reason, queueId));
    return true;
}
