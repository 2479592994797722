// The chat views for the screenshots a person looks at.
//   chatshots grab DIR   saves the panel, a conversation and the presence menu as DIR/NAME.png
//   chatshots show       shows them as windows titled "chat-panel", "chat-conversation" and
//                        "chat-profile", prints "ready TITLE X Y" with the screen position of
//                        the profile's badge, then "presence N TEXT" for each presence picked
#include "wdgChat.h"
#include "wdgChatPanel.h"
#include "wdgProfileImage.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cstdio>
#include <memory>

namespace
{

// Builds three chat views with sample data and either saves them as images or leaves them on
// screen. The make functions return widgets without a parent, which main() takes over in smart
// pointers. In grab mode a chain of timers lets the views appear, saves them, opens the presence
// menu with a synthetic click and ends the program with the result. In show mode the windows stay
// under the event loop, and say() reports their readiness and the presences picked.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // Output to a pipe is buffered in blocks, so without the flush a script waiting for a line
    // would not see it in time.
    std::fflush(stdout);
}

// The type follows the direction: a received message is Normal, the rest are Feedback. The age is
// subtracted from the current time, so 30 minutes ago means 1800 seconds before now.
ChatMessage message(const QString &id, const QString &exten, const QString &text, int direction, int minutesAgo)
{
    ChatMessage m;
    m.id = id;
    m.exten = exten;
    m.text = text;
    m.direction = direction;
    m.type = direction == ChatMessageDirection::Received ? ChatMessageType::Normal : ChatMessageType::Feedback;
    m.deliveredTime = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    return m;
}

// Two older messages enter as history and the last one as a new message, so both ways into the
// panel are used. The ids start with the extension, as in "202-1", which keeps them distinct when
// the function runs for several peers.
void conversation(wdgChatPanel *panel, const QString &exten)
{
    panel->newHistoryMessageReceived(message(exten + QStringLiteral("-1"),
                                             exten,
                                             QStringLiteral("Ciao, hai un minuto?"),
                                             ChatMessageDirection::Received,
                                             30));
    panel->newHistoryMessageReceived(message(exten + QStringLiteral("-2"),
                                             exten,
                                             QStringLiteral("Certo, dimmi pure."),
                                             ChatMessageDirection::Sent,
                                             29));
    // The text holds a tag and an ampersand, so the picture shows how the panel renders characters
    // that are special in HTML.
    panel->newMessageReceived(message(exten + QStringLiteral("-3"),
                                      exten,
                                      QStringLiteral("Il cliente Rossi richiama alle 15: puoi prendere tu la chiamata "
                                                     "sulla coda assistenza? <b>grazie</b> & a dopo"),
                                      ChatMessageDirection::Received,
                                      2));
}

// The sessions are added before any message refers to them. The caller owns the returned panel.
wdgChatPanel *makePanel()
{
    auto *panel = new wdgChatPanel;
    panel->setWindowTitle(QStringLiteral("chat-panel"));
    panel->resize(712, 420);
    const struct {
        const char *exten;
        const char *name;
        LINKORA::ChatPresence presence;
        const char *status;
    } peers[] = {{"203", "Ufficio tecnico", LINKORA::PRESENCE_AWAY, "pranzo"},
                 {"202", "Giulia Bianchi", LINKORA::PRESENCE_BUSY, "in riunione"},
                 {"201", "Mario Rossi", LINKORA::PRESENCE_ONLINE, ""}};
    for (const auto &peer : peers) {
        panel->addChatSession(QLatin1String(peer.exten), QLatin1String(peer.name), QString());
        panel->setRemotePresence(QLatin1String(peer.exten), peer.presence, QLatin1String(peer.status));
    }
    conversation(panel, QStringLiteral("202"));
    // Eleven messages for 203, oldest first: i = 0 is "Messaggio 1" from 10 minutes ago, i = 10 is
    // "Messaggio 11" from just now.
    for (int i = 0; i < 11; ++i)
        panel->newMessageReceived(message(QStringLiteral("t%1").arg(i),
                                          QStringLiteral("203"),
                                          QStringLiteral("Messaggio %1").arg(i + 1),
                                          ChatMessageDirection::Received,
                                          10 - i));
    conversation(panel, QStringLiteral("201"));
    // Comes after the messages to all the peers, so the choice of 201 is the last word on which
    // conversation is in front.
    panel->putOnTop(QStringLiteral("201"));
    panel->setRemoteComposing(QStringLiteral("201"), QString(), true);
    return panel;
}

