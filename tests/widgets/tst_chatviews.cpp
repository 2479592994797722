// The conversation window, its bubbles, the sessions panel and the own
// profile picture, offscreen.
#include "chatContactItemDelegate.h"
#include "wdgChat.h"
#include "wdgChatMsg.h"
#include "wdgChatPanel.h"
#include "wdgProfileImage.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>

namespace
{

// Only what the tests vary is a parameter. The archive id keeps its default here, and
// duplicateByArchiveOrMessageId sets it afterwards.
ChatMessage msg(const QString &id, const QString &exten, const QString &text, int direction, int type)
{
    ChatMessage m;
    m.id = id;
    m.exten = exten;
    m.text = text;
    m.direction = direction;
    m.type = type;
    // A fixed instant in UTC, so the text a bubble shows can be worked out beforehand.
    // bubblesBothWaysAsPlainText writes out the same date and time again; change both together.
    m.deliveredTime = QDateTime(QDate(2026, 12, 17), QTime(9, 15, 30), Qt::UTC);
    return m;
}

// The default text matters: the history and burst tests count "\nciao\n" in the conversation text
// to count messages, so another default would break those counts.
ChatMessage
received(const QString &id, const QString &exten = QStringLiteral("201"), const QString &text = QStringLiteral("ciao"))
{
    return msg(id, exten, text, ChatMessageDirection::Received, ChatMessageType::Normal);
}

// A conversation whose save dialog and warning are answered by the test.
class TestableChat : public wdgChat
{
public:
    using wdgChat::wdgChat;
    // The path handed back as the user's choice; empty stands for a cancelled dialog.
    QString answer;
    // One entry for each failed save, so tests can count the warnings.
    QStringList warnings;

protected:
    QString askSaveFileName() override
    {
        return answer;
    }
    void warnSaveFailed(const QString &reason) override
    {
        warnings << reason;
    }
};

// Receives the mailto links the window opens.
class MailCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, "open", through the meta-object, so it has to stay
    // a slot that takes one QUrl.
    void open(const QUrl &url)
    {
        urls << url;
    }
};

// Reads the picture the widget builds, not the screen, so the widget need not be shown and the
// alpha channel can be checked too.
QColor pixel(wdgProfileImage &w, int x, int y)
{
    return w.image().pixelColor(x, y);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the one
// it is named after. The tests share no members: each builds its own widgets, so none relies on
// what an earlier one left.
class TestChatViews : public QObject
{
    Q_OBJECT

private slots:
    // Conversation window and bubbles.
    void typingNotices();
    void sendingClearsAndStopsFirst();
    void bubblesBothWaysAsPlainText();
    void duplicateByArchiveOrMessageId_data();
    void duplicateByArchiveOrMessageId();
    void invalidTimeShowsNow();
    void mailLinkKeepsReservedCharacters();
    void savedFileLayout();
    void saveFailureWarns();
    void closingDetachedWindowAsksToAttach();
    void seenAfterStayingOneSecond();
    void longHistoryBuildsNewestBubbles();
    void liveBurstBuildsAFewBubblesPerTurn();
    void longBurstInViewBuildsWhatItHasRoomFor();
    // Sessions panel.
    void rowTexts_data();
    void rowTexts();
    void duplicatesAndUnreadCounts();
    void deletingSessionLowersTotal();
    void receivedMessageMovesRowToTop();
    void detachAndAttach();
    void badge_data();
    void badge();
    // Profile picture.
    void ringColours_data();
    void ringColours();
    void paintedStates();
    void presenceMenu();
    void toolTips();
};

// The start notice marks the change from idle to typing, not each key. The stop notice comes after
// a pause, or at once when typing empties the field.
void TestChatViews::typingNotices()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    QSignalSpy start(&chat, &wdgChat::sigStartComposing);
    QSignalSpy stop(&chat, &wdgChat::sigStopComposing);
    auto *edit = chat.findChild<QLineEdit *>(QStringLiteral("txtChat"));
    QTest::keyClicks(edit, QStringLiteral("a"));
    QTest::keyClicks(edit, QStringLiteral("b"));
    QCOMPARE(start.count(), 1);
    QCOMPARE(stop.count(), 0);
    // No key is pressed while this waits, so only the passing of time can bring the stop. Ten
    // seconds is the limit of the wait, not the expected pause.
    QTRY_COMPARE_WITH_TIMEOUT(stop.count(), 1, 10000);
    QCOMPARE(stop.first().first().toString(), QStringLiteral("201"));
    // Deleting the last character stops at once.
    edit->clear();
    // The pause has already sent the stop for "ab", so emptying the field adds no second one and
    // the count stays at 1.
    QCOMPARE(stop.count(), 1);
    QTest::keyClicks(edit, QStringLiteral("c"));
    QCOMPARE(start.count(), 2);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Compared without waiting: the backspace removes the only character, and the stop must
    // already be out when the key event returns.
    QCOMPARE(stop.count(), 2);
}

