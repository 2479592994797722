// The identities of the user's extension, the desk phone (mode 1) and the
// softphone (mode 2) in a window logged in to the fake CTI server: identity
// lists, desk-phone events and CTI events come from the server as the PBX
// sends them; the softphone's stand-in driver is driven through its signals.
#include "EngineRecorder.h"
#include "IdentityLists.h"
#include "Linkora.h"
#include "PhoneApi.h"
#include "TestPulseServer.h"
#include "Tracewell.h"
#include "WindowFixture.h"
#include "ZPEngine.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgActiveLine.h"
#include "wdgIncomingCallLine.h"

#include <QtCore/QFile>
#include <QtTest/QtTest>

namespace
{
// Makes a SIP entry with the same codecs, alaw before ulaw, and the same address each time, so
// entries differ only in what the caller passes. The password is "pw-" and the user, which gives
// softphoneDriver a text to search for in the settings file.
IdentityEntry identity(const QString &name,
                       const QString &user,
                       const QString &ua = QString(),
                       const QString &brand = QString(),
                       const QString &model = QString())
{
    IdentityEntry e;
    e.name = name;
    e.type = QStringLiteral("sip");
    e.user = user;
    e.pwd = QStringLiteral("pw-") + user;
    e.sipCodecs = QStringList{QStringLiteral("alaw"), QStringLiteral("ulaw")};
    e.ua = ua;
    e.brand = brand;
    e.model = model;
    e.ip = QStringLiteral("10.0.0.5");
    return e;
}

// The identity list as the server sends it.
QString peerList(const IdentityList &list)
{
    QString out;
    for (const IdentityEntry &e : list) {
        // The codecs are joined in the order they are stored. That order is part of an identity:
        // "alaw,ulaw" and "ulaw,alaw" count as different lists.
        out += QStringLiteral("<Peer>") + el("Name", e.name) + el("Type", e.type) + el("User", e.user)
            + el("PWD", e.pwd) + el("AppAccount", QStringLiteral("0"))
            + el("SipCodecs", e.sipCodecs.join(QLatin1Char(','))) + el("SipTos", QString::number(e.sipTos))
            + el("AudioTos", QString::number(e.audioTos)) + el("VideoTos", QStringLiteral("0")) + el("Status", e.status)
            + el("IP", e.ip) + el("Port", QString::number(e.port)) + el("UA", e.ua) + QStringLiteral("<Device>")
            + el("Brand", e.brand) + el("Model", e.model) + el("MacAddress", e.macAddress) + el("Note", e.note)
            + QStringLiteral("</Device></Peer>");
    }
    // An empty list still gives a message, a PeerStatusList without a Peer in it. That is how the
    // rows named "emptied" take the accounts away.
    return QStringLiteral("<PeerStatusList>%1</PeerStatusList>").arg(out);
}

// A desk-phone event as the server relays it; servers before API 4.6 use the older form.
QString phoneEvent(const QString &kind,
                   const QString &callId,
                   const QString &num,
                   const QString &name = QString(),
                   bool oldForm = false)
{
    if (oldForm)
        return QStringLiteral("<phoneEvent><%1>").arg(kind) + el("callId", callId)
            + el("remoteSipUri", QStringLiteral("sip:%1@pbx.example").arg(num)) + el("remoteDisplayName", name)
            + QStringLiteral("</%1></phoneEvent>").arg(kind);
    return QStringLiteral("<phoneEvent>") + el("eventType", kind) + el("callId", callId) + el("remoteNum", num)
        + el("remoteName", name) + QStringLiteral("</phoneEvent>");
}

// Both forms report do-not-disturb as off. For the binding it is the answer itself that counts: it
// shows that the phone responded to the probe, and the window then binds it.
QString dndEvent(bool oldForm = false)
{
    if (oldForm)
        return QStringLiteral("<phoneEvent><dnd>off</dnd></phoneEvent>");
    return QStringLiteral("<phoneEvent>") + el("eventType", QStringLiteral("dnd"))
        + el("propName", QStringLiteral("dnd")) + el("propValue", QStringLiteral("0"))
        + QStringLiteral("</phoneEvent>");
}

const QString snomUa = QStringLiteral("snomD785/10.1.54.13");
} // namespace