// The name is long for a window 340 pixels wide, so the picture shows how the header copes with
// it. The messages are added oldest first, at 12, 11 and 1 minutes ago.
wdgChat *makeConversation()
{
    auto *chat = new wdgChat(QStringLiteral("202"),
                             QStringLiteral("Giulia Bianchi Ferraris della Valle (Amministrazione)"),
                             true);
    chat->setWindowTitle(QStringLiteral("chat-conversation"));
    chat->setRemotePresence(LINKORA::PRESENCE_BUSY, QStringLiteral("in riunione fino alle 16"));
    chat->addMessage(message(QStringLiteral("c1"),
                             QStringLiteral("202"),
                             QStringLiteral("Hai visto la mail del fornitore?"),
                             ChatMessageDirection::Received,
                             12),
                     false);
    chat->addMessage(message(QStringLiteral("c2"),
                             QStringLiteral("202"),
                             QStringLiteral("Sì, la giro adesso all'amministrazione. Ti faccio sapere."),
                             ChatMessageDirection::Sent,
                             11),
                     false);
    chat->addMessage(message(QStringLiteral("c3"),
                             QStringLiteral("202"),
                             QStringLiteral("Perfetto, grazie!"),
                             ChatMessageDirection::Received,
                             1),
                     false);
    chat->setRemoteComposing(true);
    chat->resize(340, 460);
    return chat;
}

wdgProfileImage *makeProfile()
{
    auto *w = new wdgProfileImage;
    w->setWindowTitle(QStringLiteral("chat-profile"));
    w->setFixedSize(96, 96);
    w->setLoggedIn(true);
    w->setInitials(QStringLiteral("M"));
    w->setBlfStatus(LINKORA::BLF_IDLE);
    w->setChatConnected(true);
    w->setChatPresence(LINKORA::PRESENCE_ONLINE);
    w->setStatusMessage(QStringLiteral("in ufficio"));
    // Connected only after the initial presence is set, so the setup above prints nothing and each
    // line stands for a later change.
    QObject::connect(w, &wdgProfileImage::sigPresenceChanged, [](LINKORA::ChatPresence p, const QString &text) {
        say(QStringLiteral("presence %1 %2").arg(int(p)).arg(text));
    });
    return w;
}

} // namespace

// Returns 2 for an unknown mode or a grab without exactly one folder. In grab mode the result is 0
// if all four images were saved and 1 otherwise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Fonts can be registered only once the application object exists, and they are loaded before
    // the widgets are built so that these can use them from the start.
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The widgets are declared after the application object and so are destroyed before it, as Qt
    // requires.
    std::unique_ptr<wdgChatPanel> panel(makePanel());
    std::unique_ptr<wdgChat> chat(makeConversation());
    std::unique_ptr<wdgProfileImage> profile(makeProfile());

    if (what == QLatin1String("grab") && argc == 3) {
        const QDir dir(QString::fromLocal8Bit(argv[2]));
        panel->show();
        chat->show();
        profile->show();
        QApplication::processEvents();
        // Gives the windows time to be laid out and painted. The references to the widgets stay
        // valid, since exec() below runs inside the same block.
        QTimer::singleShot(300, [&] {
            // The saves are chained, so the first one that fails skips those after it, the menu
            // and profile images included.
            bool ok = panel->grab().save(dir.filePath(QStringLiteral("78-01-chat-panel-offscreen.png")))
                && chat->grab().save(dir.filePath(QStringLiteral("78-02-chat-conversation-offscreen.png")));
            // The menu as the badge opens it.
            QTimer::singleShot(200, [&] {
                // The click below should have opened the menu by now. If no popup is active, or it
                // is not a QMenu, the pointer is null and the run counts as failed.
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                ok = ok && menu
                    && menu->grab().save(dir.filePath(QStringLiteral("78-03-chat-presence-menu-offscreen.png")))
                    && profile->grab().save(dir.filePath(QStringLiteral("78-04-chat-profile-offscreen.png")));
                // Closed whether or not the images were saved, so an open menu does not hold up
                // the end of the program.
                if (menu)
                    menu->close();
                say(ok ? QStringLiteral("grabbed") : QStringLiteral("grab failed"));
                // The code passed here becomes the return value of exec() and so of the program.
                QApplication::exit(ok ? 0 : 1);
            });
            // The timer above is armed before this press is sent, so it fires even if the menu
            // runs its own event loop inside sendEvent(). The event needs the badge's centre
            // twice, in the widget's coordinates and in the screen's.
            QMouseEvent press(QEvent::MouseButtonPress,
                              QPointF(profile->badgeRect().center()),
                              QPointF(profile->mapToGlobal(profile->badgeRect().center())),
                              Qt::LeftButton,
                              Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(profile.get(), &press);
        });
        return app.exec();
    }
    if (what != QLatin1String("show"))
        return 2;
    // The windows must not cover each other: the panel is 712 wide and ends near x = 732, left of
    // the conversation at 760, and it ends near y = 440, above the profile at 520. Window frames
    // come on top of this.
    panel->move(20, 20);
    chat->move(760, 20);
    profile->move(40, 520);
    panel->show();
    chat->show();
    profile->show();
    // The position is read a second after showing, because a window manager may still move the
    // windows.
    QTimer::singleShot(1000, [&] {
        for (QWidget *w : {static_cast<QWidget *>(panel.get()),
                           static_cast<QWidget *>(chat.get()),
                           static_cast<QWidget *>(profile.get())}) {
            // The badge's position is the same on all three lines; only the title differs.
            const QPoint badge = profile->mapToGlobal(profile->badgeRect().center());
            say(QStringLiteral("ready %1 %2 %3").arg(w->windowTitle()).arg(badge.x()).arg(badge.y()));
        }
    });
    // Runs until the last window is closed, which by default ends a Qt application.
    return app.exec();
}