// Both signals write into one list, which shows their order; two separate spies would only give
// counts.
void TestChatViews::sendingClearsAndStopsFirst()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    QStringList order;
    connect(&chat, &wdgChat::sigStopComposing, [&] {
        order << QStringLiteral("stop");
    });
    connect(&chat, &wdgChat::sigSendChatMessage, [&](const QString &exten, const QString &text) {
        order << exten + QLatin1Char(':') + text;
    });
    auto *edit = chat.findChild<QLineEdit *>(QStringLiteral("txtChat"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return on an empty field sends neither a message nor a stop notice.
    QVERIFY(order.isEmpty());
    QTest::keyClicks(edit, QStringLiteral("a & b"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(order, QStringList({QStringLiteral("stop"), QStringLiteral("201:a & b")}));
    QVERIFY(edit->text().isEmpty());
    // The window shows nothing itself: the sent text comes back from the library.
    QCOMPARE(chat.messageCount(), 0);
}

void TestChatViews::bubblesBothWaysAsPlainText()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("<b>Mario</b>"), false);
    // The second argument tells a live message (false) from one of the history (true). Live ones
    // get their bubble at once even though this window is never shown. Name and text both carry
    // tags, to show that they are not read as markup.
    chat.addMessage(received(QStringLiteral("r1"), QStringLiteral("201"), QStringLiteral("<i>ciao</i>")), false);
    chat.addMessage(msg(QStringLiteral("s1"),
                        QStringLiteral("201"),
                        QStringLiteral("ok"),
                        ChatMessageDirection::Sent,
                        ChatMessageType::Feedback),
                    false);
    // A message with an invalid direction is dropped, not shown on either side: three are added
    // and two bubbles come out.
    chat.addMessage(msg(QStringLiteral("x1"),
                        QStringLiteral("201"),
                        QStringLiteral("?"),
                        ChatMessageDirection::Invalid,
                        ChatMessageType::Normal),
                    false);
    const QList<wdgChatMsg *> bubbles = chat.bubbles();
    QCOMPARE(bubbles.size(), 2);
    QVERIFY(chat.findChatId(QStringLiteral("r1")) && chat.findChatId(QStringLiteral("s1")));
    QVERIFY(!chat.findChatId(QStringLiteral("x1")));
    QCOMPARE(bubbles.at(0)->type(), int(wdgChatMsg::Remote));
    QCOMPARE(bubbles.at(1)->type(), int(wdgChatMsg::Local));
    // The live time is UTC, shown in local time.
    const QDateTime local = QDateTime(QDate(2026, 12, 17), QTime(9, 15, 30), Qt::UTC).toLocalTime();
    // The expected text is made from the same instant through the same conversion, so the check
    // holds in whatever time zone the test runs.
    QCOMPARE(bubbles.at(0)->timeText(),
             local.date().toString(Qt::TextDate) + QLatin1Char(' ') + local.time().toString(Qt::TextDate));
    // The saved form of one bubble: sender, four tabs, time, a line break, the text and a final
    // line break. savedFileLayout relies on the same layout.
    QCOMPARE(bubbles.at(0)->toString(),
             QStringLiteral("<b>Mario</b>\t\t\t\t%1\n<i>ciao</i>\n").arg(bubbles.at(0)->timeText()));
    QCOMPARE(bubbles.at(1)->toString().section(QLatin1Char('\t'), 0, 0), QStringLiteral("IO"));
    // A QLabel left on its automatic format would take text with tags for rich text, so each label
    // that shows remote text must be set to plain.
    for (const char *name : {"lblSender", "lblMsg", "lblTime"})
        QCOMPARE(bubbles.at(0)->findChild<QLabel *>(QLatin1String(name))->textFormat(), Qt::PlainText);
    for (const char *name : {"lblTitle", "lblStatusMsg", "lblStatus", "lblEvent"})
        QCOMPARE(chat.findChild<QLabel *>(QLatin1String(name))->textFormat(), Qt::PlainText);
    QCOMPARE(bubbles.at(0)->findChild<QWidget *>(QStringLiteral("wdgBaloon"))->property("msgtype").toString(),
             QStringLiteral("remote"));
    // A longer text makes a taller bubble, and its row follows.
    wdgChatMsg shortOne(QStringLiteral("a"), QStringLiteral("x"), QDateTime(), 1, QString());
    // 420 characters, far more than one line of 250 pixels can hold, so the bubble has to wrap.
    wdgChatMsg longOne(QStringLiteral("a"), QStringLiteral("parola ").repeated(60), QDateTime(), 1, QString());
    QSignalSpy sized(&longOne, &wdgChatMsg::sigSizeChanged);
    shortOne.updateWidgetSize(250);
    longOne.updateWidgetSize(250);
    // One change of size gives one signal; the list row can only follow the bubble if it is told.
    QCOMPARE(sized.count(), 1);
    QVERIFY(longOne.height() > shortOne.height() + 20);
    QCOMPARE(longOne.width(), 250);

    // A long sender name gives way to the time, which stays whole beside it;
    // the saved text keeps the whole name.
    const QString longName = QStringLiteral("Giulia Bianchi Ferraris della Valle, Amministrazione e Contabilità");
    wdgChatMsg named(longName, QStringLiteral("ok"), QDateTime(QDate(2026, 12, 17), QTime(9, 15, 30), Qt::UTC), 1, {});
    named.updateWidgetSize(250);
    named.show();
    QVERIFY(QTest::qWaitForWindowExposed(&named));
    const auto *sender = named.findChild<QLabel *>(QStringLiteral("lblSender"));
    const auto *time = named.findChild<QLabel *>(QStringLiteral("lblTime"));
    // The name is shortened once the layout has given the label its width, hence the wait instead
    // of a direct check.
    QTRY_VERIFY(sender->geometry().right() < time->geometry().left());
    QVERIFY(time->width() >= time->fontMetrics().horizontalAdvance(time->text()));
    QVERIFY(sender->fontMetrics().horizontalAdvance(sender->text()) <= sender->width());
    // U+2026 is the ellipsis that ends a shortened text. It is in the label only: toString below
    // still gives the full name.
    QVERIFY(sender->text().endsWith(QChar(0x2026)));
    QVERIFY(named.toString().startsWith(longName + QLatin1Char('\t')));
}

// The archive's copy of a message is known by its archive id, or by its
// message id where one side has no archive id; two archive ids that differ
// are two messages; without any id nothing is taken for a copy.
void TestChatViews::duplicateByArchiveOrMessageId_data()
{
    // The first two columns describe the message already in the window, the next two the copy that
    // arrives, and the last whether it must be recognised.
    QTest::addColumn<QString>("shownId");
    QTest::addColumn<QString>("shownArchiveId");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("archiveId");
    QTest::addColumn<bool>("known");
    QTest::newRow("same archive id") << "m1"
                                     << "A1"
                                     << "other"
                                     << "A1" << true;
    QTest::newRow("same archive id, no message ids") << ""
                                                     << "A1"
                                                     << ""
                                                     << "A1" << true;
    QTest::newRow("shown live without archive id") << "m1"
                                                   << ""
                                                   << "m1"
                                                   << "A1" << true;
    QTest::newRow("archive copy of a message sent here") << "m1"
                                                         << "A1"
                                                         << "m1"
                                                         << "" << true;
    // The equal message id does not count here: with an archive id on both sides, those two alone
    // decide.
    QTest::newRow("same message id, archive ids differ") << "m1"
                                                         << "A1"
                                                         << "m1"
                                                         << "A2" << false;
    // Two empty ids are equal as strings. Without a check for empty, the second message without
    // ids would be taken for a copy of the first and be lost.
    QTest::newRow("no ids at all") << ""
                                   << ""
                                   << ""
                                   << "" << false;
    QTest::newRow("another message") << "m1"
                                     << "A1"
                                     << "m2"
                                     << "A2" << false;
}

void TestChatViews::duplicateByArchiveOrMessageId()
{
    QFETCH(QString, shownId);
    QFETCH(QString, shownArchiveId);
    QFETCH(QString, id);
    QFETCH(QString, archiveId);
    QFETCH(bool, known);
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    ChatMessage shown = received(shownId, QStringLiteral("201"), QStringLiteral("ciao"));
    shown.archiveId = shownArchiveId;
    chat.addMessage(shown, false);
    ChatMessage again = received(id, QStringLiteral("201"), QStringLiteral("ciao"));
    again.archiveId = archiveId;
    again.type = ChatMessageType::History;
    // The second message is only asked about, not added, so the answer rests on the one message
    // shown above.
    QCOMPARE(chat.knows(again), known);
}

void TestChatViews::invalidTimeShowsNow()
{
    wdgChatMsg bubble(QStringLiteral("a"), QStringLiteral("x"), QDateTime(), 1, QString());
    const QDateTime before = QDateTime::currentDateTime();
    const QString text = bubble.timeText();
    // A bubble built without a valid time falls back to the current one in a form of its own, such
    // as "2026-12-17 09:15", unlike the text date of bubbles that have a time.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")).match(text).hasMatch());
    // The date was read just before the bubble's text. If midnight passes between the two, the
    // dates differ, so a start in the hour from 23:00 is let through.
    QVERIFY(text.startsWith(before.date().toString(QStringLiteral("yyyy-MM-dd"))) || before.time().hour() == 23);
    // A live message without time shows when it arrived.
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    ChatMessage m = received(QStringLiteral("r1"));
    m.deliveredTime = QDateTime();
    chat.addMessage(m, false);
    // Here the window fills in the time of arrival before the bubble is built, so the text parses
    // as a text date and not in the fallback form checked above.
    const QDateTime shown = QDateTime::fromString(chat.bubbles().first()->timeText(), Qt::TextDate);
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 120);
}

