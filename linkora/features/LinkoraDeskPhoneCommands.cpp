// Desk-phone commands: the CTI server acts on the user's desk phone. Each
// command is one fire-and-forget PhoneCommand body; what the phone does
// comes back as desk-phone events. Every value is escaped.
#include "Linkora.h"

#include "LinkoraCallTexts.h"
#include "Tracewell.h"
#include "ZXmlMessage.h"

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>

namespace T = LinkoraCallTexts;

namespace
{

// The key names that may be sent, compared exactly by isValidPhoneKey. The # and * keys go by
// POUND and STAR, the names that phoneCommandSendDtmfs uses as well.
const char *const kPhoneKeys[] = {"OK",      "ENTER",  "MUTE",  "X",      "CANCEL", "ANSWER",  "CALLEND", "ONHOOK",
                                  "OFFHOOK", "REDIAL", "DNDOn", "DNDOff", "REC",    "SPEAKER", "HEADSET", "TRANSFER",
                                  "HOLD",    "0",      "1",     "2",      "3",      "4",       "5",       "6",
                                  "7",       "8",      "9",     "POUND",  "STAR"};

// Expects text that is already trimmed. hasMatch() is content with a match anywhere in the text,
// so a test of the whole number depends on anchors in the pattern.
bool isPhoneNumber(const QString &trimmed)
{
    static const QRegularExpression pattern(QLatin1String(T::phoneNumberPattern));
    return pattern.match(trimmed).hasMatch();
}

QString command(const QString &inner)
{
    return QStringLiteral("<PhoneCommand>") + inner + QStringLiteral("</PhoneCommand>");
}

// The inner part is joined on, not passed through arg(), so a "%1" in a value stays as it is. It
// is taken as finished XML: values must be escaped before they get here.
QString element(const char *name, const QString &inner)
{
    return QStringLiteral("<%1>").arg(QLatin1String(name)) + inner + QStringLiteral("</%1>").arg(QLatin1String(name));
}

QString lineIdElement(const QString &lineId)
{
    return xmlTextElement(QStringLiteral("lineId"), lineId);
}

QString peerElement(const QString &account)
{
    return xmlTextElement(QStringLiteral("Peer"), account);
}

// A refused argument: one library log record and one debug line, with the
// refused value when there is one.
void refuse(Logger *logger, const char *signature, const char *message, const QString *value = nullptr)
{
    // Without a logger the record is skipped, but the debug line below is still written.
    if (logger) {
        LogRecord record = *logger << TRWL::PRIO_WARNING;
        record << signature << message;
        if (value)
            record << *value;
        record << TRWL::endl;
    }
    if (value)
        qDebug() << signature << message << *value;
    else
        qDebug() << signature << message;
}

// The body of a command on one call, or empty after refusing an empty line
// id or, when `to` is given, a target that is no number.
QString
lineCommand(Logger *logger, const char *signature, const char *name, const QString &lineId, const QString *to = nullptr)
{
    // A body that passes holds at least its tags, so callers can take an empty result as "refused
    // and already logged".
    if (lineId.isEmpty()) {
        refuse(logger, signature, T::invalidLineId, &lineId);
        return QString();
    }
    QString inner = lineIdElement(lineId);
    if (to) {
        // The trimmed number is both tested and sent, so blanks around the target do not matter.
        const QString number = to->trimmed();
        if (!isPhoneNumber(number)) {
            // The refused target is passed through numAnonymizer before it reaches the log.
            const QString logged = Linkora::numAnonymizer(number);
            refuse(logger, signature, T::invalidNumberToTransfer, &logged);
            return QString();
        }
        inner += xmlTextElement(QStringLiteral("to"), number);
    }
    // For "putOnHold" this gives a PhoneCommand around a putOnHold element that holds the lineId;
    // a transfer adds the target behind it as "to".
    return command(element(name, inner));
}

} // namespace

// The comparison is exact and case-sensitive, with no trimming: "DNDOn" is valid, "dndon" and "
// OK" are not.
bool Linkora::isValidPhoneKey(QString key)
{
    if (key.isEmpty())
        return false;
    for (const char *name : kPhoneKeys) {
        if (key == QLatin1String(name))
            return true;
    }
    return false;
}

