// Voicemail and rebranding downloads.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::getVoicemail(LINKORA::VmMsgTypeFlag types)
{
    static const char sig[] = "bool Linkora::getVoicemail(LINKORA::VmMsgTypeFlag)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::VmMsgTypeFlag>("LINKORA::VmMsgTypeFlag");
        return invokeQueued("getVoicemail", sig, Q_ARG(LINKORA::VmMsgTypeFlag, types));
    }
    return notImplementedYet(sig);
}

bool Linkora::getMailboxStatus()
{
    static const char sig[] = "bool Linkora::getMailboxStatus()";
    if (!inLibraryThread()) {
        return invokeQueued("getMailboxStatus", sig);
    }
    return notImplementedYet(sig);
}

bool Linkora::downloadVoicemailMessage(
    const QString& id, const QString& uuid, const QString& directory)
{
    static const char sig[] = "bool Linkora::downloadVoicemailMessage(const QString &, const "
                              "QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("downloadVoicemailMessage", sig, Q_ARG(QString, id),
            Q_ARG(QString, uuid), Q_ARG(QString, directory));
    }
    return notImplementedYet(sig);
}

bool Linkora::deleteVoicemailMessage(const QString& id)
{
    static const char sig[] = "bool Linkora::deleteVoicemailMessage(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("deleteVoicemailMessage", sig, Q_ARG(QString, id));
    }
    return notImplementedYet(sig);
}

bool Linkora::markVoicemailMessage(const QString& id, LINKORA::VmMsgType type)
{
    static const char sig[]
        = "bool Linkora::markVoicemailMessage(const QString &, LINKORA::VmMsgType)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::VmMsgType>("LINKORA::VmMsgType");
        return invokeQueued(
            "markVoicemailMessage", sig, Q_ARG(QString, id), Q_ARG(LINKORA::VmMsgType, type));
    }
    return notImplementedYet(sig);
}

bool Linkora::downloadRebrandingPackage(const QString& lastMd5, const QString& outputDir)
{
    static const char sig[]
        = "bool Linkora::downloadRebrandingPackage(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued(
            "downloadRebrandingPackage", sig, Q_ARG(QString, lastMd5), Q_ARG(QString, outputDir));
    }
    return notImplementedYet(sig);
}