void TestChatViews::mailLinkKeepsReservedCharacters()
{
    MailCatcher catcher;
    // From here until the handler is unset, mailto links go to the catcher instead of the
    // desktop's mail program.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    chat.sendChatEmail();
    // An empty conversation opens no mail at all.
    QVERIFY(catcher.urls.isEmpty());
    // Each of these signs has a meaning in a link: "&" would end the body, "#" would start the
    // fragment, "%" would start an escape and "=" parts a key from its value. All must be encoded
    // for the body to come back whole.
    chat.addMessage(received(QStringLiteral("r1"), QStringLiteral("201"), QStringLiteral("50% & #1 = ok?")), false);
    chat.sendChatEmail();
    // The handler is a local object, so it is taken out before the function ends; otherwise later
    // mailto links would go to an object that is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QCOMPARE(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QVERIFY(url.path().isEmpty());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), chat.conversationText());
    QVERIFY(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded)
                .startsWith(QStringLiteral("Invio Chat del ")));
    QVERIFY(chat.conversationText().contains(QStringLiteral("50% & #1 = ok?")));
}

void TestChatViews::savedFileLayout()
{
    QTemporaryDir dir;
    TestableChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    chat.answer = dir.filePath(QStringLiteral("chat.txt"));
    chat.saveChatToFile();
    QVERIFY(!QFile::exists(chat.answer)); // nothing to save
    // The accented letter takes two bytes in UTF-8, so reading the file back below also checks its
    // encoding.
    chat.addMessage(received(QStringLiteral("r1"), QStringLiteral("201"), QStringLiteral("città")), false);
    chat.addMessage(msg(QStringLiteral("s1"),
                        QStringLiteral("201"),
                        QStringLiteral("ok"),
                        ChatMessageDirection::Sent,
                        ChatMessageType::Feedback),
                    false);
    chat.saveChatToFile();
    QFile file(chat.answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<wdgChatMsg *> b = chat.bubbles();
    // Each bubble's text ends with a line break and one more is put between bubbles. That gives
    // the blank line after "città" and none after "ok".
    QCOMPARE(
        QString::fromUtf8(file.readAll()),
        QStringLiteral("Mario\t\t\t\t%1\ncittà\n\nIO\t\t\t\t%2\nok\n").arg(b.at(0)->timeText(), b.at(1)->timeText()));
    QVERIFY(chat.warnings.isEmpty());
    // A cancelled dialog saves nothing.
    chat.answer.clear();
    chat.saveChatToFile();
    QVERIFY(chat.warnings.isEmpty());
}

void TestChatViews::saveFailureWarns()
{
    QTemporaryDir dir;
    TestableChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    // Without a message the save would stop before it touches the file, as savedFileLayout shows,
    // and no warning would come.
    chat.addMessage(received(QStringLiteral("r1")), false);
    chat.answer = dir.path(); // a folder cannot be written as a file
    chat.saveChatToFile();
    QCOMPARE(chat.warnings.size(), 1);
    // Folders that do not exist are not created for the user; the save fails and warns a second
    // time.
    chat.answer = dir.filePath(QStringLiteral("missing/folder/chat.txt"));
    chat.saveChatToFile();
    QCOMPARE(chat.warnings.size(), 2);
}

void TestChatViews::closingDetachedWindowAsksToAttach()
{
    wdgChatPanel panel;
    panel.show();
    QVERIFY(panel.addChatSession(QStringLiteral("201"), QStringLiteral("Mario"), QString()));
    wdgChat *chat = panel.chatWindow(QStringLiteral("201"));
    panel.detachChatWindow(QStringLiteral("201"));
    QVERIFY(chat->isDetached() && chat->isWindow() && chat->isVisible());
    QCOMPARE(chat->windowTitle(), QStringLiteral("Chat: Mario"));
    // The close is refused: the window turns it into a request to attach, and the panel takes the
    // window back into its stack.
    QVERIFY(chat->close() == false);
    QVERIFY(!chat->isDetached());
    QCOMPARE(chat->parentWidget(), panel.findChild<QStackedWidget *>(QStringLiteral("stkChats")));
    // It is still the same object, so pointers to the window stay valid across detaching and
    // attaching.
    QCOMPARE(panel.chatWindow(QStringLiteral("201")), chat);
}

void TestChatViews::seenAfterStayingOneSecond()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    QSignalSpy seen(&chat, &wdgChat::sigDisplayed);
    chat.show();
    QTRY_COMPARE_WITH_TIMEOUT(seen.count(), 1, 10000); // started by the show
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // The events are sent straight to the window, so the test does not depend on where the mouse
    // pointer is.
    QCoreApplication::sendEvent(&chat, &enter);
    QCoreApplication::sendEvent(&chat, &leave);
    // Longer than the one second needed. If leaving did not cancel the running count, a second
    // signal would arrive within this wait.
    QTest::qWait(1500);
    QCOMPARE(seen.count(), 1);
    QCoreApplication::sendEvent(&chat, &enter);
    QTRY_COMPARE_WITH_TIMEOUT(seen.count(), 2, 10000);
    chat.hide();
}

