// The window's voicemail box and SMS sending against the fake CTI server: the
// mailbox indicator follows the pushed counters, the voicemail tab follows the
// pushed lists, a download reaches its row, and an SMS is acknowledged or refused.
#include "DownloadTestSupport.h"
#include "Linkora.h"
#include "WindowFixture.h"
#include "ZPGui.h"
#include "wdgSms.h"
#include "wdgVoicemailLine.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextEdit>

using namespace DownloadTest;

namespace
{
// Builds one mailbox entry. Only the two ids, the caller's name and the new flag vary; number,
// date, duration and urgency are fixed, so a difference between rows comes from the arguments
// alone. ID and MsgID are separate because the row tests renumber the first while the second stays
// the same.
QString message(const QString &id, const QString &msgId, const QString &name, bool isNew)
{
    return QStringLiteral("<VoicemailMessage>") + el("ID", id) + el("MsgID", msgId)
        + el("isNew", isNew ? QStringLiteral("1") : QStringLiteral("0")) + el("isUrgent", QStringLiteral("0"))
        + el("CallerName", name) + el("CallerNum", QStringLiteral("0612345"))
        + el("Date", QStringLiteral("2026-03-09T08:05:00.000Z")) + el("Duration", QStringLiteral("2"))
        + QStringLiteral("</VoicemailMessage>");
}

// Wraps the entries in the order given, which matters because the tests compare the row order with
// it. With no entries it yields an open and close tag pair; the empty box test pushes the
// self-closing form instead.
QString list(const QStringList &messages)
{
    return QStringLiteral("<VoicemailMessageList>") + messages.join(QString())
        + QStringLiteral("</VoicemailMessageList>");
}

// The uuid has to be the one read from the captured request, so that the acknowledgement refers to
// that very message.
QString ack(const QString &uuid)
{
    return QStringLiteral("<ZCTI><Info><MsgAck><AckUUID>%1</AckUUID></MsgAck></Info></ZCTI>").arg(uuid);
}

QString errorNotice(const QString &reason, const QString &request)
{
    // The request is entity-encoded, so its tags travel as text inside OriginalMessage instead of
    // becoming nested elements. The two-argument arg() fills both places in one pass, so a percent
    // sign and digit inside the reason or request are not substituted again.
    return QStringLiteral("<ZCTI><Error><Reason>%1</Reason><OriginalMessage>%2</OriginalMessage></Error></ZCTI>")
        .arg(reason, SimpleXmlParser::encodeEntities(request));
}

// The body of a request, between its Request element's tags (the token left out).
QString body(const QString &request)
{
    QString inner = SimpleXmlParser::getTagValue(request, QStringLiteral("Request"));
    // The token is read from the Request content, not from the whole text, so that exactly that
    // element can be cut out below. For example, a Token element holding tok-1 followed by
    // GetVoicemailMsgList leaves just GetVoicemailMsgList, and the comparisons do not depend on
    // the token's value.
    const QString token = SimpleXmlParser::getTagValue(inner, QStringLiteral("Token"), 0, QString());
    if (!token.isEmpty())
        inner.remove(QStringLiteral("<Token>%1</Token>").arg(token));
    return inner;
}
} // namespace

// Each test logs in its own window through the fixture, pushes XML or clicks a widget, then
// compares the widgets or the requests the fake server recorded. The window is local to the test
// function, so no rows or indicator state carry over from one test to the next.
class TestZPGuiVoicemail : public WindowTestCase
{
    Q_OBJECT

    static QStringList rowIds(ZPGui &w)
    {
        QStringList out;
        // Walks the layout rather than the voicemailRows map, because the layout gives the order
        // on screen. The cast yields null for the spacer, which has no widget, so only real rows
        // are listed, as in "m-1=1" for MsgID m-1 with ID 1.
        for (int i = 0; i < w.VoicemailLayout->count(); ++i) {
            if (auto *row = qobject_cast<wdgVoicemailLine *>(w.VoicemailLayout->itemAt(i)->widget()))
                out << row->uuid() + QLatin1Char('=') + row->id();
        }
        return out;
    }

