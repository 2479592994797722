// A library object logged in to the fake CTI server, for tests of the
// feature requests: runs an operation in the library thread and returns its
// result, the requests it sent (whole, with the envelope's UUID and time
// stamp fixed) and the log lines it wrote ("<priority> <items>").
#pragma once

#include "EnvelopeCheck.h"
#include "LinkoraFixture.h"
#include "LinkoraTestAccess.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <functional>

class FeatureSession
{
public:
    struct Outcome {
        bool result = false;
        bool synced = false; // the marker sent after the operation arrived
        QStringList requests; // in the order sent
        QStringList log;
    };

    // Starts the server with the banner's API version and logs in.
    bool start(const QString &bannerApi = QStringLiteral("6.1"))
    {
        server.setBanner(bannerApi);
        if (!fixture.loginTo(server))
            return false;
        // Let the requests that follow the login go by, then everything the
        // library thread still had queued.
        return server.waitForRequest(QStringLiteral("GetServicesCode")) && run([] {
                                                                               return true;
                                                                           }).synced;
    }

    Linkora &linkora()
    {
        return *fixture.linkora;
    }

    // A request as the server must see it: the whole message, envelope
    // included.
    QString
    request(const QString &body, const QString &api = QStringLiteral("6.1"), const QString &token = QString()) const
    {
        const QString tokenElement =
            token.isEmpty() ? QString() : QStringLiteral("<Token>") + token + QStringLiteral("</Token>");
        return envelopeStart(api) + QStringLiteral("<Request>") + tokenElement + body
            + QStringLiteral("</Request></ZCTI>");
    }

    // `op` runs in the library thread; a marker request sent right after it
    // shows that everything it sent has arrived.
    Outcome run(const std::function<bool()> &op)
    {
        Outcome outcome;
        server.clearRequests();
        const qint64 mark = logSize();
        fixture.inThread([&] {
            outcome.result = op();
            LinkoraTestAccess::sendPlainRequest(linkora(), QStringLiteral("<Marker/>"));
        });
        outcome.synced = server.waitForRequest(QStringLiteral("Marker"));
        const QList<FakeCtiServer::Request> sent = server.requests();
        for (const FakeCtiServer::Request &request : sent) {
            if (request.tag == QLatin1String("Marker"))
                break;
            if (request.tag != QLatin1String("KeepAlive") && request.tag != QLatin1String("MsgAck"))
                outcome.requests << withFixedEnvelope(request.text);
        }
        outcome.log = logLinesFrom(mark);
        return outcome;
    }

    QString logPath() const
    {
        return fixture.dir.path() + QLatin1String(LinkoraSessionTexts::mainLogFile);
    }

    // Where the next record of the main log will start.
    qint64 logSize() const
    {
        LinkoraFixture::flushLog(logPath());
        return QFileInfo(logPath()).size();
    }

    QStringList logLinesFrom(qint64 offset) const
    {
        static const QRegularExpression line(QStringLiteral("^\\[[^\\]]*\\] \\[LINKORA\\] \\[(-?\\d+)\\] (.*)$"));
        LinkoraFixture::flushLog(logPath());
        QFile file(logPath());
        QStringList lines;
        if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
            return lines;
        const QStringList raw = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &text : raw) {
            const QRegularExpressionMatch match = line.match(text);
            if (match.hasMatch())
                lines << match.captured(1) + QLatin1Char(' ') + match.captured(2);
        }
        return lines;
    }

    FakeCtiServer server;
    LinkoraFixture fixture;
};
