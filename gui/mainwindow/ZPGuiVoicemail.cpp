/*
 * Keeps the mail button and the list of voicemail rows in step with the server. A status change
 * sets the button from the count of new messages and, while logged in, requests the full message
 * list; that list then decides which rows go, stay or are added. Rows are found by message id in
 * voicemailRows, which also routes download results to the right row.
 */
#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiChatTexts.h"
#include "ZctiLogger.h"
#include "wdgVoicemailLine.h"

#include <QtCore/QDebug>
#include <QtCore/QSet>

using namespace ZPGuiChatTexts;

void ZPGui::refreshVoicemailStatus()
{
    if (logger)
        *logger << TRWL::PRIO_DETAIL << sigRefreshVoicemail << logVoicemailRefresh << TRWL::endl;
    if (m_zctic && m_loggedIn)
        m_zctic->getMailboxStatus();
}

void ZPGui::onMailboxStatusChanged(const MailboxStatus &status)
{
    if (m_zctic && m_loggedIn)
        m_zctic->getVoicemail(LINKORA::VM_FLAG_ALL);
    recvdMailBoxStatus(status.waiting, status.newMsgCount, status.oldMsgCount);
}

void ZPGui::recvdMailBoxStatus(bool, int newCount, int)
{
    if (newCount > 0) {
        btnMail->setIcon(icon(mailInIcon));
        btnMail->setToolTip(tr(tipMailNew).arg(newCount));
        btnMail->setAccessibleDescription(tr(descMailNew).arg(newCount));
    } else {
        btnMail->setIcon(icon(mailEmptyIcon));
        btnMail->setToolTip(tr(tipMailNone));
        btnMail->setAccessibleDescription(tr(descMailNone));
    }
}

void ZPGui::clearVoiceMailMap(const QList<VoicemailMessage> &messages)
{
    // The ids go into a set first, so each row needs one lookup instead of a scan of the list.
    QSet<QString> listed;
    for (const VoicemailMessage &message : messages)
        listed.insert(message.msgId);
    for (auto it = voicemailRows.begin(); it != voicemailRows.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        // deleteLater() leaves the widget alive until control is back in the event loop, in case
        // one of its own handlers is still running.
        it.value()->deleteLater();
        it = voicemailRows.erase(it);
    }
}

void ZPGui::onVoicemailMsgListReceived(const VoicemailMessageList &messages)
{
    clearVoiceMailMap(messages);
    qDebug() << logVoicemailList << messages.size();
    // New messages go above the rows already shown, in list order.
    int position = 0;
    for (const VoicemailMessage &message : messages) {
        // A known row keeps its widget and only gets its id renewed; position does not advance.
        // Example: with B shown and A, B, C received, A goes to 0 and C to 1, giving A, C, B.
        if (wdgVoicemailLine *row = voicemailRows.value(message.msgId)) {
            row->setId(message.id);
            continue;
        }
        auto *row = new wdgVoicemailLine(message, m_zctic);
        VoicemailLayout->insertWidget(position++, row);
        voicemailRows.insert(row->uuid(), row);
    }
    voicemailStckWidget->setCurrentWidget(voicemailRows.isEmpty() ? pageVoicemailNoResults : pageVoicemail);
}

void ZPGui::onVoicemailDownloadCompleted(const QString &, const QString &messageUuid, const QString &filePath)
{
    qDebug() << logVoicemailDownload << messageUuid;
    if (wdgVoicemailLine *row = voicemailRows.value(messageUuid)) {
        row->onVoiceMailDownloaded(filePath);
        return;
    }
    // A download for a message without a row means the list is out of date, so it is requested
    // again.
    qDebug() << logVoicemailUnknown;
    if (m_zctic)
        m_zctic->getVoicemail(LINKORA::VM_FLAG_ALL);
}

void ZPGui::onVoicemailDownloadFailed(const QString &, const QString &messageUuid)
{
    if (wdgVoicemailLine *row = voicemailRows.value(messageUuid))
        row->onVoiceMailDownloadFailed();
}