    // The window's answer to a pushed list is in once the fake's sentinel came back.
    bool push(ZPGui &w, const QString &xml)
    {
        return m_fx.play(w, {xml});
    }

private:
    // The download connection's token, then the given reply to the download.
    void serveDownload(const QString &reply)
    {
        // Both replies must be registered before the download button is clicked, since the click
        // sets off the token request and then the download without further help from the test.
        m_fx.server->setAutoReply(QStringLiteral("GetAuthToken"),
                                  FakeCtiServer::AutoReply::whole(FakeCtiServer::envelope(
                                      QStringLiteral("<AuthToken><Token>tok-1</Token>"
                                                     "<ValidUntil>2030-01-01 00:00:00</ValidUntil></AuthToken>"))));
        m_fx.server->setAutoReply(QStringLiteral("DownloadVoicemailMsg"), FakeCtiServer::AutoReply::whole(reply));
    }

private slots:
    void mailboxIndicator_data()
    {
        QTest::addColumn<int>("newCount");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("description");
        // The pushed status has 4 old messages in both cases, so this row also shows that old
        // messages alone leave the indicator empty.
        QTest::newRow("empty") << 0 << ":/images/mailEmpty.png"
                               << "Nessun nuovo messaggio in segreteria"
                               << "Casella vocale - Nessun nuovo messaggio in segreteria";
        QTest::newRow("three new") << 3 << ":/images/mailIn.png"
                                   << "Sono presenti 3 nuovi messaggi in segreteria"
                                   << "Casella vocale - 3 nuovi messaggi in segreteria";
    }

    // The counters come back as the indicator, and the list is asked for all kinds.
    void mailboxIndicator()
    {
        QFETCH(int, newCount);
        auto w = m_fx.loggedIn();
        QVERIFY(w);
        // Waits for the status request that follows the login before clearing the record, so it
        // cannot turn up among the requests checked after the push.
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetMailboxStatus"), 10000));
        m_fx.server->clearRequests();
        QVERIFY(push(*w,
                     QStringLiteral("<MailboxStatus>") + el("Mailbox", QStringLiteral("201@default"))
                         + el("Waiting", newCount ? QStringLiteral("1") : QStringLiteral("0"))
                         + el("NewMsgCount", QString::number(newCount)) + el("OldMsgCount", QStringLiteral("4"))
                         + QStringLiteral("</MailboxStatus>")));
        QFETCH(QString, icon);
        // QIcon has no equality operator, so the keys of the shared contents are compared. This
        // works only while icon() gives copies of one icon per path; loading it anew on each call
        // would give different keys.
        QCOMPARE(w->btnMail->icon().cacheKey(), w->icon(icon.toLatin1().constData()).cacheKey());
        QTEST(w->btnMail->toolTip(), "tip");
        QTEST(w->btnMail->accessibleDescription(), "description");
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetVoicemailMsgList"), 10000));
        QCOMPARE(body(m_fx.server->requests(QStringLiteral("GetVoicemailMsgList")).first().text),
                 QStringLiteral("<GetVoicemailMsgList/>"));
    }

