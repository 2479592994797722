// Test helpers for the inbound parsers: message texts in their envelope and
// a capture of the debug lines a parser writes.
#pragma once

#include "ZXmlMessage.h"

#include <QtCore/QDateTime>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace InboundTest
{

inline QString envelopeUuid()
{
    return QStringLiteral("{0f0e0d0c-0000-4000-8000-000000000001}");
}
inline QDateTime envelopeTime()
{
    return QDateTime(QDate(2024, 1, 31), QTime(13, 45, 7, 123), Qt::UTC);
}

// A reply as the server frames it: envelope, Response, the body.
inline QString reply(const QString &body, const QString &api = QStringLiteral("5.2"))
{
    return QStringLiteral(
               "<ZCTI><API>%1</API><UUID>%2</UUID>"
               "<Timestamp>2024-01-31T13:45:07.123</Timestamp>"
               "<Response>%3</Response></ZCTI>")
        .arg(api, envelopeUuid(), body);
}

// "uuid|timestamp|api" of a message, for one comparison.
inline QString envelopeOf(const ZXmlMessage &message)
{
    return message.uuid + QLatin1Char('|') + message.timestamp.toString(Qt::ISODateWithMs) + QLatin1Char('|')
        + message.apiVersion;
}

inline QString readEnvelope(const QString &api = QStringLiteral("5.2"))
{
    return envelopeUuid() + QLatin1Char('|') + envelopeTime().toString(Qt::ISODateWithMs) + QLatin1Char('|') + api;
}

// The envelope fields of a message that parseHeader never touched.
inline QString untouchedEnvelope()
{
    return QStringLiteral("||4.2");
}

// Collects every debug line written while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        // The per-message lines are off unless asked for.
        QLoggingCategory::setFilterRules(QStringLiteral("zcti.linkora.inbound.debug=true"));
        lines().clear();
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static void handler(QtMsgType, const QMessageLogContext &, const QString &text)
    {
        lines().append(text);
    }

    QtMessageHandler m_previous;
};

} // namespace InboundTest