void TestChatViews::longHistoryBuildsNewestBubbles()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    chat.resize(300, 400);
    for (int i = 0; i < 300; ++i)
        chat.addMessage(received(QString::number(i)), true);
    QCOMPARE(chat.messageCount(), 300);
    QVERIFY(chat.bubbles().isEmpty()); // built once on show
    chat.show();
    QTRY_VERIFY(!chat.hasPendingBubbles());
    QCOMPARE(chat.bubbles().size(), wdgChat::shownBubbles);
    // The ids run from 0 to 299, so a page of the newest messages starts at 300 minus the page
    // size.
    QCOMPARE(chat.bubbles().first()->getId(), QString::number(300 - wdgChat::shownBubbles));
    QCOMPARE(chat.bubbles().last()->getId(), QStringLiteral("299"));
    // Every message is in the saved form, built or not.
    QCOMPARE(chat.conversationText().count(QStringLiteral("\nciao\n")), 300);
    // Message 0 has no bubble yet, but it is found all the same: the lookup covers all messages
    // held, not just the built ones.
    QVERIFY(chat.findChatId(QStringLiteral("0")));
    // Scrolling to the top builds older ones in front.
    auto *list = chat.findChild<QListWidget *>(QStringLiteral("msgList"));
    // Acts as a user's scroll to the top would; the older bubbles are built afterwards, so the
    // next check waits for them.
    list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QTRY_VERIFY(chat.bubbles().size() > wdgChat::shownBubbles);
    // One arrival at the top adds one portion of bubblesPerTurn, not the whole remaining history.
    QCOMPARE(chat.bubbles().first()->getId(), QString::number(300 - wdgChat::shownBubbles - wdgChat::bubblesPerTurn));
    // A live message goes to the end at once.
    chat.addMessage(received(QStringLiteral("live")), false);
    QCOMPARE(chat.bubbles().last()->getId(), QStringLiteral("live"));
}

void TestChatViews::liveBurstBuildsAFewBubblesPerTurn()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    chat.resize(300, 400);
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    // Finishes what the show left in the event queue, so that the burst starts in a fresh turn
    // with its full allowance.
    QCoreApplication::processEvents();
    // All in one turn of the event loop: the first ones show at once, the rest wait.
    for (int i = 0; i < 500; ++i)
        chat.addMessage(received(QString::number(i)), false);
    QCOMPARE(chat.messageCount(), 500);
    // The loop above never returns to the event loop, so the allowance of a single turn covers all
    // 500 messages.
    QCOMPARE(chat.bubbles().size(), wdgChat::bubblesPerTurn);
    QVERIFY(chat.hasPendingBubbles());
    // Later turns build the newest, from the end up, and the view ends on them in order.
    QTRY_VERIFY(!chat.hasPendingBubbles());
    QStringList ids;
    for (const wdgChatMsg *bubble : chat.bubbles())
        ids << bubble->getId();
    QStringList newest;
    for (int i = 500 - wdgChat::shownBubbles; i < 500; ++i)
        newest << QString::number(i);
    QCOMPARE(ids, newest);
    QCOMPARE(chat.conversationText().count(QStringLiteral("\nciao\n")), 500);
    // A message on its own in a later turn shows at once again.
    QCoreApplication::processEvents();
    chat.addMessage(received(QStringLiteral("live")), false);
    QCOMPARE(chat.bubbles().last()->getId(), QStringLiteral("live"));
    // The page was already full, so the new bubble takes the place of the oldest and the number
    // stays the same.
    QCOMPARE(chat.bubbles().size(), wdgChat::shownBubbles);
}

