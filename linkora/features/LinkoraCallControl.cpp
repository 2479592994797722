// Call control requests.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::newCall(QString number, LINKORA::NumberOutgoingPrefix prefix, QString identity)
{
    static const char sig[]
        = "bool Linkora::newCall(QString, LINKORA::NumberOutgoingPrefix, QString)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::NumberOutgoingPrefix>("LINKORA::NumberOutgoingPrefix");
        return invokeQueued(
            "newCall", sig, Q_ARG(QString, number), Q_ARG(LINKORA::NumberOutgoingPrefix, prefix));
    }
    Q_UNUSED(identity)
    return notImplementedYet(sig);
}

bool Linkora::newCallToMobile(
    QString number, LINKORA::NumberOutgoingPrefix prefix, QString identity)
{
    static const char sig[]
        = "bool Linkora::newCallToMobile(QString, LINKORA::NumberOutgoingPrefix, QString)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::NumberOutgoingPrefix>("LINKORA::NumberOutgoingPrefix");
        return invokeQueued("newCallToMobile", sig, Q_ARG(QString, number),
            Q_ARG(LINKORA::NumberOutgoingPrefix, prefix));
    }
    Q_UNUSED(identity)
    return notImplementedYet(sig);
}

bool Linkora::hangupCall(QString callid, QString reason)
{
    static const char sig[] = "bool Linkora::hangupCall(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("hangupCall", sig, Q_ARG(QString, callid), Q_ARG(QString, reason));
    }
    return notImplementedYet(sig);
}

bool Linkora::hangupChannel(QString channel, QString reason, QString authToken)
{
    static const char sig[] = "bool Linkora::hangupChannel(QString, QString, QString)";
    if (!inLibraryThread()) {
        invokeQueued("hangupChannel", nullptr, Q_ARG(QString, channel), Q_ARG(QString, reason),
            Q_ARG(QString, authToken));
        return true;
    }
    return notImplementedYet(sig);
}

bool Linkora::refuseCall(QString callid, QString identity)
{
    static const char sig[] = "bool Linkora::refuseCall(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("refuseCall", sig, Q_ARG(QString, callid), Q_ARG(QString, identity));
    }
    return notImplementedYet(sig);
}

bool Linkora::cancelCall(QString callid)
{
    static const char sig[] = "bool Linkora::cancelCall(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("cancelCall", sig, Q_ARG(QString, callid));
    }
    return notImplementedYet(sig);
}

bool Linkora::muteCall(QString callid)
{
    static const char sig[] = "bool Linkora::muteCall(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("muteCall", sig, Q_ARG(QString, callid));
    }
    return notImplementedYet(sig);
}

bool Linkora::holdonCall(QString callid)
{
    static const char sig[] = "bool Linkora::holdonCall(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("holdonCall", sig, Q_ARG(QString, callid));
    }
    return notImplementedYet(sig);
}

bool Linkora::retrieveCall(QString callid)
{
    static const char sig[] = "bool Linkora::retrieveCall(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("retrieveCall", sig, Q_ARG(QString, callid));
    }
    return notImplementedYet(sig);
}

bool Linkora::redirectCall(QString callid, QString toNumber)
{
    static const char sig[] = "bool Linkora::redirectCall(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("redirectCall", sig, Q_ARG(QString, callid), Q_ARG(QString, toNumber));
    }
    return notImplementedYet(sig);
}

bool Linkora::redirectCallToMobile(const QString& callid)
{
    static const char sig[] = "bool Linkora::redirectCallToMobile(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("redirectCallToMobile", sig, Q_ARG(QString, callid));
    }
    return notImplementedYet(sig);
}

bool Linkora::transferCallWithOffer(const QString& callid, const QString& toNumber)
{
    static const char sig[]
        = "bool Linkora::transferCallWithOffer(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued(
            "transferCallWithOffer", sig, Q_ARG(QString, callid), Q_ARG(QString, toNumber));
    }
    return notImplementedYet(sig);
}

bool Linkora::transferCallNoOffer(const QString& callid, const QString& toNumber)
{
    static const char sig[] = "bool Linkora::transferCallNoOffer(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued(
            "transferCallNoOffer", sig, Q_ARG(QString, callid), Q_ARG(QString, toNumber));
    }
    return notImplementedYet(sig);
}

bool Linkora::parkCall(const QString& callid)
{
    static const char sig[] = "bool Linkora::parkCall(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("parkCall", sig, Q_ARG(QString, callid));
    }
    return notImplementedYet(sig);
}

bool Linkora::bridgeCalls(const QString& callid1, const QString& callid2)
{
    static const char sig[] = "bool Linkora::bridgeCalls(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("bridgeCalls", sig, Q_ARG(QString, callid1), Q_ARG(QString, callid2));
    }
    return notImplementedYet(sig);
}
