// Queues and their statistics.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::getQueueList()
{
    static const char sig[] = "bool Linkora::getQueueList()";
    if (!inLibraryThread()) {
        return invokeQueued("getQueueList", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::getAllQueuesStats()
{
    static const char sig[] = "bool Linkora::getAllQueuesStats()";
    if (!inLibraryThread()) {
        return invokeQueued("getAllQueuesStats", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::getAllQueuePeriodicStats(
    LINKORA::PeriodType period, const QDateTime& startDate, const QDateTime& endDate)
{
    static const char sig[] = "bool Linkora::getAllQueuePeriodicStats(LINKORA::PeriodType, const "
                              "QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getAllQueuePeriodicStats", sig, Q_ARG(LINKORA::PeriodType, period),
            Q_ARG(QDateTime, startDate), Q_ARG(QDateTime, endDate));
    }
    return notImplementedYet(sig);
}

bool Linkora::getAllQueueOperatorPeriodicStats(
    LINKORA::PeriodType period, const QDateTime& startDate, const QDateTime& endDate)
{
    static const char sig[] = "bool Linkora::getAllQueueOperatorPeriodicStats(LINKORA::PeriodType, "
                              "const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getAllQueueOperatorPeriodicStats", sig,
            Q_ARG(LINKORA::PeriodType, period), Q_ARG(QDateTime, startDate),
            Q_ARG(QDateTime, endDate));
    }
    return notImplementedYet(sig);
}

bool Linkora::getQueuePeriodicStats(const QStringList& queueList, LINKORA::PeriodType period,
    const QDateTime& startDate, const QDateTime& endDate)
{
    static const char sig[] = "bool Linkora::getQueuePeriodicStats(const QStringList &, "
                              "LINKORA::PeriodType, const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getQueuePeriodicStats", sig, Q_ARG(QStringList, queueList),
            Q_ARG(LINKORA::PeriodType, period), Q_ARG(QDateTime, startDate),
            Q_ARG(QDateTime, endDate));
    }
    return notImplementedYet(sig);
}

bool Linkora::getQueueOperatorPeriodicStats(const QMap<QString, QStringList>& queueOperatorMap,
    LINKORA::PeriodType period, const QDateTime& startDate, const QDateTime& endDate)
{
    static const char sig[]
        = "bool Linkora::getQueueOperatorPeriodicStats(const QMap<QString, QStringList> &, "
          "LINKORA::PeriodType, const QDateTime &, const QDateTime &)";
    if (!inLibraryThread()) {
        qRegisterMetaType<QMap<QString, QStringList>>("QMap<QString,QStringList>");
        qRegisterMetaType<LINKORA::PeriodType>("LINKORA::PeriodType");
        return invokeQueued("getQueueOperatorPeriodicStats", sig,
            QArgument<QMap<QString, QStringList>>("QMap<QString,QStringList>", queueOperatorMap),
            Q_ARG(LINKORA::PeriodType, period), Q_ARG(QDateTime, startDate),
            Q_ARG(QDateTime, endDate));
    }
    return notImplementedYet(sig);
}

bool Linkora::addQueueDynamicMember(const QString& queueId, const QString& member, int penalty)
{
    static const char sig[]
        = "bool Linkora::addQueueDynamicMember(const QString &, const QString &, int)";
    if (!inLibraryThread()) {
        return invokeQueued("addQueueDynamicMember", sig, Q_ARG(QString, queueId),
            Q_ARG(QString, member), Q_ARG(int, penalty));
    }
    return notImplementedYet(sig);
}

bool Linkora::removeQueueDynamicMember(const QString& queueId, const QString& member)
{
    static const char sig[]
        = "bool Linkora::removeQueueDynamicMember(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued(
            "removeQueueDynamicMember", sig, Q_ARG(QString, queueId), Q_ARG(QString, member));
    }
    return notImplementedYet(sig);
}

bool Linkora::pauseQueues(
    bool pause, const QString& extension, const QString& reason, const QString& queue)
{
    static const char sig[]
        = "bool Linkora::pauseQueues(bool, const QString &, const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("pauseQueues", sig, Q_ARG(bool, pause), Q_ARG(QString, extension),
            Q_ARG(QString, reason), Q_ARG(QString, queue));
    }
    return notImplementedYet(sig);
}

bool Linkora::pauseOperators(
    bool pause, const QStringList& members, const QString& reason, const QString& queue)
{
    static const char sig[] = "bool Linkora::pauseOperators(bool, const QStringList &, const "
                              "QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("pauseOperators", sig, Q_ARG(bool, pause), Q_ARG(QStringList, members),
            Q_ARG(QString, reason), Q_ARG(QString, queue));
    }
    return notImplementedYet(sig);
}