// Counts the bubbles put into a list.
class BubbleCounter : public QObject
{
public:
    // Goes up with each insertion and never down, so bubbles that are thrown away later still
    // count as work done.
    int built = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The cast only works if the bubble was finished before it got its parent, as it is when a
        // list takes over an item's widget. A bubble constructed directly inside the viewport
        // would announce itself as a plain widget and be missed.
        if (event->type() == QEvent::ChildAdded
            && qobject_cast<wdgChatMsg *>(static_cast<QChildEvent *>(event)->child()))
            ++built;
        // The event is only watched; false lets it go on to the viewport.
        return false;
    }
};

// A burst of a second on show: each refresh jumps to the newest messages,
// so it builds the bubbles the list has room for, not a whole page the next
// jump throws away; once the burst is over the page is filled, in order.
void TestChatViews::longBurstInViewBuildsWhatItHasRoomFor()
{
    wdgChat chat(QStringLiteral("201"), QStringLiteral("Mario"), false);
    chat.resize(300, 400);
    chat.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chat));
    BubbleCounter counter;
    // A list widget makes its item widgets children of the viewport, not of the list itself, so
    // the filter has to sit there.
    chat.findChild<QListWidget *>(QStringLiteral("msgList"))->viewport()->installEventFilter(&counter);
    // Ten messages every 5 ms make 200 ticks, so the burst lasts at least about a second and spans
    // several refreshes.
    constexpr int burst = 2000;
    int next = 0;
    QTimer feed;
    feed.setInterval(5);
    connect(&feed, &QTimer::timeout, [&] {
        for (int i = 0; i < 10 && next < burst; ++i)
            chat.addMessage(received(QString::number(next++)), false);
        // Halfway, as the user sees it: the newest bubbles fill the list.
        const QString screens = qEnvironmentVariable("ZCTI_SCREENS");
        // The counter goes up in tens, so it equals 1000 on one tick and the picture is taken
        // once. Without the environment variable no file is written.
        if (next == burst / 2 && !screens.isEmpty())
            chat.grab().save(screens + QStringLiteral("/82-04-chat-during-burst.png"));
    });
    QElapsedTimer took;
    took.start();
    feed.start();
    // The wait runs the event loop, which is what lets the feeding timer and the window's
    // refreshes take turns.
    QTRY_VERIFY_WITH_TIMEOUT(next == burst, 20000);
    feed.stop();
    // Rounded up to whole refreshes: 3.4 intervals are cut to 3 and the 1 added makes 4.
    const int refreshes = int(took.elapsed() / wdgChat::burstRefreshMs) + 1;
    // Read before the page is filled, since the bubbles built for the full page at the end are not
    // part of the burst's cost.
    const int duringBurst = counter.built;
    QTRY_VERIFY(!chat.hasPendingBubbles());
    QStringList ids;
    for (const wdgChatMsg *bubble : chat.bubbles())
        ids << bubble->getId();
    QStringList newest;
    for (int i = burst - wdgChat::shownBubbles; i < burst; ++i)
        newest << QString::number(i);
    QCOMPARE(ids, newest);
    qInfo("%d bubbles built in %d refreshes of the burst", duringBurst, refreshes);
    // On average a refresh may build a quarter of a page: 12 refreshes allow three pages' worth.
    // The product is taken before the division, so the quarter loses next to nothing to rounding.
    QVERIFY2(duringBurst <= refreshes * wdgChat::shownBubbles / 4,
             qPrintable(QStringLiteral("%1 bubbles in %2 refreshes").arg(duringBurst).arg(refreshes)));
}

void TestChatViews::rowTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("row");
    // A name that only repeats the extension, or is empty, leaves a single line; otherwise the
    // extension goes under the name.
    QTest::newRow("same as extension") << "201"
                                       << "201";
    QTest::newRow("empty") << ""
                           << "201";
    QTest::newRow("a name") << "Mario Rossi"
                            << "Mario Rossi\n201";
}

void TestChatViews::rowTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, row);
    wdgChatPanel panel;
    QVERIFY(panel.addChatSession(QStringLiteral("201"), name, QString()));
    QCOMPARE(panel.sessionItem(QStringLiteral("201"))->text(), row);
    // The item carries the extension as data, so the row can be matched to its session whatever
    // its text shows.
    QCOMPARE(panel.sessionItem(QStringLiteral("201"))->data(1001).toString(), QStringLiteral("201"));
    QVERIFY(!panel.addChatSession(QString(), name, QString()));
    // Adding a session that exists succeeds but keeps the first name, as the unchanged row shows.
    // An empty extension, just above, is refused.
    QVERIFY(panel.addChatSession(QStringLiteral("201"), QStringLiteral("other"), QString()));
    QCOMPARE(panel.sessionItem(QStringLiteral("201"))->text(), row);
}

