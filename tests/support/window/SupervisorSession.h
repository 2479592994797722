// A real session logged in to the fake CTI server with a contact-centre
// role, an extension directory and the supervisor panel made as the main
// window makes it. Shared by the panel's test, its screenshots and its benchmark.
#pragma once

#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "ZctiConfig.h"
#include "ZctiExtenDetails.h"
#include "ZspMainWidget.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

// Brings up a fake CTI server, a real client logged in to it and, on request, the supervisor panel
// on top of both. start() has to succeed before openPanel(), which hands the client to the panel
// as a raw pointer; send() then pushes XML through the server to the client. The panel also works
// on the address of the directory map, so the session must outlive any use of the panel.
struct SupervisorSession {
    FakeCtiServer server;
    QTemporaryDir dir;
    std::unique_ptr<Linkora> linkora;
    QMap<QString, ZctiExtenDetails> directory;
    std::unique_ptr<ZspMainWidget> panel;

    // The panel goes first because it holds pointers to the client and the directory. The client
    // is shut down next, while the server and its data folder still exist, since members are
    // destroyed only after this body.
    ~SupervisorSession()
    {
        panel.reset();
        if (linkora && linkora->isRunning())
            linkora->shutdown();
    }

    // Logs in with the role ("OPERATOR", "SUPERVISOR") to a server of this API version.
    bool start(const QString &role, const QString &api, const QString &exten)
    {
        registerLinkoraMetaTypes();
        if (!FakeCtiServer::trustTestCa())
            return false;
        // The banner and the login reply carry the same API version and are set before the server
        // starts, so the first connection already sees them.
        server.setBanner(api);
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept(exten);
        reply.ccRole = role;
        reply.apiVersion = api;
        server.setLoginReply(reply);
        if (!server.start())
            return false;
        linkora.reset(new Linkora(QStringLiteral("Linux"),
                                  QStringLiteral("12"),
                                  QStringLiteral("zcti4"),
                                  QStringLiteral("4.5.23"),
                                  QStringLiteral("device-") + exten,
                                  dir.path()));
        if (!linkora->init())
            return false;
        linkora->connectToServer(QStringLiteral("mario"),
                                 QStringLiteral("secret"),
                                 QString(),
                                 LINKORA::APP_MODE_ZCTI_PRO,
                                 server.host(),
                                 server.port());
        return QTest::qWaitFor(
            [this] {
                // Polled while the event loop runs. The logged-in state alone is not enough: the
                // socket must be up and the contact-centre role known as well, all within 20 s.
                return linkora->getConnectionState() == Linkora::LoggedIn && linkora->isSocketConnected()
                    && linkora->getCallCenterRole() != LINKORA::CC_ROLE_NONE;
            },
            20000);
    }

    void addExten(const QString &exten, const QString &name, int blf)
    {
        // The extension serves as its own single SIP account. Adding the same extension again
        // replaces its entry.
        ZctiExtenDetails details(exten, name);
        details.blfStatus = blf;
        details.sipAccounts = QStringList{exten};
        directory.insert(exten, details);
    }

    void openPanel(quint16 refreshSecs, int language = 0)
    {
        ZctiConfig config;
        config.queueStatsRefreshTimeoutSecs = refreshSecs;
        config.language = language;
        // The new panel is built before reset() deletes the old one, so on a second call both
        // exist for a moment.
        panel.reset(new ZspMainWidget(linkora.get(), &directory, config));
        panel->resize(1024, 768);
    }

    void send(const QString &bodyXml)
    {
        // The envelope takes the version that start() put in the banner, so messages match the
        // session's API.
        server.send(FakeCtiServer::envelope(bodyXml, server.bannerApiVersion()));
    }
};