// Has the desk phone dial a number. There is no result: a refused number shows in the log, and the
// progress of the call arrives through handlePhoneEvent.
void Linkora::phoneCommandMakeCall(QString numberToCall, QString account)
{
    static const char sig[] = "void Linkora::phoneCommandMakeCall(QString, QString)";
    // The sending has to happen in the library thread, so a call from elsewhere is queued and
    // returns at once. The method is given by its name as text, which must follow if the method is
    // renamed. The other commands start the same way.
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandMakeCall", sig, Q_ARG(QString, numberToCall), Q_ARG(QString, account));
        return;
    }
    const QString number = numberToCall.trimmed();
    if (!isPhoneNumber(number)) {
        const QString logged = numAnonymizer(number);
        refuse(m_logger, sig, T::invalidNumberToCall, &logged);
        return;
    }
    // Peer and makeCall stand side by side inside PhoneCommand. The account is sent as given; only
    // the number is tested.
    sendPlainRequest(
        command(peerElement(account) + element("makeCall", xmlTextElement(QStringLiteral("numberToCall"), number))));
}

// Sends the tones in one command, in the order of the list. Entries that do not fit the digit
// pattern are left out, and the rest is still sent.
void Linkora::phoneCommandSendDtmfs(QString lineId, QStringList digits)
{
    static const char sig[] = "void Linkora::phoneCommandSendDtmfs(QString, QStringList)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandSendDtmfs", sig, Q_ARG(QString, lineId), Q_ARG(QStringList, digits));
        return;
    }
    if (lineId.isEmpty()) {
        refuse(m_logger, sig, T::invalidLineId, &lineId);
        return;
    }
    static const QRegularExpression digitPattern(QLatin1String(T::dtmfDigitPattern));
    QString sent;
    for (const QString &digit : qAsConst(digits)) {
        if (!digitPattern.match(digit).hasMatch())
            continue;
        // The body names these two keys in words: "5" followed by "#" becomes the digit elements 5
        // and POUND.
        const QString key = digit == QLatin1String("#") ? QStringLiteral("POUND")
            : digit == QLatin1String("*")               ? QStringLiteral("STAR")
                                                        : digit;
        sent += xmlTextElement(QStringLiteral("digit"), key);
    }
    // An empty list and a list without one valid digit end here alike, so no sendDtmf without
    // digits goes out.
    if (sent.isEmpty()) {
        refuse(m_logger, sig, T::noValidDigits);
        return;
    }
    sendPlainRequest(command(element("sendDtmf", lineIdElement(lineId) + sent)));
}

// Sends the valid keys in their given order as one pressKey command. Unknown names are dropped
// without a log line; a refusal is logged only if no key is left.
void Linkora::phoneCommandPressKeys(QStringList keys)
{
    static const char sig[] = "void Linkora::phoneCommandPressKeys(QStringList)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandPressKeys", sig, Q_ARG(QStringList, keys));
        return;
    }
    QString pressed;
    for (const QString &key : qAsConst(keys)) {
        if (isValidPhoneKey(key))
            pressed += xmlTextElement(QStringLiteral("key"), key);
    }
    if (pressed.isEmpty()) {
        refuse(m_logger, sig, T::noValidKeys);
        return;
    }
    sendPlainRequest(command(element("pressKey", pressed)));
}

void Linkora::phoneCommandPutOnHold(QString lineId)
{
    static const char sig[] = "void Linkora::phoneCommandPutOnHold(QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandPutOnHold", sig, Q_ARG(QString, lineId));
        return;
    }
    const QString body = lineCommand(m_logger, sig, "putOnHold", lineId);
    // Empty means that lineCommand has refused the line id and logged it, so there is nothing more
    // to do. The other line commands rely on the same rule.
    if (!body.isEmpty())
        sendPlainRequest(body);
}

void Linkora::phoneCommandResumeFromHold(QString lineId)
{
    static const char sig[] = "void Linkora::phoneCommandResumeFromHold(QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandResumeFromHold", sig, Q_ARG(QString, lineId));
        return;
    }
    const QString body = lineCommand(m_logger, sig, "resumeFromHold", lineId);
    if (!body.isEmpty())
        sendPlainRequest(body);
}

