// Test-only access to the caches of a library object that the dispatcher
// and the call tracking fill from server messages (extension list, service
// dial codes, tracked calls), and to its library-thread-only members.
// Call the tracked-call, request and handler functions in the library thread.
#pragma once

#include "Linkora.h"

#include <QtCore/QMutexLocker>

class LinkoraTestAccess
{
public:
    static void setExtensions(Linkora &linkora, const QStringList &extensions)
    {
        BuddyList list;
        for (const QString &exten : extensions) {
            BuddyEntry entry;
            entry.exten = exten;
            list.append(entry);
        }
        linkora.setExtenList(list);
    }

    static void setOutboundPrefix(Linkora &linkora, const QString &prefix)
    {
        QMutexLocker lock(&linkora.m_stateMutex);
        linkora.m_serviceDialCodes.clear();
        linkora.m_serviceDialCodes.insert(LINKORA::SDC_OUTBOUND_PREFIX, prefix);
    }

    static void setServiceDialCodes(Linkora &linkora, const ServicesDialCodesMap &codes)
    {
        QMutexLocker lock(&linkora.m_stateMutex);
        linkora.m_serviceDialCodes = codes;
    }

    // Library thread only: extension -> its SIP peers.
    static void setPeers(Linkora &linkora, const QMap<QString, QStringList> &peers)
    {
        linkora.m_extenToIdentities = peers;
    }

    static void clearServiceDialCodes(Linkora &linkora)
    {
        QMutexLocker lock(&linkora.m_stateMutex);
        linkora.m_serviceDialCodes.clear();
    }

    // Files a copy of `call` under its UID and SIP account.
    static void track(Linkora &linkora, const CallInfo &call)
    {
        QHash<QString, CallInfo *> &accounts = linkora.m_trackedCalls[call.callId];
        delete accounts.take(call.account);
        accounts.insert(call.account, new CallInfo(call));
    }

    // A UID that is a key without any record.
    static void trackWithoutRecords(Linkora &linkora, const QString &uid)
    {
        linkora.m_trackedCalls[uid];
    }

    static void clearTrackedCalls(Linkora &linkora)
    {
        for (auto &accounts : linkora.m_trackedCalls)
            qDeleteAll(accounts);
        linkora.m_trackedCalls.clear();
    }

    // The records of one UID in the table's iteration order.
    static QList<CallInfo> records(const Linkora &linkora, const QString &uid)
    {
        QList<CallInfo> list;
        for (const CallInfo *call : linkora.m_trackedCalls.value(uid))
            list.append(*call);
        return list;
    }

    static bool sendPlainRequest(Linkora &linkora, const QString &body)
    {
        return linkora.sendPlainRequest(body);
    }

    static bool sendRequest(Linkora &linkora, const QString &text, bool flush)
    {
        return linkora.sendRequest(text, flush);
    }

    static bool ackServerMessage(Linkora &linkora, const QString &uuid)
    {
        return linkora.ackServerMessage(uuid);
    }

    static void getCtiConfiguration(Linkora &linkora)
    {
        linkora.getCtiConfiguration();
    }

    static void onChatConfigReceived(Linkora &linkora, const ChatConfiguration &config)
    {
        linkora.onChatConfigReceived(config);
    }

    static void onAuthTokenReceived(Linkora &linkora, const QString &token, const QDateTime &validUntil)
    {
        linkora.onAuthTokenReceived(token, validUntil);
    }

    static void onAuthTokenError(Linkora &linkora, const QString &error)
    {
        linkora.onAuthTokenError(error);
    }

    static void onVoicemailListReceived(Linkora &linkora, const VoicemailMessageList &list)
    {
        linkora.onVoicemailListReceived(list);
    }

    // Call before the SMS request: a reply timer already running keeps its time.
    static void setSmsReplyTimeout(Linkora &linkora, int ms)
    {
        linkora.m_smsReplyTimeoutMs = ms;
    }

    // What a late queued readyRead does: read whatever the socket holds.
    static bool readData(Linkora &linkora)
    {
        return linkora.readData();
    }

    // Library thread only: runs `fn` as the handling of one read of the
    // socket, whose signals and acknowledgements are batched as a read's.
    template<typename Fn>
    static void inOneRead(Linkora &linkora, Fn fn)
    {
        const bool outermost = linkora.beginAckBatch();
        fn();
        linkora.endAckBatch(outermost);
    }
};
