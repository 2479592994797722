// Voicemail box requests, and the downloads of voicemail messages and of the
// rebranding package over connections of their own.
#include "Linkora.h"
#include "LinkoraSignalQueue.h"

#include "LinkoraFeatureTexts.h"
#include "RebrandingDownloader.h"
#include "Tracewell.h"
#include "VoicemailDownloader.h"
#include "VoicemailRequests.h"

#include <QtCore/QDebug>

namespace
{

// Asks for voicemail lists and changes, and runs the downloads to their end.
// m_voicemailListRequests remembers the kinds asked for in each list request, so that
// onVoicemailListReceived can cut the matching reply down. A download method creates a downloader,
// fills its fields, connects the result slots and gives it to queueDownload, which adds the
// cleanup slot and calls requestAccessToken_internal. The slots find their downloader through
// sender(). forgetPendingRequests drops the downloads, the remembered lists and the waiting text
// messages together.
const char kGettingVoicemail[] = "Getting voicemail messages";
const char kGettingMailbox[] = "Getting mailbox status";
const char kStartVoicemailDownload[] = "Start voicemail message download procedure";
const char kStartRebrandingDownload[] = "Start rebranding package download procedure";

// The server ignores a request for two of the three kinds and sends every
// message; such a list is cut down here to what was asked for.
bool asksForTwoKinds(int flags)
{
    using namespace LINKORA;
    // Compares for equality, so a single kind or all three together give false and their lists
    // pass unfiltered.
    return flags == (VM_FLAG_NEW | VM_FLAG_OLD) || flags == (VM_FLAG_NEW | VM_FLAG_URGENT)
        || flags == (VM_FLAG_OLD | VM_FLAG_URGENT);
}

// One matching kind is enough. With new and urgent asked for, an old urgent message stays and an
// old one that is not urgent goes.
bool isOfKinds(const VoicemailMessage &message, int flags)
{
    return ((flags & LINKORA::VM_FLAG_NEW) && message.isNew) || ((flags & LINKORA::VM_FLAG_OLD) && !message.isNew)
        || ((flags & LINKORA::VM_FLAG_URGENT) && message.isUrgent);
}

} // namespace

bool Linkora::getVoicemail(LINKORA::VmMsgTypeFlag types)
{
    static const char sig[] = "bool Linkora::getVoicemail(LINKORA::VmMsgTypeFlag)";
    if (!inLibraryThread()) {
        // The flag type must be known to Qt by this name before it can travel in a queued call.
        qRegisterMetaType<LINKORA::VmMsgTypeFlag>("LINKORA::VmMsgTypeFlag");
        return invokeQueued("getVoicemail", sig, Q_ARG(LINKORA::VmMsgTypeFlag, types));
    }
    log(TRWL::PRIO_INFO) << sig << kGettingVoicemail << TRWL::endl;
    VoiceMailListReqMsg request(LINKORA::vmMsgTypeFlagToString(types));
    // Only a request that went out is remembered. An entry without a reply would shift the queue,
    // and later lists would be filtered by the wrong kinds.
    if (sendRequest(request.toXml(m_apiVersion), false))
        m_voicemailListRequests.append(int(types));
    return true;
}

void Linkora::onVoicemailListReceived(const VoicemailMessageList &list)
{
    // Lists come in the order of the requests; one the client did not ask
    // for is passed on whole.
    const int flags =
        m_voicemailListRequests.isEmpty() ? int(LINKORA::VM_FLAG_ALL) : m_voicemailListRequests.takeFirst();
    if (!asksForTwoKinds(flags)) {
        m_signalQueue->emitSignal(&Linkora::sigVoicemailMsgList, list);
        return;
    }
    // The kept messages stay in the server's order. When none matches, the signal still goes out,
    // with an empty list, so the host gets its answer.
    VoicemailMessageList kept;
    for (const VoicemailMessage &message : list) {
        if (isOfKinds(message, flags))
            kept.append(message);
    }
    m_signalQueue->emitSignal(&Linkora::sigVoicemailMsgList, kept);
}

bool Linkora::getMailboxStatus()
{
    static const char sig[] = "bool Linkora::getMailboxStatus()";
    if (!inLibraryThread()) {
        return invokeQueued("getMailboxStatus", sig);
    }
    log(TRWL::PRIO_INFO) << sig << kGettingMailbox << TRWL::endl;
    sendRequest(MailboxStatusReqMsg().toXml(m_apiVersion), false);
    return true;
}

bool Linkora::downloadVoicemailMessage(const QString &id, const QString &uuid, const QString &directory)
{
    static const char sig[] =
        "bool Linkora::downloadVoicemailMessage(const QString &, const "
        "QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("downloadVoicemailMessage",
                            sig,
                            Q_ARG(QString, id),
                            Q_ARG(QString, uuid),
                            Q_ARG(QString, directory));
    }
    log(TRWL::PRIO_INFO) << sig << kStartVoicemailDownload << TRWL::endl;
    qDebug() << sig << kStartVoicemailDownload;
    // Created without a parent here; destroyDownloader or forgetPendingRequests schedules its
    // deletion.
    auto *downloader = new VoicemailDownloader(m_apiVersion, m_logger);
    downloader->messageId = id;
    downloader->messageUuid = uuid;
    downloader->outputDirectory = directory;
    // Connected before queueDownload adds destroyDownloader, since Qt calls slots in the order of
    // their connection.
    connect(downloader, &ZctisDownloader::sigFinished, this, &Linkora::onVoicemailDownloadCompleted);
    connect(downloader, &ZctisDownloader::sigError, this, &Linkora::onVoicemailDownloadFailed);
    queueDownload(downloader);
    return true;
}