// Sets forwarding to a number for the account named in the Peer element.
void Linkora::phoneCommandUfwdSet(QString numberToForward, QString account)
{
    static const char sig[] = "void Linkora::phoneCommandUfwdSet(QString, QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandUfwdSet", sig, Q_ARG(QString, numberToForward), Q_ARG(QString, account));
        return;
    }
    const QString number = numberToForward.trimmed();
    // Tested before the body is built, because an empty ufwdSet is the form that
    // phoneCommandUfwdUnset sends to take the forwarding away.
    if (!isPhoneNumber(number)) {
        const QString logged = numAnonymizer(number);
        refuse(m_logger, sig, T::invalidNumberToForward, &logged);
        return;
    }
    sendPlainRequest(command(peerElement(account) + xmlTextElement(QStringLiteral("ufwdSet"), number)));
}

void Linkora::phoneCommandUfwdUnset(QString account)
{
    static const char sig[] = "void Linkora::phoneCommandUfwdUnset(QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandUfwdUnset", sig, Q_ARG(QString, account));
        return;
    }
    // The same element as for setting, but with no number in it. There is no argument to test, so
    // this command is not refused here.
    sendPlainRequest(command(peerElement(account) + QStringLiteral("<ufwdSet></ufwdSet>")));
}

void Linkora::phoneCommandAnswerIncomingCall(QString lineId)
{
    static const char sig[] = "void Linkora::phoneCommandAnswerIncomingCall(QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandAnswerIncomingCall", sig, Q_ARG(QString, lineId));
        return;
    }
    const QString body = lineCommand(m_logger, sig, "answerIncomingCall", lineId);
    if (!body.isEmpty())
        sendPlainRequest(body);
}

void Linkora::phoneCommandHangupCall(QString lineId)
{
    static const char sig[] = "void Linkora::phoneCommandHangupCall(QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandHangupCall", sig, Q_ARG(QString, lineId));
        return;
    }
    const QString body = lineCommand(m_logger, sig, "hangupCall", lineId);
    if (!body.isEmpty())
        sendPlainRequest(body);
}

// The target is tested in lineCommand, after the line id: if both are bad, only the line id is
// logged. phoneCommandAttendedTransfer differs from this method in the element name alone.
void Linkora::phoneCommandUnattendedTransfer(QString lineId, QString transferTo)
{
    static const char sig[] = "void Linkora::phoneCommandUnattendedTransfer(QString, QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandUnattendedTransfer", sig, Q_ARG(QString, lineId), Q_ARG(QString, transferTo));
        return;
    }
    // Passing the address of the target is what makes lineCommand test it and add the "to"
    // element; commands without a target leave the pointer null.
    const QString body = lineCommand(m_logger, sig, "unattendedTransfer", lineId, &transferTo);
    if (!body.isEmpty())
        sendPlainRequest(body);
}

void Linkora::phoneCommandAttendedTransfer(QString lineId, QString transferTo)
{
    static const char sig[] = "void Linkora::phoneCommandAttendedTransfer(QString, QString)";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandAttendedTransfer", sig, Q_ARG(QString, lineId), Q_ARG(QString, transferTo));
        return;
    }
    const QString body = lineCommand(m_logger, sig, "attendedTransfer", lineId, &transferTo);
    if (!body.isEmpty())
        sendPlainRequest(body);
}

// Asks for the do-not-disturb state and returns nothing. A dnd event that comes back goes through
// handlePhoneEvent, which emits phoneEventDnd with the state.
void Linkora::phoneCommandGetDndStatus()
{
    static const char sig[] = "void Linkora::phoneCommandGetDndStatus()";
    if (!inLibraryThread()) {
        invokeQueued("phoneCommandGetDndStatus", sig);
        return;
    }
    log(TRWL::PRIO_INFO) << sig << T::gettingDndStatus << TRWL::endl;
    // The body is a fixed text with no value to escape, so it does not go through command() and
    // element().
    sendPlainRequest(QLatin1String(T::getDndStatusBody));
}
