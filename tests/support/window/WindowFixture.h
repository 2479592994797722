// A logged-in main window against the fake CTI server, on a temporary
// settings folder, with its modal questions and tray messages recorded.
#pragma once

#include "FakeCtiServer.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTrayMessages.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QVariant>

#include <functional>
#include <memory>

class ZPGui;

// Confirms every question, refuses the credentials dialog, and writes each
// notice as "title|text" and each account choice as "choose".
class RecordingPrompt : public ZPGuiPrompt
{
public:
    explicit RecordingPrompt(QStringList *log)
        : m_log(log)
    {
    }
    bool confirm(QWidget *, const QString &, const QString &, const QString &) override;
    void inform(QWidget *, const QString &title, const QString &text) override;
    bool editCredentials(ZSettingsDialog *) override;
    void notice(QWidget *, QMessageBox::Icon, const QString &title, const QString &text) override;
    void chooseAccount(ZSettingsDialog *settings) override;

    // What the user does in the account dialog; nothing: cancelled.
    std::function<void(ZSettingsDialog *)> onChooseAccount;

private:
    QStringList *m_log;
};

class TrayLog : public ZPGuiTrayMessages
{
public:
    explicit TrayLog(QStringList *out)
        : m_out(out)
    {
    }
    void show(QSystemTrayIcon *, const QString &, const QString &text, QSystemTrayIcon::MessageIcon, int) override;

private:
    QStringList *m_out;
};

// "<name>value</name>"
QString el(const char *name, const QString &value);
// One CTI call event: its name, uid, account, the local channel and further elements.
QString ctiEvent(const QString &name,
                 const QString &uid,
                 const QString &channel,
                 const QString &extra = QString(),
                 const QString &account = QString());

// Opened by the automatic actions that WindowFixture::setActions configures:
// "zctitest://crm/<in|ris|fin>?u=<uid>", recorded as "in:<uid>".
class ActionLog : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl &url);
};

class WindowFixture : public QObject
{
    Q_OBJECT
public:
    FakeCtiServer *server = nullptr;
    QStringList tray;
    QStringList prompts;
    // The prompt of the last window made by loggedIn.
    RecordingPrompt *prompt = nullptr;
    ActionLog actions;
    // The CTI password of the windows made by loggedIn, in the form the
    // window's configuration carries it.
    QString password = QStringLiteral("secret");

    // Once per test program: the action URLs reach `actions` and the test CA is trusted.
    bool startSuite();
    void endSuite();
    // A fresh settings folder with the actions of setActions, and a fresh
    // server; false when the server cannot start.
    bool setUp();
    void tearDown();
    static void setIni(const QString &key, const QVariant &value);
    // Pop-ups on, and a URL action for ringing, answered and closed calls
    // (not for placed calls nor calls of extensions).
    static void setActions();

    // A window of the mode logged in to the server; null on a time-out.
    std::unique_ptr<ZPGui> loggedIn(int mode = 0,
                                    const QString &api = QStringLiteral("6.1"),
                                    const FakeCtiServer::LoginReply &reply = FakeCtiServer::LoginReply::accept());
    // Sends the messages (CTI events, identity lists, desk-phone events) and a
    // channel status behind them; true once the window has handled that, so
    // every message before it is in.
    bool play(ZPGui &w, const QStringList &messages);
    // Records, ringing and active lines (with their statuses), balloons and
    // pending maps, then the actions opened and the tray messages since the last look.
    QString state(ZPGui &w);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The base of the window's test classes: the fixture, fresh around every test function.
class WindowTestCase : public QObject
{
    Q_OBJECT
protected:
    WindowFixture m_fx;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
};