// Checks how a window ties the user's extension to a phone, and how it joins what that phone and
// the CTI server report about one call. The helpers build on each other: withAccount logs in and
// selects account 201, then boundDeskPhone and withSoftphone send the identity list and return a
// window with a running driver, or null when a step fails. The tests go on from there with server
// events, driver signals or direct calls and compare the window's state text, its widgets and the
// recorded prompts and tray messages.
class TestZPGuiPhones : public WindowTestCase
{
    Q_OBJECT

public:
    // The softphone drives the real voice engine, which needs sound devices.
    TestZPGuiPhones()
    {
        if (TestPulseServer::available())
            m_pulse.start();
    }

private:
    // Held as a member so that the sound server, once started by the constructor, lasts as long as
    // the test object and so through every test.
    TestPulseServer m_pulse;
    QString state(ZPGui &w)
    {
        return m_fx.state(w);
    }
    // The result tells whether the message could be played to the window, not whether the window
    // took the list over. A list dropped because the settings dialog is open gives true as well.
    bool sendIdentities(ZPGui &w, const IdentityList &list)
    {
        return m_fx.play(w, {peerList(list)});
    }
    // A window of the mode whose selected account is "201", logged in.
    std::unique_ptr<ZPGui> withAccount(int mode, const QString &api = QStringLiteral("6.1"))
    {
        auto w = m_fx.loggedIn(mode, api);
        // The account is selected after the login and before any identities arrive, so the list
        // finds 201 already chosen and the account dialog is not needed.
        if (w)
            w->m_settingsDialog->setSelectedAccount(QStringLiteral("201"));
        return w;
    }
    // Mode 1 with the Snom of identity "201" bound: probed, then authorised by its answer.
    std::unique_ptr<ZPGui> boundDeskPhone(const QString &api = QStringLiteral("6.1"))
    {
        auto w = withAccount(1, api);
        // The order matters: the list only makes the window probe the phone, and the
        // do-not-disturb answer binds it. The chain ends at the first step that fails, so
        // m_phoneApi is looked at only when all steps before it went through.
        if (!w
            || !sendIdentities(*w,
                               {identity(QStringLiteral("201"),
                                         QStringLiteral("201"),
                                         snomUa,
                                         QStringLiteral("Snom"),
                                         QStringLiteral("D785"))})
            || !m_fx.play(*w, {dndEvent(api < QLatin1String("4.6"))}) || !w->m_phoneApi)
            return nullptr;
        // The prompts are emptied and the state is read once with its result thrown away, so that
        // nothing from the set-up turns up in a test's first comparison.
        m_fx.prompts.clear();
        state(*w);
        return w;
    }
    // Anna's call from the trunk as the CTI server describes its far end;
    // `called` adds the called number.
    static QString trunkRing(bool called)
    {
        const QString ring = el("RemoteChannel", QStringLiteral("SIP/trunk-1"))
            + el("Remote", QStringLiteral("0612345")) + el("RemoteName", QStringLiteral("Anna"));
        return called ? ring + el("CalledNum", QStringLiteral("201")) : ring;
    }
    // One CTI event of a call on account 201.
    static QString callOn201(const char *event, const char *uid, const char *channel, const QString &ring)
    {
        return ctiEvent(QLatin1String(event), QLatin1String(uid), QLatin1String(channel), ring, QStringLiteral("201"));
    }
    std::unique_ptr<ZPGui> withSoftphone(const QString &api = QStringLiteral("6.1"))
    {
        auto w = withAccount(2, api);
        // In mode 2 the identity list is enough to start the engine. There is no probe to wait
        // for, so m_zpEngine has to exist once the list has been played.
        if (!w || !sendIdentities(*w, {identity(QStringLiteral("201"), QStringLiteral("201"))}) || !w->m_zpEngine)
            return nullptr;
        state(*w);
        return w;
    }

private slots:
    // Right after a login the PBX reports a missed call of account 201 before
    // the identities are back: it waits for them and then gives its notice;
    // one of an account the identities do not hold still gives none.
    void missedCallBeforeTheIdentitiesWaitsForThem()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(w->m_settingsDialog->getAccountList().isEmpty());
        // As right after a login whose identities' reply is still on its way
        // (the fake's empty reply came already).
        w->m_identitiesSinceLogin = false;
        // Read only to use up what the login left behind, so that the notices counted below come
        // from the two events.
        m_fx.state(*w);
        const QString remote = el("Remote", QStringLiteral("0612345"));
        // Both calls have to wait, because until the identities arrive the window cannot tell that
        // 201 is one of the user's accounts and 301 is not.
        QVERIFY(m_fx.play(*w,
                          {ctiEvent(QStringLiteral("MissedCall"),
                                    QStringLiteral("u9"),
                                    QStringLiteral("SIP/201-00000009"),
                                    remote,
                                    QStringLiteral("201")),
                           ctiEvent(QStringLiteral("MissedCall"),
                                    QStringLiteral("u10"),
                                    QStringLiteral("SIP/301-0000000a"),
                                    remote,
                                    QStringLiteral("301"))}));
        QVERIFY(!m_fx.state(*w).contains(QStringLiteral("Nuove chiamate perse")));
        QVERIFY(sendIdentities(*w, {identity(QStringLiteral("201"), QStringLiteral("201"))}));
        // Exactly one notice: the list holds 201 alone, so the waiting call of 301 is dropped in
        // silence, and the queue ends up empty all the same.
        QCOMPARE(m_fx.state(*w).count(QStringLiteral("Nuove chiamate perse")), 1);
        QVERIFY(w->m_missedCallsWaiting.isEmpty());
        // Later ones are checked at once.
        QVERIFY(m_fx.play(*w,
                          {ctiEvent(QStringLiteral("MissedCall"),
                                    QStringLiteral("u11"),
                                    QStringLiteral("SIP/301-0000000b"),
                                    remote,
                                    QStringLiteral("301"))}));
        QVERIFY(w->m_missedCallsWaiting.isEmpty());
        QVERIFY(!m_fx.state(*w).contains(QStringLiteral("Nuove chiamate perse")));
    }

    void identityListsCompare_data()
    {
        QTest::addColumn<IdentityList>("a");
        QTest::addColumn<IdentityList>("b");
        QTest::addColumn<bool>("equal");
        const IdentityEntry x = identity(QStringLiteral("201"), QStringLiteral("201"));
        const IdentityEntry y = identity(QStringLiteral("202"), QStringLiteral("202"));
        IdentityEntry codecs = x;
        // The same two codecs the other way round. Their order is a preference, so this has to
        // count as a change.
        std::swap(codecs.sipCodecs[0], codecs.sipCodecs[1]);
        IdentityEntry dscp = x;
        dscp.audioTos = 46;
        IdentityEntry note = x;
        note.note = QStringLiteral("desk");
        // The twin shares the name 201 with x and differs only in its user agent, so looking an
        // entry up by name would find the wrong one.
        IdentityEntry twin = x;
        twin.ua = QStringLiteral("other");
        QTest::newRow("same") << IdentityList{x, y} << IdentityList{x, y} << true;
        QTest::newRow("other order") << IdentityList{x, y} << IdentityList{y, x} << true;
        QTest::newRow("both empty") << IdentityList{} << IdentityList{} << true;
        QTest::newRow("codec order") << IdentityList{x, y} << IdentityList{codecs, y} << false;
        QTest::newRow("dscp") << IdentityList{x} << IdentityList{dscp} << false;
        QTest::newRow("device note") << IdentityList{x} << IdentityList{note} << false;
        QTest::newRow("one more") << IdentityList{x} << IdentityList{x, y} << false;
        // Two entries of one name are compared as they are, not through the first of them.
        QTest::newRow("two of a name, same") << IdentityList{x, twin} << IdentityList{twin, x} << true;
        // Both lists have three entries, and each entry of one also occurs in the other. Only the
        // counts tell them apart: x twice and twin once against x once and twin twice.
        QTest::newRow("two of a name, counts differ")
            << IdentityList{x, x, twin} << IdentityList{x, twin, twin} << false;
    }

    void identityListsCompare()
    {
        QFETCH(IdentityList, a);
        QFETCH(IdentityList, b);
        QFETCH(bool, equal);
        QCOMPARE(identityListsEqual(a, b), equal);
        // Compared the other way round too, since a check that only looks for a's entries in b
        // could give another answer here.
        QCOMPARE(identityListsEqual(b, a), equal);
    }

    // A list from the server by mode and selection: stored, prompted, the
    // driver started, or the session left.
    void identitiesByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("choose"); // the account dialog picks "201"
        QTest::addColumn<IdentityList>("first");
        QTest::addColumn<IdentityList>("second");
        QTest::addColumn<QString>("prompts");
        QTest::addColumn<QString>("after"); // selection, then driver or logout
        const IdentityList one{identity(QStringLiteral("201"), QStringLiteral("201"))};
        const IdentityList other{identity(QStringLiteral("202"), QStringLiteral("202"))};
        // A prompt is recorded as title|text and the account dialog as the entry "choose". The
        // test joins the entries with commas, which is why this literal ends in ",choose".
        const QString choice = QStringLiteral(
            "Zeltrona CTI 4 Phone - Selezione account|Per proseguire è necessario "
            "selezionare l'account da utilizzare.,choose");
        // The mode 1 window asks the same question under its own title, so only the one word in
        // the title is exchanged.
        const QString proChoice = QString(choice).replace(QLatin1String("Phone"), QLatin1String("Pro"));
        const QString noAccount =
            QStringLiteral("Nessun account selezionato|Non è stato selezionato alcun account, verrai disconnesso.");
        QTest::newRow("mode 0 stores") << 0 << "" << false << one << IdentityList{} << ""
                                       << "|none";
        QTest::newRow("mode 2, selected listed") << 2 << "201" << false << one << IdentityList{} << ""
                                                 << "201|engine";
        QTest::newRow("mode 2, none selected, chosen")
            << 2 << "" << true << one << IdentityList{} << choice << "201|engine";
        // In mode 2 the session cannot go on without an account: the cancelled choice is followed
        // by the notice and then the logout.
        QTest::newRow("mode 2, vanished, cancelled")
            << 2 << "201" << false << one << other << choice + QStringLiteral(",") + noAccount << "|logout";
        // With no account left there is nothing to choose from, so the dialog is passed over and
        // the notice comes at once.
        QTest::newRow("mode 2, emptied") << 2 << "201" << false << one << IdentityList{} << noAccount << "|logout";
        // In mode 1 the same cancelled choice keeps the session. The window only remembers not to
        // ask again, which the outcome shows as suppressed.
        QTest::newRow("mode 1, vanished, cancelled")
            << 1 << "201" << false << one << other << proChoice << "|suppressed";
        QTest::newRow("mode 1, emptied") << 1 << "201" << false << one << IdentityList{} << ""
                                         << "|suppressed";
    }

    void identitiesByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, selected);
        QFETCH(bool, choose);
        QFETCH(IdentityList, first);
        QFETCH(IdentityList, second);
        QFETCH(QString, prompts);
        QFETCH(QString, after);
        auto w = m_fx.loggedIn(mode);
        QVERIFY(w);
        w->m_settingsDialog->setSelectedAccount(selected);
        if (choose) {
            // Stands in for a user who picks 201: it sets the account and emits the signal the
            // window listens to. In rows without this hook the dialog counts as cancelled.
            m_fx.prompt->onChooseAccount = [](ZSettingsDialog *s) {
                s->setSelectedAccount(QStringLiteral("201"));
                emit s->sigSipSettingsChanged();
            };
        }
        QVERIFY(sendIdentities(*w, first));
        // An empty first list equals the empty stored one: nothing to do.
        if (!second.isEmpty() || mode != 0)
            QVERIFY(first.isEmpty() || identityListsEqual(w->m_settingsDialog->getAccountList(), first));
        // Decides whether the second list is sent. A filled one is sent, and an empty one only
        // where the row expects "logout" or "suppressed". For the rows ending in "none" or
        // "engine" an empty second list just means that there is no second step.
        if (!first.isEmpty() && (second.isEmpty() ? after != QLatin1String("|none") : true)) {
            if (!(mode == 0 || (second.isEmpty() && after.endsWith(QLatin1String("engine")))))
                QVERIFY(sendIdentities(*w, second));
        }
        // The handling may still be going on when the message has been played, so the outcome is
        // read only after the flag has dropped and queued events have run.
        QTRY_VERIFY(!w->m_handlingIdentities);
        QCoreApplication::processEvents();
        if (after.endsWith(QLatin1String("logout")))
            QTRY_VERIFY_WITH_TIMEOUT(!w->m_loggedIn, 10000);
        QString outcome = w->m_settingsDialog->getSelectedAccount() + QLatin1Char('|');
        // The first match wins, and the logout is asked first, so a session that has ended is
        // reported as that, whatever the driver or the flag may say.
        if (!w->m_loggedIn)
            outcome += QLatin1String("logout");
        else if (w->m_zpEngine)
            outcome += QLatin1String("engine");
        else if (w->m_accountPromptSuppressed)
            outcome += QLatin1String("suppressed");
        else
            outcome += QLatin1String("none");
        QCOMPARE(m_fx.prompts.join(QLatin1Char(',')), prompts);
        QCOMPARE(outcome, after);
        // The entries in these rows have no user agent, so no desk phone gets bound, not even in
        // mode 1.
        QVERIFY(!w->m_phoneApi);
        w->quitApplication(false, false);
    }

    // An unchanged list (in another order too) is not handled again; one
    // received while the settings dialog is open is dropped.
    void identitiesUnchangedOrBusy()
    {
        auto w = withAccount(2);
        QVERIFY(w);
        const IdentityList list{identity(QStringLiteral("201"), QStringLiteral("201")),
                                identity(QStringLiteral("202"), QStringLiteral("202"))};
        QVERIFY(sendIdentities(*w, list));
        ZPEngine *engine = w->m_zpEngine;
        QVERIFY(engine);
        w->onSipAccountRegistered();
        // One request after the first list. The count is the measure for the rest of the test:
        // neither the reordered list nor the codec change may raise it.
        QCOMPARE(engine->registrationRequests(), 1);
        QVERIFY(sendIdentities(*w, {list.at(1), list.at(0)}));
        IdentityList changed = list;
        changed[0].sipCodecs = QStringList{QStringLiteral("g729")};
        // Shown without a modal loop, so the test can go on sending while the dialog counts as
        // open.
        w->m_settingsDialog->show();
        QVERIFY(sendIdentities(*w, changed));
        QVERIFY(identityListsEqual(w->m_settingsDialog->getAccountList(), list));
        w->m_settingsDialog->hide();
        // No registrar answers here: the driver reports the registration as the engine would.
        emit engine->sigRegistrationOk();
        // The changed list has to be sent a second time, because the one that came while the
        // dialog was open was dropped and not kept for later.
        QVERIFY(sendIdentities(*w, changed));
        // The same user and registrar: updated in place, no new registration while registered.
        QCOMPARE(w->m_zpEngine, engine);
        QCOMPARE(engine->codecsOrder(), QStringList{QStringLiteral("g729")});
        QCOMPARE(engine->registrationRequests(), 1);
        QVERIFY(m_fx.prompts.isEmpty());
        w->quitApplication(false, false);
    }

    void shownUser_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("shown");
        QTest::newRow("names") << "Mario"
                               << "Rossi"
                               << "Mario Rossi";
        // Without a first name the last name stands alone, with no space in front of it.
        QTest::newRow("last only") << ""
                                   << "Rossi"
                                   << "Rossi";
        // With no name at all, the window shows the extension number instead.
        QTest::newRow("none") << ""
                              << ""
                              << "Interno 201";
    }

    void shownUser()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, shown);
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        reply.firstName = first;
        reply.lastName = last;
        auto w = m_fx.loggedIn(0, QStringLiteral("6.1"), reply);
        QVERIFY(w);
        QCOMPARE(w->lblConnectedName->text(), shown);
        QCOMPARE(w->lblConnectedName->toolTip(), QStringLiteral("201@tenant.example"));
        QCOMPARE(w->lblNum->text(), QStringLiteral("201"));
        w->quitApplication(false, false);
    }

    // The phone's name and vendor from its user agent, with the Snom firmware floor.
    void vendorRecognition_data()
    {
        QTest::addColumn<QString>("ua");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<bool>("warned");
        QTest::newRow("snom D785") << snomUa << "Snom D785" << 1 << false;
        QTest::newRow("snom 8.7.3") << "snom320/8.7.3"
                                    << "Snom 320" << 1 << false;
        // The firmware is not compared part by part: 8.6.200 passes while 8.7.2 is refused,
        // because a large patch number can make up for a lower middle part.
        QTest::newRow("snom 8.6.200, patch weighs tenfold") << "snom320/8.6.200"
                                                            << "Snom 320" << 1 << false;
        QTest::newRow("snom 8.7.2") << "snom320/8.7.2"
                                    << "" << 0 << true;
        // A user agent without a firmware counts as one that is too old: the phone is not bound
        // and the warning comes.
        QTest::newRow("snom without firmware") << "snomD785"
                                               << "" << 0 << true;
        QTest::newRow("yealink") << "Yealink SIP-T46S 66.85.0.5"
                                 << "Yealink SIP-T46S" << 2 << false;
        QTest::newRow("grandstream with slash") << "Grandstream GXP2170/1.0.9"
                                                << "Grandstream GXP2170" << 4 << false;
        // The slash marks where the firmware begins. Without one the whole user agent becomes the
        // name, version included, while the row before it loses "/1.0.9".
        QTest::newRow("grandstream whole") << "Grandstream GXP2170 1.0.9"
                                           << "Grandstream GXP2170 1.0.9" << 4 << false;
        // An unknown vendor leaves the phone unbound without a word; the warning is kept for a
        // known vendor whose firmware is too old.
        QTest::newRow("other") << "Cisco/8.0"
                               << "" << 0 << false;
        QTest::newRow("empty") << ""
                               << "" << 0 << false;
    }

    void vendorRecognition()
    {
        QFETCH(QString, ua);
        QFETCH(QString, name);
        QFETCH(int, vendor);
        QFETCH(bool, warned);
        auto w = m_fx.loggedIn(1);
        QVERIFY(w);
        // The authorisation is given by hand. Without it the call would only probe the phone, and
        // no driver could be checked.
        w->m_phoneApiAuthorized = true;
        // Twice: the firmware warning comes once per binding.
        w->updatePhoneInfo(ua, QStringLiteral("Brand Model"), QStringLiteral("10.0.0.5"));
        w->updatePhoneInfo(ua, QStringLiteral("Brand Model"), QStringLiteral("10.0.0.5"));
        QCOMPARE(w->m_phoneDeviceVendor, vendor);
        QCOMPARE(w->m_phoneDeviceName, name);
        // Name, address and driver go together with the vendor: when the vendor stays 0, the
        // address remains empty and no driver is made, although an address was passed in.
        QCOMPARE(w->m_phoneDeviceIp, vendor ? QStringLiteral("10.0.0.5") : QString());
        QCOMPARE(bool(w->m_phoneApi), vendor != 0);
        QCOMPARE(m_fx.prompts.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY(
                m_fx.prompts.first().startsWith(QLatin1String("ZCTI Pro - Versione firmware non compatibile|Il "
                                                              "telefono Snom ")));
        w->quitApplication(false, false);
    }

    // First run probes only; the phone's do-not-disturb answer binds it; a
    // vendor change releases the driver; a brand the user agent lacks binds nothing.
    void deskPhoneBinding()
    {
        auto w = withAccount(1);
        QVERIFY(w);
        // Earlier requests are cleared, so that the first PhoneCommand found below is the probe
        // set off by this list.
        m_fx.server->clearRequests();
        QVERIFY(sendIdentities(*w,
                               {identity(QStringLiteral("201"),
                                         QStringLiteral("201"),
                                         snomUa,
                                         QStringLiteral("Snom"),
                                         QStringLiteral("D785"))}));
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("PhoneCommand"), 10000));
        QVERIFY(m_fx.server->requests(QStringLiteral("PhoneCommand"))
                    .first()
                    .text.contains(QStringLiteral("<getDndStatus>")));
        // The probe is out, but until the phone answers nothing is bound: no driver, vendor 0, and
        // neither the label nor the do-not-disturb button on view.
        QVERIFY(!w->m_phoneApi);
        QCOMPARE(w->m_phoneDeviceVendor, 0);
        // isVisibleTo() asks whether the label would show if the window did, so the check does not
        // depend on the window being on screen.
        QVERIFY(!w->lblAccountInfo->isVisibleTo(w.get()));
        QVERIFY(!w->btnDnd->isVisibleTo(w.get()));

        QVERIFY(m_fx.play(*w, {dndEvent()}));
        PhoneApi *driver = w->m_phoneApi;
        QVERIFY(driver);
        QCOMPARE(w->m_phoneDeviceVendor, 1);
        QCOMPARE(w->lblAccountInfo->text(), QStringLiteral("Tel. associato: Snom D785"));
        QVERIFY(w->lblAccountInfo->isVisibleTo(w.get()));
        QVERIFY(w->btnDnd->isVisibleTo(w.get()) && w->btnDnd->isEnabled());
        // Key by key only to a PBX without the DTMFSEQUENCE feature.
        w->m_serverFeatures = 0;
        // Called by hand, because the driver learns of the changed feature bits only when the
        // availability is worked out again.
        w->displayPhoneApiAvailability();
        QVERIFY(driver->perKeyDtmf);
        w->m_serverFeatures = LINKORA::FEATURE_DTMFSEQUENCE;
        w->displayPhoneApiAvailability();
        QVERIFY(!driver->perKeyDtmf);

        // Another report of the same phone keeps the driver.
        QVERIFY(m_fx.play(*w, {dndEvent()}));
        QCOMPARE(w->m_phoneApi, driver);

        // Another vendor: released; the next binding run probes it afresh.
        QVERIFY(sendIdentities(*w,
                               {identity(QStringLiteral("201"),
                                         QStringLiteral("201"),
                                         QStringLiteral("Yealink SIP-T46S 66.85.0.5"),
                                         QStringLiteral("Yealink"),
                                         QStringLiteral("T46S"))}));
        QVERIFY(!w->m_phoneApi);
        QVERIFY(!w->lblAccountInfo->isVisibleTo(w.get()));
        // The list of the new vendor may have led to requests as well. They are cleared, so that
        // the wait below is met only by the probe that updatePhoneApi sends.
        m_fx.server->clearRequests();
        w->updatePhoneApi();
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("PhoneCommand"), 10000));
        QVERIFY(m_fx.play(*w, {dndEvent()}));
        QVERIFY(w->m_phoneApi);
        QCOMPARE(w->m_phoneDeviceName, QStringLiteral("Yealink SIP-T46S"));

        // The brand is not in the user agent: unbound.
        QVERIFY(sendIdentities(*w,
                               {identity(QStringLiteral("201"),
                                         QStringLiteral("201"),
                                         QStringLiteral("Yealink SIP-T46S 66.85.0.5"),
                                         QStringLiteral("Snom"),
                                         QStringLiteral("D785"))}));
        QVERIFY(!w->m_phoneApi);
        QCOMPARE(w->m_phoneDeviceVendor, 0);

        // A refused authorisation resets the binding and says so.
        w->m_phoneApiAuthorized = true;
        w->updatePhoneInfo(snomUa, QStringLiteral("Snom D785"), QStringLiteral("10.0.0.5"));
        QVERIFY(w->m_phoneApi);
        // The refusal takes both the driver and the authorisation, so the next binding has to
        // start with a probe again. The user is told in the tray and not in a box.
        w->onPApiAuthorized(false);
        QVERIFY(!w->m_phoneApi);
        QVERIFY(!w->m_phoneApiAuthorized);
        QCOMPARE(m_fx.tray,
                 QStringList{QStringLiteral(
                     "Errore di autenticazione sul telefono associato.\nContatta l'amministratore del PBX.")});
        QVERIFY(m_fx.prompts.isEmpty());
        w->quitApplication(false, false);
    }

    // One call reported by the desk phone and by the CTI server, in either
    // order: one line, one balloon, the actions once.
    void deskPhoneMerge_data()
    {
        QTest::addColumn<bool>("phoneFirst");
        QTest::newRow("desk phone first") << true;
        QTest::newRow("CTI first") << false;
    }

    void deskPhoneMerge()
    {
        QFETCH(bool, phoneFirst);
        auto w = boundDeskPhone();
        QVERIFY(w);
        const QString ring = trunkRing(true);
        const QString cti = callOn201("IncomingCall", "u1", "SIP/201-0000001a", ring);
        const QString desk = phoneEvent(QStringLiteral("incomingCall"),
                                        QStringLiteral("csta-1"),
                                        QStringLiteral("0612345"),
                                        QStringLiteral("Anna"));
        QVERIFY(m_fx.play(*w, {phoneFirst ? desk : cti}));
        // The wait gives delayed work time to run, so that a second line, balloon or action would
        // show in the state.
        QTest::qWait(100);
        QCOMPARE(state(*w),
                 phoneFirst ? QStringLiteral("rec: ring:0 act:() bal: pend:1/0/0 | ")
                            : QStringLiteral("rec: ring: act:() bal: pend:1/0/0 | "));
        QVERIFY(m_fx.play(*w, {phoneFirst ? cti : desk}));
        QTest::qWait(100);
        // From here on the two orders must look the same: one ringing line, one record, one
        // balloon, nothing pending, and the action for the incoming call carried out once.
        QCOMPARE(state(*w), QStringLiteral("rec:0 ring:0 act:() bal:0/0 pend:0/0/0 | in:u1"));
        // Only the CTI event knows the remote channel, so finding it on the line shows that the
        // two reports were joined.
        QCOMPARE(w->incomingLinesMap.value(0)->getRemoteChannel(), QStringLiteral("SIP/trunk-1"));

        const QString answeredCti = callOn201("AnsweredCall", "u1", "SIP/201-0000001a", ring);
        const QString answeredDesk = phoneEvent(QStringLiteral("establishedCall"),
                                                QStringLiteral("csta-1"),
                                                QStringLiteral("0612345"),
                                                QStringLiteral("Anna"));
        QVERIFY(
            m_fx.play(*w,
                      phoneFirst ? QStringList{answeredDesk, answeredCti} : QStringList{answeredCti, answeredDesk}));
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec:0 ring: act:0(1) bal: pend:0/0/0 | ris:u1"));

        // The far end changes (a transfer on its side): the line, its record
        // and the desk-phone driver's table take the new party.
        QVERIFY(
            m_fx.play(*w,
                      {callOn201("ColpUpdate",
                                 "u1",
                                 "SIP/201-0000001a",
                                 el("Remote", QStringLiteral("0699999")) + el("RemoteName", QStringLiteral("Bea")))}));
        QTest::qWait(100);
        QCOMPARE(w->activeLinesMap.value(0)->getRemoteNum(), QStringLiteral("0699999"));
        QCOMPARE(w->callDetailsMap.value(0)->remoteName, QStringLiteral("Bea"));
        // The driver's table is checked through the log, where the driver writes the line it has
        // updated. The flush comes first so that the entry is in the file. The check relies on the
        // exact wording, signature included.
        logger->flush();
        QFile log(ZSETTINGS::getSettingsDirPath() + QStringLiteral("/zphone.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("bool PhoneApi::updateLineRemote(qint64, QString, QString) Found lineId: 0 =>"));

        // The end is reported by the desk phone alone. That has to clear the line and its record
        // and carry out the closing action for u1, the uid known from the CTI event.
        QVERIFY(m_fx.play(*w,
                          {phoneEvent(QStringLiteral("endedCall"),
                                      QStringLiteral("csta-1"),
                                      QStringLiteral("0612345"),
                                      QStringLiteral("Anna"))}));
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | fin:u1"));
        w->quitApplication(false, false);
    }

    // A missed desk-phone call takes its ringing line and its record; the
    // notice comes from here below API 4.5 only.
    void deskPhoneMissed_data()
    {
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("notice");
        QTest::newRow("4.4") << "4.4"
                             << "Nuove chiamate perse";
        QTest::newRow("6.1") << "6.1"
                             << "";
    }

    void deskPhoneMissed()
    {
        QFETCH(QString, api);
        QFETCH(QString, notice);
        auto w = boundDeskPhone(api);
        QVERIFY(w);
        const QString ring = trunkRing(false);
        // Both reports are played in one go, and the state that follows is the joined call, so the
        // missed call below has a line, a record and a balloon to take away.
        QVERIFY(m_fx.play(*w,
                          {callOn201("IncomingCall", "u1", "SIP/201-0000001a", ring),
                           phoneEvent(QStringLiteral("incomingCall"),
                                      QStringLiteral("csta-1"),
                                      QStringLiteral("0612345"),
                                      QStringLiteral("Anna"),
                                      api == QLatin1String("4.4"))}));
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec:0 ring:0 act:() bal:0/0 pend:0/0/0 | in:u1"));
        QVERIFY(m_fx.play(*w,
                          {phoneEvent(QStringLiteral("missedCall"),
                                      QStringLiteral("csta-1"),
                                      QStringLiteral("0612345"),
                                      QStringLiteral("Anna"),
                                      api == QLatin1String("4.4"))}));
        QTest::qWait(100);
        // All three are gone in both rows. At 6.1 the PBX reports a missed call by an event of its
        // own, which brings the notice, so a second one from here would double it.
        QCOMPARE(state(*w), QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | ") + notice);
        w->quitApplication(false, false);
    }

    // The next outgoing call of an attended transfer becomes its consultation
    // call, from either phone.
    void consultationCall_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("desk phone") << 1;
        QTest::newRow("softphone") << 2;
    }

    void consultationCall()
    {
        QFETCH(int, mode);
        auto w = mode == 1 ? boundDeskPhone() : withSoftphone();
        QVERIFY(w);
        w->processAnsweredCall(7,
                               QStringLiteral("u7"),
                               QStringLiteral(""),
                               QStringLiteral("201"),
                               QStringLiteral("0612"),
                               QStringLiteral("Anna"),
                               QStringLiteral("SIP/trunk-7"),
                               QStringLiteral("201"),
                               QStringLiteral("SIP/201-7"),
                               true);
        w->m_atransferline = 7;
        if (mode == 1)
            w->onPApiOutgoingCall(QStringLiteral("0455"), QString(), 8);
        else
            emit w->m_zpEngine->sigCallOriginate(8, QStringLiteral("0455"));
        QCOMPARE(w->m_lineToTransferTo, qint64(8));
        QCOMPARE(w->m_transferTargetNumber, QStringLiteral("0455"));
        QCOMPARE(w->activeLinesMap.value(8)->getTransferMark(), 1);
        QCOMPARE(w->pendingOutgoingCallsMap.value(QStringLiteral("0455"))->lineId, qint64(8));
        w->quitApplication(false, false);
    }

    // Made, updated in place, replaced; the DSCP notice once per driver; the
    // SIP password never reaches the settings file.
    void softphoneDriver()
    {
        auto w = withAccount(2);
        QVERIFY(w);
        w->m_trayIcon->show();
        IdentityEntry id = identity(QStringLiteral("201"), QStringLiteral("201"));
        id.sipTos = 24;
        id.audioTos = 46;
        id.dtmfMode = LINKORA::DTMF_RFC2833;
        const QString registrar = w->m_settingsDialog->getSipRegistrarAddress();
        w->initOrUpdatePhoneEngine(id, registrar);
        ZPEngine *engine = w->m_zpEngine;
        QVERIFY(engine);
        QCOMPARE(engine->getConfig().sipUser, QStringLiteral("201"));
        QCOMPARE(engine->getConfig().sipTos.value, quint8(24));
        QCOMPARE(engine->getConfig().audioTos.value, quint8(46));
        QCOMPARE(engine->dtmfMode(), LINKORA::DTMF_RFC2833);
        QCOMPARE(engine->codecsOrder(), id.sipCodecs);
        QCOMPARE(engine->getAccount()->getUserName(), QStringLiteral("201"));
        QCOMPARE(engine->inputAudioValue(), w->m_inputVolume);

        // A failed registration is told once until the next success, in the window, never in a
        // box; one set of connections.
        w->onSipAccountRegistered();
        // Three failures in a row, and still no box: the notice stays in the window's own label,
        // and the account label says that the phone is not registered.
        emit engine->sigRegistrationFail();
        emit engine->sigRegistrationTlsFail();
        emit engine->sigRegistrationFail();
        QCOMPARE(m_fx.prompts, QStringList());
        // isHidden() tells whether the label itself was hidden, whatever the state of the window
        // around it.
        QVERIFY(w->m_noticeLabel && !w->m_noticeLabel->isHidden());
        QVERIFY2(
            w->m_noticeLabel->text().startsWith(QStringLiteral("Telefono non registrato: il centralino ha risposto")),
            qPrintable(w->m_noticeLabel->text()));
        QVERIFY(!w->m_sipRegistered);
        QCOMPARE(w->lblAccountInfo->text(), QStringLiteral("Telefono non registrato"));
        emit engine->sigRegistrationOk();
        // A repeated success must change nothing: the notice stays hidden and the state
        // registered.
        emit engine->sigRegistrationOk();
        QVERIFY(w->m_sipRegistered);
        QVERIFY(w->m_noticeLabel->isHidden());
        QCOMPARE(w->lblAccountInfo->text(), QStringLiteral("Telefono registrato"));
        QVERIFY(w->btnStartAudioCall->isEnabled());

        // Other DSCP values: the same driver, one notice (after the device notices of the start).
        m_fx.tray.clear();
        // Audio goes from 46 to 34 and then SIP from 24 to 26, two changes for one notice. The
        // running driver keeps the values it was started with, so its audio value is still 46.
        id.audioTos = 34;
        w->initOrUpdatePhoneEngine(id, registrar);
        id.sipTos = 26;
        w->initOrUpdatePhoneEngine(id, registrar);
        QCOMPARE(w->m_zpEngine, engine);
        QCOMPARE(engine->getConfig().audioTos.value, quint8(46));
        QCOMPARE(m_fx.tray,
                 QStringList{QStringLiteral(
                     "Le impostazioni della centrale sono cambiate. Per usarle disconnettersi e riconnettersi.")});
        QCOMPARE(engine->registrationRequests(), 1);

        // Another registrar, then another user: a new driver each time, the old one shut down.
        QPointer<ZPEngine> old = engine;
        SipConfiguration sip;
        sip.registrarIp = QStringLiteral("10.9.9.9");
        w->onSipSettingsReceived(sip);
        const QString registrar2 = w->m_settingsDialog->getSipRegistrarAddress();
        // The address was given without a port, so 5060 is added to it.
        QCOMPARE(registrar2, QStringLiteral("10.9.9.9:5060"));
        w->initOrUpdatePhoneEngine(id, registrar2);
        QVERIFY(w->m_zpEngine && w->m_zpEngine != engine);
        // The old driver must have stopped by the time the new one is there. Its deletion may come
        // later, which is why that is waited for further down.
        QVERIFY(!old->isStarted());
        engine = w->m_zpEngine;
        id.user = QStringLiteral("301");
        w->initOrUpdatePhoneEngine(id, registrar2);
        QVERIFY(w->m_zpEngine != engine);
        QCOMPARE(w->m_zpEngine->getConfig().sipUser, QStringLiteral("301"));
        QTRY_VERIFY(old.isNull());
        // The new driver's notice comes again.
        m_fx.tray.clear();
        id.audioTos = 10;
        w->initOrUpdatePhoneEngine(id, registrar2);
        QCOMPARE(m_fx.tray.size(), 1);

        w->m_settingsDialog->saveParameters();
        QFile ini(ZSETTINGS::getSettingsConfigFile());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // Passwords made by identity() begin with "pw-", so one search through the freshly written
        // file covers the entries of both users.
        QVERIFY(!ini.readAll().contains("pw-"));
        w->quitApplication(false, false);
    }

    // A local DSCP value wins over the PBX's; 0 takes the PBX's.
    void softphoneLocalDscp()
    {
        // The local value is written before the window is made, so the window finds it when it
        // reads its settings.
        WindowFixture::setIni(QStringLiteral("CTI/SipTos"), 40);
        auto w = withAccount(2);
        QVERIFY(w);
        IdentityEntry id = identity(QStringLiteral("201"), QStringLiteral("201"));
        id.sipTos = 24;
        id.audioTos = 46;
        w->initOrUpdatePhoneEngine(id, QStringLiteral("pbx.example"));
        // The local 40 replaces the PBX's 24 for SIP. No local value is set for audio, so the
        // PBX's 46 goes through.
        QCOMPARE(w->m_zpEngine->getConfig().sipTos.value, quint8(40));
        QCOMPARE(w->m_zpEngine->getConfig().audioTos.value, quint8(46));
        w->quitApplication(false, false);
    }

    void muteAndVolume()
    {
        auto w = withSoftphone();
        QVERIFY(w);
        ZPEngine *engine = w->m_zpEngine;
        w->hsldInputAudio->setValue(40);
        QCOMPARE(engine->inputAudioValue(), 40);
        // Muting pulls the slider and the engine down to 0, while m_inputVolume keeps the 40 that
        // the second toggle brings back.
        w->toggleMuteInputAudio();
        QCOMPARE(w->hsldInputAudio->value(), 0);
        QCOMPARE(engine->inputAudioValue(), 0);
        QCOMPARE(w->m_inputVolume, 40);
        QVERIFY(w->m_inputMuted);
        w->toggleMuteInputAudio();
        QCOMPARE(w->hsldInputAudio->value(), 40);
        QCOMPARE(engine->inputAudioValue(), 40);
        QVERIFY(!w->m_inputMuted);

        // Moving the slider while muted ends the mute, keeping the volume kept.
        w->setMuteOutputAudio(true);
        w->hsldOutputAudio->setValue(20);
        QVERIFY(!w->m_outputMuted);
        QCOMPARE(engine->outputAudioValue(), 20);
        // With the mute over, the slider sets the kept volume again, so 30 is now the value that a
        // later mute would return to.
        w->hsldOutputAudio->setValue(30);
        QCOMPARE(w->m_outputVolume, 30);

        // The headset's mute button mutes the microphone.
        emit engine->sigPlantronicsMuteChanged(true);
        QVERIFY(w->m_inputMuted);
        QCOMPARE(engine->inputAudioValue(), 0);

        // Not in mode 1.
        w->m_appMode = 1;
        // In mode 1 the call has no effect, so the microphone stays muted from the step before.
        // The mode is put back to 2 before the window is closed, so that it ends in the mode it
        // was logged in with.
        w->setMuteInputAudio(false);
        QVERIFY(w->m_inputMuted);
        w->m_appMode = 2;
        w->quitApplication(false, false);
    }

    void engineErrors()
    {
        auto w = withSoftphone();
        QVERIFY(w);
        // Four errors give three boxes: types 1 and 2 under the plain title, type 3 under the
        // title for errors, and type 4 none.
        for (int type : {1, 2, 3, 4})
            emit w->m_zpEngine->sigError(type, QStringLiteral("testo %1").arg(type));
        QCOMPARE(m_fx.prompts,
                 QStringList({QStringLiteral("Zeltrona CTI 4 Phone|testo 1"),
                              QStringLiteral("Zeltrona CTI 4 Phone|testo 2"),
                              QStringLiteral("Zeltrona CTI 4 Phone - Errore|testo 3")}));
        // Notes from the engine go to the tray instead of a box. The headset signal brings only
        // the device's name, and the window adds the word for disconnected.
        emit w->m_zpEngine->sigNotify(QStringLiteral("microfono assente"));
        emit w->m_zpEngine->sigPlantronicsHeadsetDetached(QStringLiteral("Cuffia"));
        QCOMPARE(m_fx.tray, QStringList({QStringLiteral("microfono assente"), QStringLiteral("Cuffia disconnessa")}));
        w->quitApplication(false, false);
    }

    // One softphone call reported by the engine and by the CTI server, in
    // either order: one line, one balloon, the actions once.
    void softphoneMerge_data()
    {
        QTest::addColumn<bool>("phoneFirst");
        QTest::newRow("softphone first") << true;
        QTest::newRow("CTI first") << false;
    }

    void softphoneMerge()
    {
        QFETCH(bool, phoneFirst);
        auto w = withSoftphone();
        QVERIFY(w);
        ZPEngine *engine = w->m_zpEngine;
        const QString ring = trunkRing(true);
        const QString cti = callOn201("IncomingCall", "u1", "SIP/201-0000001a", ring);
        if (phoneFirst) {
            // The engine knows only the number and passes it as the name too. The name Anna,
            // checked further down, can therefore only have come from the CTI event.
            emit engine->sigIncomingAudioCall(3, QStringLiteral("0612345"), QStringLiteral("0612345"));
            // Unlike the desk phone, the softphone opens its balloon at once, without waiting for
            // the CTI event. The state is read without a wait because the signal is handled while
            // it is being emitted.
            QCOMPARE(state(*w), QStringLiteral("rec: ring:3 act:() bal:0/3 pend:1/0/0 | "));
            QVERIFY(m_fx.play(*w, {cti}));
        } else {
            QVERIFY(m_fx.play(*w, {cti}));
            // The CTI event alone shows nothing yet. It is kept as a pending call until the engine
            // says which line is ringing.
            QCOMPARE(state(*w), QStringLiteral("rec: ring: act:() bal: pend:1/0/0 | "));
            emit engine->sigIncomingAudioCall(3, QStringLiteral("0612345"), QStringLiteral("0612345"));
        }
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec:3 ring:3 act:() bal:0/3 pend:0/0/0 | in:u1"));
        QCOMPARE(w->incomingLinesMap.value(3)->getRemoteName(), QStringLiteral("Anna"));

        const QString answered = callOn201("AnsweredCall", "u1", "SIP/201-0000001a", ring);
        // The answer is reported in the same order as the ringing, so each row tests one side
        // being ahead all the way through.
        if (phoneFirst) {
            emit engine->sigCallEstablished(3);
            QVERIFY(m_fx.play(*w, {answered}));
        } else {
            QVERIFY(m_fx.play(*w, {answered}));
            emit engine->sigCallEstablished(3);
        }
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec:3 ring: act:3(1) bal: pend:0/0/0 | ris:u1"));
        // The engine alone reports the end, and that is enough to clear the line and to carry out
        // the closing action once.
        emit engine->sigCallTerminated(3);
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | fin:u1"));
        w->quitApplication(false, false);
    }

    // A caller who gives up takes the call record with the ringing line: the
    // next call on the same line id is a new call.
    void softphoneCanceled()
    {
        auto w = withSoftphone(QStringLiteral("4.4"));
        QVERIFY(w);
        ZPEngine *engine = w->m_zpEngine;
        const QString ring = trunkRing(false);
        QVERIFY(m_fx.play(*w, {callOn201("IncomingCall", "u1", "SIP/201-0000001a", ring)}));
        emit engine->sigIncomingAudioCall(3, QStringLiteral("0612345"), QString());
        emit engine->sigCallCanceled(3);
        QTest::qWait(100);
        // The text after the bar holds both things since the last reading: the action for the
        // incoming call and then the notice of the missed one.
        QCOMPARE(state(*w), QStringLiteral("rec: ring: act:() bal: pend:0/0/0 | in:u1 Nuove chiamate perse"));
        QVERIFY(m_fx.play(*w, {callOn201("IncomingCall", "u2", "SIP/201-0000001b", ring)}));
        emit engine->sigIncomingAudioCall(3, QStringLiteral("0612345"), QString());
        QTest::qWait(100);
        QCOMPARE(state(*w), QStringLiteral("rec:3 ring:3 act:() bal:0/3 pend:0/0/0 | in:u2"));
        QCOMPARE(w->callDetailsMap.value(3)->uid, QStringLiteral("u2"));
        w->quitApplication(false, false);
    }

    void sipErrors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tone");
        QTest::newRow("486 busy") << 486 << "Occupato (486)"
                                  << "busy";
        QTest::newRow("404") << 404 << "Numero non trovato (404)"
                             << "congestion";
        // A code without a text of its own gets the general one with the number behind it, and no
        // tone is played.
        QTest::newRow("other") << 499 << "Errore (499)"
                               << "";
        // 487 is the answer to a call that was cancelled and 481 means that the other side no
        // longer knows the call, so neither is an error to show on the line.
        QTest::newRow("487 ignored") << 487 << ""
                                     << "";
        QTest::newRow("481 ignored") << 481 << ""
                                     << "";
    }

    void sipErrors()
    {
        QFETCH(int, code);
        QFETCH(QString, shown);
        QFETCH(QString, tone);
        auto w = withSoftphone();
        QVERIFY(w);
        ZPEngine *engine = w->m_zpEngine;
        const EngineRecorder *recorder = EngineRecorder::of(engine);
        emit engine->sigCallOriginate(4, QStringLiteral("0455"));
        // Held by a QPointer because the widget leaves the map before it is deleted: its status is
        // still read after that, and isNull() later tells when it has gone.
        QPointer<wdgActiveLine> line = w->activeLinesMap.value(4);
        QVERIFY(line);
        emit engine->sigSipErrorReceived(4, code, QStringLiteral("reason"));
        QCOMPARE(engine->playingTone(), tone);
        if (shown.isEmpty()) {
            QCOMPARE(w->activeLinesMap.value(4), line.data());
            QVERIFY(recorder->hangups.isEmpty());
        } else {
            QCOMPARE(recorder->hangups, QList<int>{4});
            QVERIFY(!w->activeLinesMap.contains(4));
            QCOMPARE(line->getCallStatus(), -1);
            QVERIFY(line->findChildren<QLabel *>().size() > 0);
            // The text may sit in any label of the line, so all of them are searched and the check
            // does not depend on a label's name.
            bool found = false;
            for (const QLabel *label : line->findChildren<QLabel *>())
                found = found || label->text() == shown;
            QVERIFY2(found, qPrintable(shown));
            QCOMPARE(w->vLineLayout->indexOf(line), 0);
            // Removed when its error display ends.
            if (code == 486) {
                // The 15 seconds are only an upper limit. A single row waits for the page to go,
                // which keeps the others short.
                QTRY_VERIFY_WITH_TIMEOUT(line.isNull(), 15000);
                QCOMPARE(w->vLineLayout->count(), 0);
            }
        }
        w->quitApplication(false, false);
    }

    // The two notices nothing feeds yet show exactly what they are given.
    void unfedNotices()
    {
        auto w = withAccount(0);
        QVERIFY(w);
        m_fx.prompts.clear();
        w->sipEngineErrorMessageReceived(42);
        QCOMPARE(m_fx.prompts,
                 QStringList{w->m_guiModeString
                             + QStringLiteral(" - Errore critico|Il motore SIP ha restituito il seguente errore: 42")});
        m_fx.tray.clear();
        // The text holds markup on purpose: the tags have to arrive in the tray message as plain
        // characters, just as they were given.
        w->onApiRestErrorReceived(QStringLiteral("Token <b>scaduto</b>"));
        QCOMPARE(m_fx.tray, QStringList{QStringLiteral("Token <b>scaduto</b>")});
        w->quitApplication(false, false);
    }

    // An error on a ringing line only closes it: no tone, no hang-up.
    void sipErrorWhileRinging()
    {
        auto w = withSoftphone();
        QVERIFY(w);
        ZPEngine *engine = w->m_zpEngine;
        const EngineRecorder *recorder = EngineRecorder::of(engine);
        emit engine->sigIncomingAudioCall(5, QStringLiteral("0612345"), QStringLiteral("Anna"));
        QVERIFY(w->incomingLinesMap.contains(5));
        // The same 486 plays the busy tone and hangs up on an outgoing call, as sipErrors shows.
        // Here the call was never answered, so the line simply goes.
        emit engine->sigSipErrorReceived(5, 486, QStringLiteral("Busy Here"));
        QVERIFY(!w->incomingLinesMap.contains(5));
        // The pending entry has to go with the line, or a later CTI event could be joined to a
        // call that has already ended.
        QVERIFY(w->pendingIncomingCallsMap.isEmpty());
        QVERIFY(engine->playingTone().isEmpty());
        QVERIFY(recorder->hangups.isEmpty());
        w->quitApplication(false, false);
    }
};

// The macro makes the application object first and the test object after it, so the constructor
// above already runs with an application in place.
QTEST_MAIN(TestZPGuiPhones)
#include "tst_zpguiphones.moc"