void TestChatViews::duplicatesAndUnreadCounts()
{
    wdgChatPanel panel;
    QSignalSpy totals(&panel, &wdgChatPanel::sigUnreadChatMessageCountChanged);
    QSignalSpy seen(&panel, &wdgChatPanel::sigChatMessageDisplayed);
    // There is no session for 201 yet, so the message is turned away. It is not remembered either:
    // the same id is accepted as new below.
    QVERIFY(!panel.newMessageReceived(received(QStringLiteral("m1"))));
    QVERIFY(panel.addChatSession(QStringLiteral("201"), QStringLiteral("Mario"), QStringLiteral("t")));
    QVERIFY(panel.newMessageReceived(received(QStringLiteral("m1"))));
    // The same id again, live or from the archive, is shown and counted once.
    QVERIFY(!panel.newMessageReceived(received(QStringLiteral("m1"))));
    QVERIFY(!panel.newHistoryMessageReceived(received(QStringLiteral("m1"))));
    // An own message from another client is shown, not counted.
    QVERIFY(panel.newMessageReceived(msg(QStringLiteral("f1"),
                                         QStringLiteral("201"),
                                         QStringLiteral("io"),
                                         ChatMessageDirection::Sent,
                                         ChatMessageType::Feedback)));
    QVERIFY(panel.newHistoryMessageReceived(received(QStringLiteral("h1"))));
    // The three are m1, f1 and h1; the two repeats of m1 were dropped. Only m1 is unread, as f1 is
    // an own message and h1 comes from the archive.
    QCOMPARE(panel.chatWindow(QStringLiteral("201"))->messageCount(), 3);
    QCOMPARE(panel.totalUnreadCount(), 1);
    QCOMPARE(panel.sessionItem(QStringLiteral("201"))->data(1002).toInt(), 1);
    // The signal went out once, for the step from 0 to 1. Messages that leave the total as it was
    // do not send it.
    QCOMPARE(totals.count(), 1);
    // Stands in for the window reporting that its messages were seen, which spares the test the
    // one-second stay.
    QMetaObject::invokeMethod(panel.chatWindow(QStringLiteral("201")), "sigDisplayed");
    QCOMPARE(panel.totalUnreadCount(), 0);
    QCOMPARE(totals.last().first().toInt(), 0);
    QCOMPARE(seen.count(), 1);
    // The panel adds what the window's signal lacks: the extension and the third value given to
    // addChatSession.
    QCOMPARE(seen.first(), QVariantList({QStringLiteral("201"), QStringLiteral("t")}));
}

void TestChatViews::deletingSessionLowersTotal()
{
    wdgChatPanel panel;
    QSignalSpy totals(&panel, &wdgChatPanel::sigUnreadChatMessageCountChanged);
    panel.addChatSession(QStringLiteral("201"), QString(), QString());
    panel.addChatSession(QStringLiteral("202"), QString(), QString());
    panel.newMessageReceived(received(QStringLiteral("a"), QStringLiteral("201")));
    panel.newMessageReceived(received(QStringLiteral("b"), QStringLiteral("201")));
    panel.newMessageReceived(received(QStringLiteral("c"), QStringLiteral("202")));
    QCOMPARE(panel.totalUnreadCount(), 3);
    panel.deleteChatSession(QStringLiteral("201"));
    // Two of the three unread messages belonged to 201, so one is left, and the signal has to
    // carry the new total.
    QCOMPARE(panel.totalUnreadCount(), 1);
    QCOMPARE(totals.last().first().toInt(), 1);
    auto *list = panel.findChild<QListWidget *>(QStringLiteral("lstContacts"));
    // The panel is never shown, so isVisible would be false in any case; isHidden tells whether
    // the list itself was hidden.
    QVERIFY(!list->isHidden());
    panel.deleteAllChatSession();
    QCOMPARE(totals.last().first().toInt(), 0);
    QVERIFY(list->isHidden());
    QVERIFY(!panel.hasChatSession(QStringLiteral("202")));
}

void TestChatViews::receivedMessageMovesRowToTop()
{
    wdgChatPanel panel;
    panel.show();
    for (const char *exten : {"201", "202", "203"})
        panel.addChatSession(QLatin1String(exten), QString(), QString());
    auto *list = panel.findChild<QListWidget *>(QStringLiteral("lstContacts"));
    // New sessions go in at the top, so the first one added, 201, ends up in the last of the three
    // rows.
    QCOMPARE(list->item(2)->text(), QStringLiteral("201"));
    panel.putOnTop(QStringLiteral("201"));
    auto *stack = panel.findChild<QStackedWidget *>(QStringLiteral("stkChats"));
    QCOMPARE(stack->currentWidget(), panel.chatWindow(QStringLiteral("201")));
    panel.newMessageReceived(received(QStringLiteral("m1"), QStringLiteral("201")));
    QCOMPARE(list->item(0)->text(), QStringLiteral("201"));
    QCOMPARE(list->currentItem(), panel.sessionItem(QStringLiteral("201")));
    QCOMPARE(stack->currentWidget(), panel.chatWindow(QStringLiteral("201")));
    panel.newMessageReceived(received(QStringLiteral("m2"), QStringLiteral("203")));
    QCOMPARE(list->item(0)->text(), QStringLiteral("203"));
    // The row of 203 moves up, but the selection stays with 201: a message from someone else does
    // not take the user away from the open conversation.
    QCOMPARE(list->currentItem(), panel.sessionItem(QStringLiteral("201")));
}

