// Chat bridge between the library object and the chat engine.
// Not built yet: each operation keeps the calling convention and reports
// "not implemented".
#include "Linkora.h"
#include "Tracewell.h"

#include <QtCore/QDebug>

bool Linkora::sendChatMessage(QString exten, QString msg)
{
    static const char sig[] = "bool Linkora::sendChatMessage(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatMessage", sig, Q_ARG(QString, exten), Q_ARG(QString, msg));
    }
    return notImplementedYet(sig);
}

bool Linkora::chatFtAccept(QString sid, QString downloadDir)
{
    static const char sig[] = "bool Linkora::chatFtAccept(QString, QString)";
    if (!inLibraryThread()) {
        return invokeQueued("chatFtAccept", sig, Q_ARG(QString, sid), Q_ARG(QString, downloadDir));
    }
    return notImplementedYet(sig);
}

bool Linkora::chatFtDecline(QString sid)
{
    static const char sig[] = "bool Linkora::chatFtDecline(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("chatFtDecline", sig, Q_ARG(QString, sid));
    }
    return notImplementedYet(sig);
}

bool Linkora::getChatHistory(QDateTime fromDateTimeUTC)
{
    static const char sig[] = "bool Linkora::getChatHistory(QDateTime)";
    if (!inLibraryThread()) {
        return invokeQueued("getChatHistory", sig, Q_ARG(QDateTime, fromDateTimeUTC));
    }
    return notImplementedYet(sig);
}

bool Linkora::sendChatOpenConversation(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatOpenConversation(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatOpenConversation", sig, Q_ARG(QString, exten));
    }
    return notImplementedYet(sig);
}

bool Linkora::sendChatStartComposing(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatStartComposing(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatStartComposing", sig, Q_ARG(QString, exten));
    }
    return notImplementedYet(sig);
}

bool Linkora::sendChatStopComposing(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatStopComposing(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatStopComposing", sig, Q_ARG(QString, exten));
    }
    return notImplementedYet(sig);
}

bool Linkora::sendChatCloseConversation(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatCloseConversation(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatCloseConversation", sig, Q_ARG(QString, exten));
    }
    return notImplementedYet(sig);
}

bool Linkora::sendChatMessageDisplayed(QString exten)
{
    static const char sig[] = "bool Linkora::sendChatMessageDisplayed(QString)";
    if (!inLibraryThread()) {
        return invokeQueued("sendChatMessageDisplayed", sig, Q_ARG(QString, exten));
    }
    return notImplementedYet(sig);
}

bool Linkora::setClientPresence(LINKORA::ChatPresence presence, QString statusMsg)
{
    static const char sig[] = "bool Linkora::setClientPresence(LINKORA::ChatPresence, QString)";
    if (!inLibraryThread()) {
        qRegisterMetaType<LINKORA::ChatPresence>("LINKORA::ChatPresence");
        return invokeQueued("setClientPresence",
                            sig,
                            Q_ARG(LINKORA::ChatPresence, presence),
                            Q_ARG(QString, statusMsg));
    }
    return notImplementedYet(sig);
}

QString Linkora::sendChatVCard(QString exten, QByteArray vcard, QString name)
{
    static const char sig[] = "QString Linkora::sendChatVCard(QString, QByteArray, QString)";
    if (!inLibraryThread()) {
        QString result = QString();
        if (!invokeBlocking("sendChatVCard",
                            Q_RETURN_ARG(QString, result),
                            Q_ARG(QString, exten),
                            Q_ARG(QByteArray, vcard),
                            Q_ARG(QString, name))) {
            qCritical() << sig << "invoke method failed!";
            return QString();
        }
        return result;
    }
    notImplementedYet(sig);
    return QString();
}

QString Linkora::sendChatFile(QString exten, QString filepath)
{
    static const char sig[] = "QString Linkora::sendChatFile(QString, QString)";
    if (!inLibraryThread()) {
        QString result = QString();
        if (!invokeBlocking("sendChatFile",
                            Q_RETURN_ARG(QString, result),
                            Q_ARG(QString, exten),
                            Q_ARG(QString, filepath))) {
            qCritical() << sig << "invoke method failed!";
            return QString();
        }
        return result;
    }
    notImplementedYet(sig);
    return QString();
}

void Linkora::enableChatSupport(bool enable)
{
    Q_UNUSED(enable)
    notImplementedYet("void Linkora::enableChatSupport(bool)");
}