    // Rows follow the lists: kept by unique id with the listed ID, new ones on
    // top in list order, gone when no longer listed; an empty box shows its page.
    void rowsFollowTheList()
    {
        auto w = m_fx.loggedIn();
        QVERIFY(w);
        QCOMPARE(w->voicemailStckWidget->currentWidget(), w->pageVoicemailNoResults);
        QVERIFY(push(*w,
                     list({message(QStringLiteral("1"), QStringLiteral("m-1"), QStringLiteral("Anna"), true),
                           message(QStringLiteral("2"), QStringLiteral("m-2"), QStringLiteral("Bruno"), false)})));
        QCOMPARE(rowIds(*w), (QStringList{QStringLiteral("m-1=1"), QStringLiteral("m-2=2")}));
        QCOMPARE(w->voicemailStckWidget->currentWidget(), w->pageVoicemail);
        // A guarded pointer, because this test later checks both that the same widget is kept and
        // that it is finally destroyed.
        const QPointer<wdgVoicemailLine> first = w->voicemailRows.value(QStringLiteral("m-1"));

        // The known messages come back renumbered, m-1 from 1 to 7 and m-2 from 2 to 8, behind two
        // new ones. Inserting each new row at the very top in turn would put m-4 before m-3, which
        // the expected order rules out.
        QVERIFY(push(*w,
                     list({message(QStringLiteral("5"), QStringLiteral("m-3"), QStringLiteral("Carla"), true),
                           message(QStringLiteral("6"), QStringLiteral("m-4"), QStringLiteral("Dario"), true),
                           message(QStringLiteral("7"), QStringLiteral("m-1"), QStringLiteral("Anna"), true),
                           message(QStringLiteral("8"), QStringLiteral("m-2"), QStringLiteral("Bruno"), false)})));
        QCOMPARE(rowIds(*w),
                 (QStringList{QStringLiteral("m-3=5"),
                              QStringLiteral("m-4=6"),
                              QStringLiteral("m-1=7"),
                              QStringLiteral("m-2=8")}));
        // The same widget must still serve m-1: a row rebuilt under the same unique id would pass
        // the order check but fail here.
        QCOMPARE(w->voicemailRows.value(QStringLiteral("m-1")), first.data());

        QVERIFY(push(*w, list({message(QStringLiteral("6"), QStringLiteral("m-4"), QStringLiteral("Dario"), true)})));
        // Retried with the event loop running, so rows may leave the layout a little after the
        // list was handled.
        QTRY_COMPARE(rowIds(*w), QStringList{QStringLiteral("m-4=6")});
        // Leaving the layout is not enough: the dropped row's widget must also have been deleted.
        QVERIFY(first.isNull());

        QVERIFY(push(*w, QStringLiteral("<VoicemailMessageList/>")));
        QTRY_COMPARE(w->VoicemailLayout->count(), 1); // the form's spacer
        QVERIFY(w->voicemailRows.isEmpty());
        QCOMPARE(w->voicemailStckWidget->currentWidget(), w->pageVoicemailNoResults);
    }

