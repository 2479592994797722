/*
 * Derives the text and summary fields of a call record from its numeric codes and its two numbers.
 * setTextFields turns direction and status into words, and setCallType runs it before combining
 * those words with the user's side of the call. Direction, status, caller and called must
 * therefore be filled in first; the derived fields do not follow later changes by themselves.
 */
#include "CdrEntry.h"

namespace
{

const char kInbound[] = "inbound";
const char kOutbound[] = "outbound";
const char kLocal[] = "local";

const char kFailed[] = "failed";
const char kBusy[] = "busy";
const char kCongestion[] = "congestion";
const char kNoAnswer[] = "noanswer";
const char kVoicemail[] = "voicemail";
const char kOk[] = "ok";

const char kIn[] = "in";
const char kOut[] = "out";

QString directionTextOf(int direction)
{
    switch (direction) {
    case 1:
        return QLatin1String(kInbound);
    case 2:
        return QLatin1String(kOutbound);
    case 4:
        return QLatin1String(kLocal);
    // An unknown code gives an empty text, which makes CdrRespMsg drop the record as incomplete.
    default:
        return QString();
    }
}

QString statusTextOf(int status)
{
    switch (status) {
    case 1:
        return QLatin1String(kFailed);
    case 2:
        return QLatin1String(kBusy);
    case 3:
        return QLatin1String(kCongestion);
    case 4:
        return QLatin1String(kNoAnswer);
    // Three codes share one word, so the status cannot be recovered from its text.
    case 5:
    case 6:
    case 7:
        return QLatin1String(kVoicemail);
    case 8:
        return QLatin1String(kOk);
    default:
        return QString();
    }
}

} // namespace

void CdrEntry::setTextFields()
{
    directionText = directionTextOf(direction);
    statusText = statusTextOf(status);
}

// The called number is compared first, so a record with ownExten on both sides counts as "in".
void CdrEntry::setCallType(const QString &ownExten)
{
    setTextFields();

    // Without an extension of our own there is no side to take; an empty
    // called number must not make every such record incoming.
    if (ownExten.isEmpty())
        inOut.clear();
    else if (called == ownExten)
        inOut = QLatin1String(kIn);
    else if (caller == ownExten)
        inOut = QLatin1String(kOut);
    else
        inOut.clear();

    const bool answered = statusText == QLatin1String(kOk);
    const bool voicemail = statusText == QLatin1String(kVoicemail);
    // Inbound and outbound types ignore the side and have no voicemail form: status 6 on direction
    // 1 gives "NOANSWER_IN".
    if (directionText == QLatin1String(kInbound)) {
        callType = answered ? QStringLiteral("ANSWER_IN") : QStringLiteral("NOANSWER_IN");
    } else if (directionText == QLatin1String(kOutbound)) {
        callType = answered ? QStringLiteral("ANSWER_OUT") : QStringLiteral("NOANSWER_OUT");
    } else if (directionText == QLatin1String(kLocal) && !inOut.isEmpty()) {
        const QString side = inOut == QLatin1String(kIn) ? QStringLiteral("_LOCAL_IN") : QStringLiteral("_LOCAL_OUT");
        const QString outcome = answered ? QStringLiteral("ANSWER")
                                         : (voicemail ? QStringLiteral("VOICEMAIL") : QStringLiteral("NOANSWER"));
        // Direction 4 with status 6 and ownExten as the caller only gives "VOICEMAIL" +
        // "_LOCAL_OUT".
        callType = outcome + side;
    }
}
