#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

namespace
{
constexpr char sigIncoming[] = "void ZPGui::onCtisIncomingCall(const IncomingCallEvent &)";
constexpr char logCtisIncoming[] = "CTIS incoming call: uid:";
constexpr char logNotifyIncoming[] = "Notify incoming call from";
constexpr char logNotCallee[] = "Got incoming notification, but I'm not the callee!!!";
constexpr char logEnd[] = "End";
} // namespace

QStringList ZPGui::getAccountNames() const
{
    QStringList names;
    if (m_settingsDialog) {
        for (const IdentityEntry &identity : m_settingsDialog->getAccountList())
            names << identity.name;
    }
    return names;
}

void ZPGui::onCtisIncomingCall(const IncomingCallEvent &event)
{
    if (!m_zctic || !m_settingsDialog)
        return;
    const QString masked = Linkora::numAnonymizer(event.remote);
    if (logger) {
        *logger << TRWL::PRIO_INFO << sigIncoming << logCtisIncoming << event.uid << "remoteNum:" << masked
                << TRWL::endl;
        *logger << TRWL::PRIO_DETAIL << sigIncoming << "uid:" << event.uid << "remoteNum:" << masked
                << "remoteName:" << (event.remoteName == event.remote ? masked : event.remoteName)
                << "remoteChannel:" << event.remoteChannel << "calledNum:" << event.calledNum
                << "localChannel:" << event.localChannel << "account:" << event.sipAccount
                << "callType:" << int(event.callAttributes) << "queueId:" << event.queue << "groupId:" << event.group
                << TRWL::endl;
    }
    const QStringList accounts = getAccountNames();
    bool mine = (event.sipAccount.isEmpty() && accounts.isEmpty()) || accounts.contains(event.sipAccount);
    if (mine && isPhoneDriven()) {
        const QString selected = m_settingsDialog->getSelectedAccount();
        mine = selected.isEmpty() || selected == event.sipAccount;
    }
    if (!mine) {
        if (logger)
            *logger << TRWL::PRIO_WARNING << sigIncoming << logNotCallee << "account:" << event.sipAccount
                    << TRWL::endl;
        return;
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigIncoming << logNotifyIncoming
                << (event.callAttributes.testFlag(LINKORA::FROM_LOCAL_EXTEN) && extenDetailsMap.contains(event.remote)
                        ? event.remote
                        : masked)
                << TRWL::endl;

    const QString queueName =
        event.callAttributes.testFlag(LINKORA::TO_QUEUE) ? resolveQueueName(event.queue) : QString();
    const QString groupName;
    auto process = [&](qint64 lineId) {
        processIncomingCall(lineId,
                            event.uid,
                            event.remote,
                            event.remoteName,
                            event.remoteChannel,
                            event.calledNum,
                            event.localChannel,
                            event.callAttributes,
                            queueName,
                            groupName);
    };
    if (!isPhoneDriven()) {
        process(computeLineIdFromChannel(event.localChannel));
    } else {
        ZctiCallDetails *record = pendingIncomingCallsMap.value(event.remote);
        const bool phoneFirst = record != nullptr;
        if (!record) {
            record = new ZctiCallDetails;
            pendingIncomingCallsMap.insert(event.remote, record);
        }
        record->uid = event.uid;
        record->direction = 1;
        record->callType = int(event.callAttributes);
        record->remoteNum = event.remote;
        record->remoteName = event.remoteName;
        record->calledNum = event.calledNum;
        record->calleeAccount = event.sipAccount;
        record->localChannel = event.localChannel;
        record->remoteChannel = event.remoteChannel;
        record->queueName = queueName;
        record->groupName = groupName;
        if (phoneFirst)
            process(record->lineId);
    }
    if (logger)
        *logger << TRWL::PRIO_INFO << sigIncoming << logEnd << TRWL::endl;
}

void ZPGui::onCtisOutgoingCall(const OriginateCallEvent &)
{
}

void ZPGui::onCtisCallEstablished(const AnsweredCallEvent &)
{
}

void ZPGui::onCtisCallFinished(const FinishedCallEvent &)
{
}

void ZPGui::onCtisMissedCall(const MissedCallEvent &)
{
}

void ZPGui::onCtisColpUpdate(const ColpUpdateEvent &)
{
}

void ZPGui::onCtisCallLocalInfoUpdate(const CallLocalInfoUpdateEvent &)
{
}

void ZPGui::onChannelStatusRecvd(const ChannelStatus &)
{
}