    // The library's download result reaches the row of its message, whose
    // player takes the file; an unknown one asks for the list again.
    void downloadReachesItsRow()
    {
        if (!haveSox())
            QSKIP("sox is not installed");
        QTemporaryDir dir;
        const QByteArray gsm = soxGsmFile(dir.path(), 2);
        QVERIFY(!gsm.isEmpty());
        auto w = m_fx.loggedIn();
        QVERIFY(w);
        serveDownload(voicemailReply(QStringLiteral("7"), QStringLiteral("m-7"), Payload(gsm)));
        QVERIFY(push(*w, list({message(QStringLiteral("7"), QStringLiteral("m-7"), QStringLiteral("Anna"), true)})));
        wdgVoicemailLine *row = w->voicemailRows.value(QStringLiteral("m-7"));
        QVERIFY(row);
        w->show();
        QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("downloadButton")), Qt::LeftButton);
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("DownloadVoicemailMsg"), 15000));
        // The download is requested by the listed ID, 7, not by the unique id m-7. This is why a
        // kept row has to take over the new ID from each list.
        QCOMPARE(body(m_fx.server->requests(QStringLiteral("DownloadVoicemailMsg")).first().text),
                 QStringLiteral("<DownloadVoicemailMsg><ID>7</ID></DownloadVoicemailMsg>"));
        auto *pages = row->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        // The long limit covers the whole chain after the click: token, download and handing the
        // file to the player. Reaching the slider page is the sign that the row accepted it.
        QTRY_COMPARE_WITH_TIMEOUT(pages->currentWidget()->objectName(), QStringLiteral("pageSlider"), 20000);

        m_fx.server->clearRequests();
        // Calls the slot directly with a message that has no row. The record was cleared just
        // before, so the list request awaited next is a new one.
        w->onVoicemailDownloadCompleted(QStringLiteral("9"),
                                        QStringLiteral("m-9"),
                                        dir.filePath(QStringLiteral("x.wav")));
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetVoicemailMsgList"), 10000));
    }

    // A reply whose digest is wrong stores nothing: the row says the download
    // failed and keeps its button for another try.
    void downloadFailureShowsInItsRow()
    {
        auto w = m_fx.loggedIn();
        QVERIFY(w);
        serveDownload(
            voicemailReply(QStringLiteral("8"),
                           QStringLiteral("m-8"),
                           Payload(QByteArray(330, '\x11'), QStringLiteral("00000000000000000000000000000000"))));
        QVERIFY(push(*w, list({message(QStringLiteral("8"), QStringLiteral("m-8"), QStringLiteral("Bruno"), true)})));
        wdgVoicemailLine *row = w->voicemailRows.value(QStringLiteral("m-8"));
        QVERIFY(row);
        auto *arrival = row->findChild<QLabel *>(QStringLiteral("dateOfArrivalLabel"));
        // Taken before the click, because the failure text replaces it in the label; the date then
        // has to reappear as the tooltip.
        const QString date = arrival->text();
        w->show();
        QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("downloadButton")), Qt::LeftButton);
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("DownloadVoicemailMsg"), 15000));
        QTRY_COMPARE_WITH_TIMEOUT(arrival->text(), QString::fromLatin1(wdgVoicemailLine::downloadFailedText), 20000);
        QCOMPARE(arrival->toolTip(), date);
        auto *pages = row->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageEmpty"));
        // Another try starts from the row as it was.
        QTest::mouseClick(row->findChild<QPushButton *>(QStringLiteral("downloadButton")), Qt::LeftButton);
        // Compared at once, without retrying: the click itself must restore the date, before the
        // second attempt can fail and replace it again.
        QCOMPARE(arrival->text(), date);
    }

    // The composer's request leaves whole; the server's acknowledgement gives
    // the notice, its refusal a clear error naming the recipient and reason.
    void smsAcknowledgedAndRefused()
    {
        FakeCtiServer::LoginReply reply = FakeCtiServer::LoginReply::accept();
        reply.features = QStringList{QStringLiteral("SMS")};
        auto w = m_fx.loggedIn(0, QStringLiteral("6.1"), reply);
        QVERIFY(w);
        QPointer<wdgSms> composer = new wdgSms(QStringLiteral("3331234567"));
        // A string-based connection is only matched at run time, so the result is checked; a
        // changed signature would otherwise show up merely as a request that never arrives.
        QVERIFY(connect(composer, SIGNAL(sigSendSms(QString, QString)), w.get(), SLOT(sendSms(QString, QString))));
        // The accented letter and the angle brackets check encoding and escaping together: the
        // brackets must arrive as entities and the letter unchanged.
        composer->findChild<QTextEdit *>(QStringLiteral("txtSmsMsg"))->setPlainText(QString::fromUtf8("Ciao è <ok>"));
        auto *send = composer->findChild<QPushButton *>(QStringLiteral("pbSend"));

        QTest::mouseClick(send, Qt::LeftButton);
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("SendSms"), 10000));
        const QString first = m_fx.server->requests(QStringLiteral("SendSms")).first().text;
        QCOMPARE(body(first),
                 QString::fromUtf8("<SendSms><SmsDestination>3331234567</SmsDestination>"
                                   "<SmsText>Ciao è &lt;ok&gt;</SmsText><SmsRecipientName></SmsRecipientName>"
                                   "</SendSms>"));
        m_fx.server->send(ack(SimpleXmlParser::getTagValue(first, QStringLiteral("UUID"))));
        // The whole list is compared, so a second or different notice would fail too. It is
        // cleared afterwards so that the refusal is judged alone.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.tray, QStringList{QStringLiteral("SMS correttamente inviato")}, 10000);

        m_fx.tray.clear();
        QTest::mouseClick(send, Qt::LeftButton);
        // The first SMS is still on record, so the wait is for two requests and the new one is at
        // index 1.
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("SendSms"), 10000, 2));
        m_fx.server->send(errorNotice(QStringLiteral("SMS service not enabled"),
                                      m_fx.server->requests(QStringLiteral("SendSms")).at(1).text));
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.tray,
                                  QStringList{QStringLiteral("SMS a 3331234567 non inviato: SMS service not enabled")},
                                  10000);
        // The composer was created without a parent, so the test deletes it; through the guarded
        // pointer this does nothing if it is already gone.
        delete composer.data();
    }
};

QTEST_MAIN(TestZPGuiVoicemail)
#include "tst_zpguivoicemail.moc"