void TestChatViews::detachAndAttach()
{
    wdgChatPanel panel;
    panel.show();
    panel.addChatSession(QStringLiteral("201"), QStringLiteral("Mario"), QString());
    panel.setRemotePresence(QStringLiteral("201"), LINKORA::PRESENCE_BUSY, QStringLiteral("in riunione"));
    QVERIFY(!panel.sessionItem(QStringLiteral("201"))->icon().isNull());
    panel.putOnTop(QStringLiteral("201"));
    wdgChat *chat = panel.chatWindow(QStringLiteral("201"));
    auto *stack = panel.findChild<QStackedWidget *>(QStringLiteral("stkChats"));
    QMetaObject::invokeMethod(chat, "toggleDetach");
    QVERIFY(chat->isDetached() && chat->isWindow());
    // With the shown conversation gone from the stack, the panel falls back to its empty page.
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pgEmpty"));
    // isVisibleTo asks whether the label would show if the window did, so the answer does not
    // depend on the window being on screen. The separator appears while detached and goes again
    // once attached.
    QVERIFY(chat->findChild<QLabel *>(QStringLiteral("lblStatusMsgSep"))->isVisibleTo(chat));
    QCOMPARE(chat->findChild<QLabel *>(QStringLiteral("lblStatus"))->text(), QStringLiteral("Occupato"));
    panel.setEnabled(true);
    // Disabling has to reach the detached window too, though it is no longer in the panel's stack.
    panel.enableChatWindows(false);
    QVERIFY(!chat->isEnabled());
    panel.enableChatWindows(true);
    panel.closeAllDetachedWindows();
    QVERIFY(!chat->isDetached());
    QCOMPARE(stack->currentWidget(), chat);
    QVERIFY(!chat->findChild<QLabel *>(QStringLiteral("lblStatusMsgSep"))->isVisibleTo(chat));
    // An unknown extension is ignored, without a crash and without a new session.
    panel.detachChatWindow(QStringLiteral("nobody"));
    panel.deleteChatSession(QStringLiteral("201"));
    QVERIFY(!panel.chatWindow(QStringLiteral("201")));
}

void TestChatViews::badge_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "";
    QTest::newRow("nine") << 9 << "9";
    QTest::newRow("ten") << 10 << "9+";
}

void TestChatViews::badge()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    // A text is asked for only when there is something to count; that zero draws no badge is
    // checked on the painted pixel below.
    if (count > 0)
        QCOMPARE(chatContactItemDelegate::badgeText(count), text);
    QListWidget list;
    auto *item = new QListWidgetItem(QStringLiteral("201"), &list);
    item->setData(chatContactItemDelegate::unreadRole, count);
    chatContactItemDelegate delegate;
    QImage image(200, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // No view paints here, so the option is filled by hand with the area, widget and font that a
    // view would pass.
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 30);
    option.widget = &list;
    option.font = list.font();
    delegate.paint(&painter, option, list.model()->index(0, 0));
    painter.end();
    const QRect badge = chatContactItemDelegate::badgeRect(option.rect);
    // A square of 16 pixels in a row of 200 by 30: centred in height, (30 - 16) / 2 = 7, and 7
    // pixels from the right edge, 200 - 16 - 7 = 177.
    QCOMPARE(badge, QRect(177, 7, 16, 16));
    // Two pixels under the top edge, at (184, 9), there is badge colour but no digit yet; the
    // centre itself could hit the text.
    const QColor at = image.pixelColor(badge.center().x(), badge.top() + 2);
    // Compares two truths, so one line checks both cases: blue with unread messages, and not blue
    // without.
    QCOMPARE(at == QColor(QStringLiteral("#29a9e0")), count > 0);
}

void TestChatViews::ringColours_data()
{
    // An empty ring colour means that no ring is drawn, and the text then turns grey.
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<QString>("text");
    QTest::newRow("idle") << 0 << "#31e492"
                          << "#000000";
    QTest::newRow("in use") << 1 << "#d71614"
                            << "#000000";
    QTest::newRow("busy") << 2 << "#d71614"
                          << "#000000";
    QTest::newRow("3: none") << 3 << ""
                             << "#cbcbcb";
    QTest::newRow("4 without name") << 4 << "#cbcbcb"
                                    << "#000000";
    QTest::newRow("ringing") << 8 << "#fdba09"
                             << "#000000";
    // 9 is 1 and 8 together, and the ringing colour wins over in use.
    QTest::newRow("in use ringing") << 9 << "#fdba09"
                                    << "#000000";
    QTest::newRow("on hold") << 16 << "#fdba09"
                             << "#000000";
    // 17 is 1 and 16 together, and here the in-use colour wins over on hold, the reverse of the
    // row for 9.
    QTest::newRow("in use on hold") << 17 << "#d71614"
                                    << "#000000";
    QTest::newRow("not found") << -1 << ""
                               << "#cbcbcb";
}

void TestChatViews::ringColours()
{
    QFETCH(int, state);
    QFETCH(QString, ring);
    QFETCH(QString, text);
    wdgProfileImage w;
    w.resize(60, 60);
    w.setLoggedIn(true);
    w.setBlfStatus(state);
    // An invalid QColor also gives "#000000" as its name, so it is turned into an empty string to
    // keep "no ring" apart from a black one.
    QCOMPARE(w.getBlfColor().isValid() ? w.getBlfColor().name() : QString(), ring);
    QCOMPARE(w.getTextColor().name(), text);
    // The ring's left edge, half way down.
    const QColor painted = pixel(w, 1, 30);
    if (ring.isEmpty())
        QCOMPARE(painted.alpha(), 0);
    else
        QCOMPARE(painted.name(), ring);
}