bool Linkora::deleteVoicemailMessage(const QString &id)
{
    static const char sig[] = "bool Linkora::deleteVoicemailMessage(const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("deleteVoicemailMessage", sig, Q_ARG(QString, id));
    }
    const QString text = VoicemailDeleteReqMsg(id).toXml(m_apiVersion);
    sendRequest(text, false);
    qDebug() << text;
    return true;
}

bool Linkora::markVoicemailMessage(const QString &id, LINKORA::VmMsgType type)
{
    static const char sig[] = "bool Linkora::markVoicemailMessage(const QString &, LINKORA::VmMsgType)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::VmMsgType>("LINKORA::VmMsgType");
        return invokeQueued("markVoicemailMessage", sig, Q_ARG(QString, id), Q_ARG(LINKORA::VmMsgType, type));
    }
    QString kind = LINKORA::vmMsgTypeToString(type);
    // A type without a text of its own marks the message as old.
    if (kind.isEmpty())
        kind = LINKORA::vmMsgTypeToString(LINKORA::VM_MSG_OLD);
    const QString text = VoicemailMarkReqMsg(id, kind).toXml(m_apiVersion);
    sendRequest(text, false);
    qDebug() << text;
    return true;
}

bool Linkora::downloadRebrandingPackage(const QString &lastMd5, const QString &outputDir)
{
    static const char sig[] = "bool Linkora::downloadRebrandingPackage(const QString &, const QString &)";
    if (!inLibraryThread()) {
        return invokeQueued("downloadRebrandingPackage", sig, Q_ARG(QString, lastMd5), Q_ARG(QString, outputDir));
    }
    log(TRWL::PRIO_INFO) << sig << kStartRebrandingDownload << TRWL::endl;
    qDebug() << sig << kStartRebrandingDownload;
    auto *downloader = new RebrandingDownloader(m_apiVersion, m_logger);
    // Like the output directory, this must be set before queueDownload, which gets the request for
    // the transfer going.
    downloader->lastMd5 = lastMd5;
    downloader->outputDirectory = outputDir;
    connect(downloader, &ZctisDownloader::sigFinished, this, &Linkora::onRebrandingDownloadCompleted);
    queueDownload(downloader);
    return true;
}

void Linkora::onVoicemailDownloadCompleted()
{
    // sender() is null when no signal led here, and the cast also gives null for a downloader of
    // another kind; both end without a signal to the host.
    auto *downloader = qobject_cast<VoicemailDownloader *>(sender());
    if (!downloader)
        return;
    m_signalQueue->emitSignal(&Linkora::sigVoicemailDownloadCompleted,
                              downloader->messageId,
                              downloader->messageUuid,
                              downloader->outputFilePath());
}

void Linkora::onVoicemailDownloadFailed()
{
    auto *downloader = qobject_cast<VoicemailDownloader *>(sender());
    if (!downloader)
        return;
    m_signalQueue->emitSignal(&Linkora::sigVoicemailDownloadFailed, downloader->messageId, downloader->messageUuid);
}

void Linkora::onRebrandingDownloadCompleted()
{
    auto *downloader = qobject_cast<RebrandingDownloader *>(sender());
    if (!downloader)
        return;
    m_signalQueue->emitSignal(&Linkora::sigRebrandingDownloadCompleted, downloader->outputFilePath());
}

// Ends a downloader's life after success, error or disconnection, whichever comes first.
void Linkora::destroyDownloader()
{
    auto *downloader = qobject_cast<ZctisDownloader *>(sender());
    if (!downloader)
        return;
    // Cuts all connections first, so that a signal raised by close() cannot enter this slot again.
    // It also silences result slots that have not run yet, which is why they must be connected
    // earlier.
    downloader->disconnect();
    downloader->close();
    // The downloader is still emitting the signal that led here, so its deletion waits for the
    // event loop.
    downloader->deleteLater();
}

void Linkora::queueDownload(ZctisDownloader *downloader)
{
    // After the completion slot: on success the signal goes out first.
    connect(downloader, &ZctisDownloader::sigFinished, this, &Linkora::destroyDownloader);
    // Same order as for success: onVoicemailDownloadFailed reads the message id and reports before
    // the cleanup.
    connect(downloader, &ZctisDownloader::sigError, this, &Linkora::destroyDownloader);
    connect(downloader, &ZctisDownloader::sigDisconnected, this, &Linkora::destroyDownloader);
    // The list is what lets forgetPendingRequests reach downloads that have not ended.
    m_downloaders.append(downloader);
    requestAccessToken_internal();
}

void Linkora::forgetPendingRequests()
{
    for (ZctisDownloader *downloader : qAsConst(m_downloaders)) {
        // Entries can be null and are skipped.
        if (!downloader)
            continue;
        // Disconnecting before abort() keeps the host from getting a result signal for a download
        // that is merely dropped.
        downloader->disconnect();
        downloader->abort();
        downloader->deleteLater();
    }
    m_downloaders.clear();
    // Replies to these requests will not come any more; kept entries would be matched with the
    // lists of the next session.
    m_voicemailListRequests.clear();
    failPendingSms(QLatin1String(LinkoraFeatureTexts::smsConnectionLost));
}
