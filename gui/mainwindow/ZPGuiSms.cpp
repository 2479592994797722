/*
 * Passes an SMS to the CTI session and tells the outcome in a tray message. With no session,
 * sendSms() calls the failure slot itself, so both kinds of failure end in one place.
 */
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
    // The log gets the reason alone; the recipient appears just in the tray message.
    if (logger)
        *logger << TRWL::PRIO_WARNING << sigSendSms << logSmsFailed << reason << TRWL::endl;
    // The library's reasons (its interface, sigSmsSendFailed).
    static const struct {
        const char *reason;
        const char *shown;
    } library[] = {{"No answer from the CTI server", smsNoAnswer},
                   {"Refused by the CTI server", smsRefused},
                   {"Connection to the CTI server lost", smsConnectionLost},
                   {"Not connected to the CTI server", smsNoSession},
                   {"No recipient for the SMS", smsNoRecipient},
                   {"The SMS request could not be written", smsNotWritten}};
    // A reason that equals no row is shown as it came, such as the translated text sendSms()
    // passes when there is no session.
    QString told = reason;
    for (const auto &row : library) {
        if (reason == QLatin1String(row.reason))
            told = tr(row.shown);
    }
    // The two-argument arg() fills both markers in one pass, so a %2 inside the recipient is not
    // replaced again.
    showTrayMessage(tr(smsFailed).arg(recipient.trimmed(), told), QSystemTrayIcon::Critical, 4000);
}
