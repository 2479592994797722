// Call transfer by REFER: blind (to a target), and attended (the peer of one line replaces the
// session of another). Incoming REFERs are refused by the stack (not in Allow).
#include "ReSipHandler.h"
#include "TalResultCodes.h"

#include "MoIpLine.h"
#include "ResipCallData.h"
#include "SipMessageText.h"
#include "SipTexts.h"
#include "Tracewell.h"

#include <sofia-sip/nua.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/su_alloc.h>

namespace
{
// The outcome of a transfer is not followed: no implicit subscription.
const char kNoSubscription[] = "Refer-Sub: false";

// "<uri>" or "<uri?query>": the query carries headers of the INVITE the peer will send.
QByteArray referTo(const QString &target, const char *query = nullptr)
{
    QByteArray uri = target.toLatin1().trimmed();
    if (uri.startsWith('<') && uri.endsWith('>'))
        uri = uri.mid(1, uri.size() - 2);
    if (query && *query)
        uri += QByteArray(uri.contains('?') ? "&" : "?") + query;
    return '<' + uri + '>';
}
} // namespace

int ReSipHandler::sendRefer(MoIpLine *line, const QString &target)
{
    return runSerialised([&]() -> int {
        const QString id = QString::number(line ? line->getLineId() : -1);
        if (!line || !line->getSipSessionHandle()) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::transferNoHandle) + id + QLatin1String(SipTexts::transferTo)
                              + target);
            return TalSipError;
        }
        ResipCallData *record = callDataOf(line);
        if (!record || !record->session || line->getLineStatus() != MoIpLine::CallInProgress) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::transferInvalidHandle) + id + QLatin1String(SipTexts::transferTo)
                              + target);
            return 0;
        }
        const QByteArray to = referTo(target);
        nua_refer(record->session, SIPTAG_REFER_TO_STR(to.constData()), SIPTAG_HEADER_STR(kNoSubscription), TAG_END());
        return 0;
    });
}

int ReSipHandler::bridgeLinesRemotely(MoIpLine *first, MoIpLine *second)
{
    return runSerialised([&]() -> int {
        const QString a = QString::number(first ? first->getLineId() : -1);
        const QString b = QString::number(second ? second->getLineId() : -1);
        if (!first || !first->getSipSessionHandle()) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::attendedNoHandle) + a + QLatin1String(SipTexts::attendedToLine) + b);
            return TalSipError;
        }
        if (!second || !second->getSipSessionHandle()) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::attendedNoHandle2) + a + QLatin1String(SipTexts::attendedToLine) + b);
            return TalSipError;
        }
        ResipCallData *from = callDataOf(first);
        ResipCallData *replaced = callDataOf(second);
        // The peer of line a calls the peer of line b at the far party's address in b's dialog
        // (its caller's when b's call came in), port included: the call info keeps only the
        // port-less address of record.
        const sip_to_t *farParty = replaced && replaced->session ? nua_handle_remote(replaced->session) : nullptr;
        const QString target = SipMessageText::uriOf(farParty ? farParty->a_url : nullptr);
        const bool valid = [&] {
            for (MoIpLine *l : {first, second}) {
                if (l->getLineStatus() != MoIpLine::CallInProgress)
                    return false;
            }
            return from && from->session && !target.isEmpty();
        }();
        if (!valid) {
            m_logger->log(TRWL::PRIO_ERROR,
                          QLatin1String(SipTexts::transferInvalidHandle) + a + QLatin1String(SipTexts::attendedToLine)
                              + b);
            return 0;
        }
        su_home_t *home = static_cast<su_home_t *>(su_home_new(sizeof(su_home_t)));
        sip_replaces_t *replaces = nua_handle_make_replaces(replaced->session, home, 0);
        char *query = replaces ? sip_headers_as_url_query(home, SIPTAG_REPLACES(replaces), TAG_END()) : nullptr;
        const QByteArray to = referTo(target, query);
        su_home_unref(home);
        if (!query) {
            m_logger->log(TRWL::PRIO_ERROR, QLatin1String(SipTexts::replacesUnnamed) + b);
            return TalSipError;
        }
        nua_refer(from->session, SIPTAG_REFER_TO_STR(to.constData()), SIPTAG_HEADER_STR(kNoSubscription), TAG_END());
        return 0;
    });
}
