// The notification balloon on its own, offscreen: buttons by type and mode,
// record updates, auto-hide times, the slide-out and the stack positions.
#include "BalloonInfo.h"
#include "ui_wdgBalloonMessage.h"
#include "wdgBalloonMessage.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QtTest>
#include <QtWidgets/QPushButton>

namespace
{
Balloon::IncomingCallBaloonInfo callInfo(Balloon::BalloonType type = Balloon::IncomingCallBalloon, qint64 line = 26)
{
    Balloon::IncomingCallBaloonInfo info(type);
    info.lineId = line;
    info.callerNumber = QStringLiteral("0612345");
    info.callerName = QStringLiteral("Anna");
    return info;
}

// Here the number is the key, so this offer closes as "305".
Balloon::OutgoingCallBaloonInfo offerInfo(Balloon::BalloonType type = Balloon::InternalCallBalloon)
{
    Balloon::OutgoingCallBaloonInfo info(type);
    info.number = QStringLiteral("305");
    return info;
}

// An update has an empty key, whatever its version.
Balloon::UpdatesBaloonInfo updateInfo(const QString &version = QStringLiteral("4.2.0"))
{
    Balloon::UpdatesBaloonInfo info;
    info.newVersion = version;
    return info;
}

// A record of a type no builder makes.
class OtherInfo : public Balloon::BalloonInfo
{
public:
    OtherInfo()
        : BalloonInfo(Balloon::BalloonType(4))
    {
    }
    OtherInfo(const OtherInfo &) = default;
    QString key() const override
    {
        return QStringLiteral("x");
    }
    // Returns a new record that the caller owns.
    BalloonInfo *clone() const override
    {
        return new OtherInfo(*this);
    }
};

// Turns the type numbers of the test tables into records: 0 and 3 are calls, 1 and 2 offers, 5 an
// update. Any other number gives the record of type 4. Callers pass the result as a temporary that
// dies once the balloon is built, so the tests also depend on the balloon keeping its own copy.
std::unique_ptr<Balloon::BalloonInfo> infoOfType(int type)
{
    switch (type) {
    case Balloon::IncomingCallBalloon:
    case Balloon::ClickToCallBalloon:
        return std::make_unique<Balloon::IncomingCallBaloonInfo>(callInfo(Balloon::BalloonType(type)));
    case Balloon::InternalCallBalloon:
    case Balloon::ExternalCallBalloon:
        return std::make_unique<Balloon::OutgoingCallBaloonInfo>(offerInfo(Balloon::BalloonType(type)));
    case Balloon::UpdatesBalloon:
        return std::make_unique<Balloon::UpdatesBaloonInfo>(updateInfo());
    default:
        return std::make_unique<OtherInfo>();
    }
}
} // namespace

// Each case builds its own balloon and checks it through its widgets, its timer and its signals.
// The tables give types and modes as plain numbers, which are cast to the enums when the balloon
// is made.
class TestBalloons : public QObject
{
    Q_OBJECT

