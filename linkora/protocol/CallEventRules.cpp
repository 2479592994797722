/*
 * Shares two derivations among call-event parsers: the account fallback and the masking of
 * withheld numbers.
 */
#include "CallEventRules.h"

#include "InboundParsing.h"
#include "LinkoraHelpers.h"
#include "ProtocolConstants.h"

namespace CallEventRules
{

QString sipAccount(const QString &sent, const QString &localChannel, const QString &api)
{
    if (sent.isEmpty() && InboundParsing::apiAtMost(api, "4.2"))
        return LINKORA::getAccountFromChannel(localChannel);
    return sent;
}

bool hideAnonymous(QString &remote, QString &remoteName)
{
    if (!LINKORA::isNumAnonymous(remote))
        return false;
    // Both arguments are overwritten in place; they stay untouched when false is returned.
    remote = ZCONST::ANONYMOUS_NUMBER();
    remoteName = ZCONST::ANONYMOUS_NAME();
    return true;
}

} // namespace CallEventRules
