#include "ZPGui.h"

#include "Linkora.h"
#include "Tracewell.h"
#include "ZPGuiChatTexts.h"
#include "ZctiLogger.h"

using namespace ZPGuiChatTexts;

void ZPGui::sendSms(QString recipient, QString text)
{
    // The text stays out of every log; the library answers with sigSmsSent or sigSmsSendFailed.
    if (m_zctic) {
        m_zctic->sendSms(recipient, text);
        return;
    }
    onSmsSendFailed(recipient, tr(smsNoSession));
}

void ZPGui::onSmsSent(const QString &)
{
    showTrayMessage(tr(smsSent), QSystemTrayIcon::Information, 4000);
}

void ZPGui::onSmsSendFailed(const QString &recipient, const QString &reason)
{
    if (logger)
        *logger << TRWL::PRIO_WARNING << sigSendSms << logSmsFailed << reason << TRWL::endl;
    showTrayMessage(tr(smsFailed).arg(recipient.trimmed(), reason), QSystemTrayIcon::Critical, 4000);
}