    static QString shownButtons(wdgBalloonMessage &b)
    {
        // Asks for visibility relative to the balloon, because the balloon itself is not shown
        // here and isVisible() would be false for every button. The names come out in the fixed
        // order of the array, so a table can compare one string: start and ignore give
        // "start,ignore", while a hangup button enabled but hidden gives "mismatch:hangup".
        QStringList on;
        const QPair<const char *, QPushButton *> buttons[] = {{"start", b.ui->btnStartCall},
                                                              {"hangup", b.ui->btnHangupCall},
                                                              {"transfer", b.ui->btnTransferCall},
                                                              {"accept", b.ui->btnAccept},
                                                              {"ignore", b.ui->btnIgnore}};
        for (const auto &p : buttons) {
            // Shown exactly when enabled.
            if (p.second->isVisibleTo(&b) != p.second->isEnabled())
                return QStringLiteral("mismatch:") + QLatin1String(p.first);
            if (p.second->isEnabled())
                on << QLatin1String(p.first);
        }
        return on.join(QLatin1Char(','));
    }
    static QTimer *hideTimer(wdgBalloonMessage &b)
    {
        return b.m_hideTimer;
    }

private slots:
    void buttons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("deskPhone");
        QTest::addColumn<QString>("shown");
        // For calls, mode 1 behaves like mode 0 without a desk phone and like mode 2 with one. A
        // click-to-call never offers the transfer in these rows, and offers and updates keep their
        // two buttons with or without the phone.
        QTest::newRow("ringing, mode 0") << 0 << 0 << false << "hangup";
        QTest::newRow("ringing, mode 1 without phone") << 0 << 1 << false << "hangup";
        QTest::newRow("ringing, mode 1 with phone") << 0 << 1 << true << "start,hangup,transfer";
        QTest::newRow("ringing, mode 2") << 0 << 2 << false << "start,hangup,transfer";
        QTest::newRow("internal offer") << 1 << 0 << false << "start,ignore";
        QTest::newRow("external offer, phone") << 2 << 1 << true << "start,ignore";
        QTest::newRow("click-to-call, mode 0") << 3 << 0 << false << "hangup";
        QTest::newRow("click-to-call, mode 2") << 3 << 2 << false << "start,hangup";
        QTest::newRow("click-to-call, mode 1 with phone") << 3 << 1 << true << "start,hangup";
        QTest::newRow("update") << 5 << 0 << false << "accept,ignore";
        QTest::newRow("update, mode 1 with phone") << 5 << 1 << true << "accept,ignore";
        QTest::newRow("unknown type") << 4 << 2 << false << "ignore";
    }

    void buttons()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(bool, deskPhone);
        QFETCH(QString, shown);
        // The phone is enabled only after construction, so those rows also check that the buttons
        // are worked out again on a living balloon.
        wdgBalloonMessage b(ZSETTINGS::AppMode(mode), *infoOfType(type));
        if (deskPhone)
            b.enablePhoneApi(true);
        QCOMPARE(shownButtons(b), shown);
        // Neither building the balloon nor enabling the phone may show it; that is left to
        // startShowAnimation.
        QVERIFY(!b.isVisible());
    }

    // Only a record of the same type replaces the balloon's; a call record
    // fills the additional-info line, from the start too.
    void recordUpdates()
    {
        Balloon::IncomingCallBaloonInfo info = callInfo();
        info.infoLabel = QStringLiteral("Coda:");
        info.infoText = QStringLiteral("Vendite");
        wdgBalloonMessage b(ZSETTINGS::AppModeCtiOnly, info);
        b.setMessage(QStringLiteral("Chiamata in arrivo da:\nAnna (0612345)"));
        // Label and text are joined by one space: "Coda:" and "Vendite" give "Coda: Vendite".
        QCOMPARE(b.additionalInfo(), QStringLiteral("Coda: Vendite"));
        QVERIFY(b.ui->lblAdditionalInfo->isVisibleTo(&b));

        Balloon::IncomingCallBaloonInfo other = callInfo(Balloon::ClickToCallBalloon, 99);
        b.updateBalloonInfo(other);
        QCOMPARE(static_cast<const Balloon::IncomingCallBaloonInfo *>(b.balloonInfo())->lineId, qint64(26));

        Balloon::IncomingCallBaloonInfo moved = callInfo(Balloon::IncomingCallBalloon, 43);
        // With an empty label the text stands alone, without a leading space.
        moved.infoLabel.clear();
        moved.infoText = QStringLiteral("Ritorno");
        b.updateBalloonInfo(moved);
        QCOMPARE(b.balloonInfo()->key(), QStringLiteral("43"));
        QCOMPARE(b.additionalInfo(), QStringLiteral("Ritorno"));
        // The message is set apart from the record and survives its replacement.
        QCOMPARE(b.message(), QStringLiteral("Chiamata in arrivo da:\nAnna (0612345)"));

        // With label and text both empty the whole line is hidden, not left blank.
        moved.infoText.clear();
        b.updateBalloonInfo(moved);
        QVERIFY(!b.ui->lblAdditionalInfo->isVisibleTo(&b));
    }

    void autoHide_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("visibility");
        QTest::addColumn<int>("timer"); // 0: none
        // A visibility of -1 asks for the default of the type: none for calls, 8 seconds for
        // offers, a minute for updates. The external offer passes 0 and gets its default too,
        // while a positive time applies even to a ringing call that would otherwise stay.
        QTest::newRow("ringing call stays") << 0 << -1 << 0;
        QTest::newRow("click-to-call stays") << 3 << -1 << 0;
        QTest::newRow("internal offer") << 1 << -1 << 8000;
        QTest::newRow("external offer") << 2 << 0 << 8000;
        QTest::newRow("update") << 5 << -1 << 60000;
        QTest::newRow("unknown type") << 4 << -1 << 0;
        QTest::newRow("given time wins") << 0 << 1234 << 1234;
    }

    void autoHide()
    {
        QFETCH(int, type);
        QFETCH(int, visibility);
        QFETCH(int, timer);
        wdgBalloonMessage b(ZSETTINGS::AppModeCtiOnly, *infoOfType(type));
        b.startShowAnimation(visibility);
        QVERIFY(b.isVisible());
        // Checked right after the call, so the timer has to start together with the slide-in and
        // not at its end.
        QCOMPARE(hideTimer(b)->isActive(), timer > 0);
        if (timer > 0)
            QCOMPARE(hideTimer(b)->interval(), timer);
    }

    // The slide-in ends 5 pixels inside the right edge; the stack leaves 5
    // pixels below the lowest balloon and between balloons.
    void positions()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        wdgBalloonMessage b(ZSETTINGS::AppModeCtiOnly, offerInfo());
        QCOMPARE(b.size(), QSize(210, 100));
        // The balloon waits just outside the right edge, with its bottom on the last row of the
        // area. On an area of 1920 by 1080 that is 1920,980, as right() is 1919 and bottom() 1079.
        QCOMPARE(b.pos(), QPoint(area.right() + 1, area.bottom() - 100 + 1));
        b.setVerticalOffset(2);
        // Two places of 105 pixels, the height plus the gap, and 5 more below the lowest: 215 in
        // all, so 980 becomes 765 in the same example.
        const int y = area.bottom() - 100 + 1 - (2 * 105 + 5);
        QCOMPARE(b.y(), y);
        b.startShowAnimation(-1);
        // 215 is the width of 210 plus the margin of 5. The slide ends at x 1705 and the last
        // column is 1914, five short of 1919; y must not move on the way.
        QTRY_COMPARE_WITH_TIMEOUT(b.pos(), QPoint(area.right() + 1 - 215, y), 5000);
        QCOMPARE(b.geometry().right(), area.right() - 5);
    }

    // The closing is announced when the slide-out starts, while the balloon
    // is still on screen; at its end the balloon goes away by itself.
    void slideOut()
    {
        // Made on the heap and watched by a QPointer, because the balloon deletes itself after the
        // slide-out; one on the stack would be destroyed twice.
        QPointer<wdgBalloonMessage> b = new wdgBalloonMessage(ZSETTINGS::AppModeCtiOnly, callInfo());
        QList<Balloon::KeyPair> closing;
        bool visibleAtClosing = false;
        connect(b, &wdgBalloonMessage::sigBaloonMsgClosing, this, [&](Balloon::KeyPair key) {
            closing << key;
            visibleAtClosing = b->isVisible();
        });
        b->startHideAnimation(); // hidden: nothing
        QVERIFY(closing.isEmpty());
        b->startShowAnimation(-1);
        QTest::qWait(100); // part of the slide-in
        // Hiding must work even when the slide-in has not finished.
        b->startHideAnimation();
        // No event loop runs in between, so the signal has to be sent from within the call, and
        // exactly once.
        QCOMPARE(closing, (QList<Balloon::KeyPair>{{Balloon::IncomingCallBalloon, QStringLiteral("26")}}));
        QVERIFY(visibleAtClosing);
        QTRY_VERIFY_WITH_TIMEOUT(b.isNull(), 5000);
    }

    // A button slides the balloon out before its action goes out, so the
    // window has forgotten the balloon when the action arrives.
    void buttonActions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("events");
        QTest::newRow("answer") << 0 << "start"
                                << "closing 0/26;answer 26 0612345";
        QTest::newRow("refuse") << 0 << "hangup"
                                << "closing 0/26;refuse 26 0612345";
        QTest::newRow("transfer") << 0 << "transfer"
                                  << "closing 0/26;transfer 26 0612345";
        QTest::newRow("click-to-call answer") << 3 << "start"
                                              << "closing 3/26;answer 26 0612345";
        QTest::newRow("call offer") << 2 << "start"
                                    << "closing 2/305;call 305";
        QTest::newRow("offer closed") << 1 << "ignore"
                                      << "closing 1/305";
        QTest::newRow("upgrade") << 5 << "accept"
                                 << "closing 5/;upgrade 4.2.0";
        QTest::newRow("update closed") << 5 << "ignore"
                                       << "closing 5/";
    }

    void buttonActions()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(QString, events);
        // No desk phone is enabled here, so the mode itself must offer start and transfer to a
        // ringing call, or the isEnabled check below fails.
        auto *b = new wdgBalloonMessage(ZSETTINGS::AppModeSoftphone, *infoOfType(type));
        QStringList got;
        connect(b, &wdgBalloonMessage::sigBaloonMsgClosing, this, [&](Balloon::KeyPair k) {
            got << QStringLiteral("closing %1/%2").arg(int(k.first)).arg(k.second);
        });
        // Makes one slot per signal; the name is captured by value because it is a parameter of
        // this outer lambda and ends with its call.
        auto call = [&](const char *name) {
            return [&got, name](qlonglong line, QString number) {
                got << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(line).arg(number);
            };
        };
        connect(b, &wdgBalloonMessage::sigAnswerAudioCallSelected, this, call("answer"));
        connect(b, &wdgBalloonMessage::sigRefuseCallSelected, this, call("refuse"));
        connect(b, &wdgBalloonMessage::sigTransferIncomingCall, this, call("transfer"));
        connect(b, &wdgBalloonMessage::sigIgnoreCallSelected, this, call("ignore"));
        connect(b, &wdgBalloonMessage::sigStartAudioCallSelected, this, [&](QString n) {
            got << QStringLiteral("call ") + n;
        });
        connect(b, &wdgBalloonMessage::sigStartUpgrade, this, [&](QString v) {
            got << QStringLiteral("upgrade ") + v;
        });
        b->startShowAnimation(-1);
        QPushButton *target = button == QLatin1String("start") ? b->ui->btnStartCall
            : button == QLatin1String("hangup")                ? b->ui->btnHangupCall
            : button == QLatin1String("transfer")              ? b->ui->btnTransferCall
            : button == QLatin1String("accept")                ? b->ui->btnAccept
                                                               : b->ui->btnIgnore;
        QVERIFY(target->isEnabled());
        // The click is delivered straight to the button, so it works although the balloon has only
        // begun to slide in from outside the screen.
        QTest::mouseClick(target, Qt::LeftButton);
        // Compared without waiting: both the closing and the action must be out when the click
        // returns, while the slide-out is still to run.
        QCOMPARE(got.join(QLatin1Char(';')), events);
        // Can still be taken here because the balloon lives until its slide-out ends.
        QPointer<wdgBalloonMessage> gone(b);
        QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), 5000);
    }

    // A handler whose record is of another class does nothing.
    void handlerOfOtherRecord()
    {
        wdgBalloonMessage b(ZSETTINGS::AppModeSoftphone, updateInfo());
        QSignalSpy closing(&b, &wdgBalloonMessage::sigBaloonMsgClosing);
        QSignalSpy answer(&b, &wdgBalloonMessage::sigAnswerAudioCallSelected);
        b.startShowAnimation(-1);
        // Called directly, since an update shows neither of the buttons that lead to these
        // handlers.
        b.onAnswerAudioCallSelected();
        b.onStartAudioCallSelected();
        // The closing is announced at the start of a slide-out, so a count of 0 shows that none
        // was begun.
        QCOMPARE(closing.count(), 0);
        QCOMPARE(answer.count(), 0);
        QVERIFY(b.isVisible());
    }
};

// Unlike the guiless variant, this main creates the application object that widgets need.
QTEST_MAIN(TestBalloons)
#include "tst_balloons.moc"