void TestChatViews::paintedStates()
{
    wdgProfileImage w;
    w.resize(60, 60);
    w.setInitials(QStringLiteral("M"));
    w.setBlfStatus(LINKORA::BLF_IDLE);
    // Not logged in: the pale disc, no ring.
    const QColor pale = pixel(w, 30, 5);
    // The margin of two allows for rounding when a half-transparent colour is painted.
    QVERIFY(qAbs(pale.red() - 240) <= 2 && qAbs(pale.alpha() - 160) <= 2);
    QCOMPARE(pixel(w, 0, 0).alpha(), 0);
    w.setLoggedIn(true);
    QCOMPARE(pixel(w, 1, 30).name(), QStringLiteral("#31e492"));
    const QRect badge = w.badgeRect();
    // 18 pixels square in the bottom right corner of a picture of 60: 60 - 18 = 42.
    QCOMPARE(badge, QRect(42, 42, 18, 18));
    // The ring runs through the badge's place; the badge covers it and the ring is cut around it.
    QCOMPARE(pixel(w, badge.center().x(), badge.center().y()).name(), QStringLiteral("#31e492"));
    w.setChatConnected(true);
    w.setChatPresence(LINKORA::PRESENCE_BUSY);
    QVERIFY(pixel(w, badge.center().x(), badge.center().y()).name() != QStringLiteral("#31e492"));
    // The point (40, 44) lies just outside the badge, where the ring is cut away, so the picture
    // must be fully transparent there.
    QCOMPARE(pixel(w, badge.left() - 2, badge.top() + 2).alpha(), 0);
    // A resize rebuilds the picture at the new size.
    w.resize(90, 90);
    QCOMPARE(w.image().size(), QSize(90, 90));
}

void TestChatViews::presenceMenu()
{
    wdgProfileImage w;
    w.resize(60, 60);
    w.show();
    QSignalSpy changed(&w, &wdgProfileImage::sigPresenceChanged);
    const QPoint inBadge = w.badgeRect().center();
    QMenu *opened = nullptr;
    // Presses the mouse at a point and hands the menu that opens, if there is one, to the caller.
    // The timer is armed before the press, because a menu that runs its own event loop would hold
    // the press until it closes.
    const auto pressAndCatch = [&](const QPoint &at, const std::function<void(QMenu *)> &use) {
        opened = nullptr;
        QTimer::singleShot(50, [&] {
            opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (opened) {
                use(opened);
                // The caller's action may have closed the menu already; one left open would block
                // the presses that follow.
                if (opened->isVisible())
                    opened->close();
            }
        });
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, at);
        // Must stay longer than the 50 ms of the timer: its lambda refers to this call's
        // arguments, which have to be alive when it fires.
        QTest::qWait(150);
    };
    // Chat not connected, no presence, or a press outside the badge: no menu.
    pressAndCatch(inBadge, [](QMenu *) {});
    QVERIFY(!opened);
    w.setChatConnected(true);
    // Connected, but with no presence set yet: the badge still opens nothing.
    pressAndCatch(inBadge, [](QMenu *) {});
    QVERIFY(!opened);
    w.setChatPresence(LINKORA::PRESENCE_AWAY);
    w.setStatusMessage(QStringLiteral("pranzo"));
    pressAndCatch(QPoint(10, 10), [](QMenu *) {});
    QVERIFY(!opened);

    QStringList texts;
    pressAndCatch(inBadge, [&](QMenu *menu) {
        // Separators and entries without text, such as the one that holds the message field, are
        // left out of the list of names.
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator() && !a->text().isEmpty())
                texts << a->text();
        }
        // Choosing the presence already shown is no change, so no signal may follow.
        menu->actions().at(1)->trigger(); // Fuori: the one shown
    });
    QVERIFY(opened);
    QCOMPARE(texts,
             QStringList({QStringLiteral("Disponibile"),
                          QStringLiteral("Fuori"),
                          QStringLiteral("Occupato"),
                          QStringLiteral("Non disponibile"),
                          QStringLiteral("Offline")}));
    QCOMPARE(changed.count(), 0);
    pressAndCatch(inBadge, [](QMenu *menu) {
        menu->actions().at(2)->trigger();
    });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.last().at(0).value<LINKORA::ChatPresence>(), LINKORA::PRESENCE_BUSY);
    // The current message goes along with the new presence, so a change of presence does not wipe
    // it.
    QCOMPARE(changed.last().at(1).toString(), QStringLiteral("pranzo"));
    // The shown presence changes only when the server answers.
    QCOMPARE(w.chatPresence(), LINKORA::PRESENCE_AWAY);

    bool closed = false;
    pressAndCatch(inBadge, [&](QMenu *menu) {
        auto *edit = menu->findChild<QLineEdit *>(QStringLiteral("txtPresenceMessage"));
        // A failed check in here leaves only the lambda, not the test. "closed" then stays false
        // and the check after the call fails as well.
        QCOMPARE(edit->text(), QStringLiteral("pranzo"));
        QCOMPARE(edit->placeholderText(), QStringLiteral("Messaggio personalizzato"));
        edit->setText(QStringLiteral("in riunione"));
        QTest::keyClick(edit, Qt::Key_Return);
        closed = !menu->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(changed.count(), 2);
    // Return in the field sends the new text with the presence shown, which is still the old one
    // since no answer to the earlier choice has come.
    QCOMPARE(changed.last().at(0).value<LINKORA::ChatPresence>(), LINKORA::PRESENCE_AWAY);
    QCOMPARE(changed.last().at(1).toString(), QStringLiteral("in riunione"));
    // Unlike the presence, the message is taken over at once, without waiting for an answer.
    QCOMPARE(w.statusMessage(), QStringLiteral("in riunione"));
}

void TestChatViews::toolTips()
{
    wdgProfileImage w;
    w.setChatConnected(true);
    w.setChatPresence(LINKORA::PRESENCE_BUSY);
    // With no message the tip is the presence alone, with no colon left at its end.
    QCOMPARE(w.toolTipText(), QStringLiteral("Occupato"));
    w.setStatusMessage(QStringLiteral("in riunione"));
    QCOMPARE(w.toolTipText(), QStringLiteral("Occupato: in riunione"));
}

// Creates a QApplication, which the widgets need; the guiless variant would not do here.
QTEST_MAIN(TestChatViews)
#include "tst_chatviews.moc"
