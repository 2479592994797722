// Starts the real main window in one state for the screenshots a person looks
// at: windowshots slim|extended|traymenu|badge|balloons|accountchoice|deskphone|chat|chatunread|voicemail|
// linestack|longname|redirect|settings-it|settings-en|settings-es TITLE.
// No CTI server answers, so the window shows its disconnected look.
#include "DlgRedirect.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QFontDatabase>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    for (const char *font : {":/fonts/roboto", ":/fonts/roboto-light", ":/fonts/roboto-bold"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    const QString state = QString::fromLocal8Bit(argv[1]);
    const QString title = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    ZSETTINGS::setSettingsDirPath(dir.path());
    {
        QSettings ini(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat);
        // The settings states show the dialog in their language.
        const QStringList languages{QStringLiteral("settings-it"),
                                    QStringLiteral("settings-en"),
                                    QStringLiteral("settings-es")};
        ini.setValue(QStringLiteral("CTI/Language"), qMax(0, languages.indexOf(state)));
        ini.setValue(QStringLiteral("GUI/slimMode"), state == QLatin1String("slim") ? 1 : 0);
        if (state == QLatin1String("deskphone") || state == QLatin1String("linestack")
            || state == QLatin1String("longname"))
            ini.setValue(QStringLiteral("CTI/account"), QStringLiteral("201"));
    }
    ZctiConfig config;
    config.ctiAddress = QStringLiteral("127.0.0.1:1");
    config.user = QStringLiteral("201@tenant.example");
    const bool deskPhone = state == QLatin1String("deskphone") || state == QLatin1String("linestack")
        || state == QLatin1String("longname");
    config.requestedMode = deskPhone ? 1 : 2;
    ZPGui window(config);
    window.start();
    window.setWindowTitle(title);
    // The failed connection titles the window "... - disconnesso": the shots keep their own title.
    QObject::connect(
        &window,
        &ZPGui::sigDisconnected,
        &window,
        [&window, title] {
            window.setWindowTitle(title);
        },
        Qt::QueuedConnection);
    window.move(20, 20);

    QLabel badge;
    if (state.startsWith(QLatin1String("settings-"))) {
        QTimer::singleShot(500, &window, [&window, title] {
            auto *settings = window.findChild<ZSettingsDialog *>();
            settings->show();
            // After the show, which builds the form and its title.
            settings->setWindowTitle(title + QStringLiteral(" settings"));
        });
    } else if (state == QLatin1String("badge")) {
        // An unread chat message puts the badge on the window and tray icon;
        // the label shows that icon large beside the window.
        window.updateUnreadChatMessageCount(1);
        badge.setWindowTitle(title + QStringLiteral(" icon"));
        badge.setPixmap(window.windowIcon().pixmap(160, 160));
        badge.setStyleSheet(QStringLiteral("background: white; padding: 12px"));
        badge.move(window.frameGeometry().right() + 30, 20);
        badge.show();
    } else if (state == QLatin1String("traymenu")) {
        // No tray host under Xvfb: the tray's menu opens where a tray would be.
        QTimer::singleShot(500, &window, [&window] {
            for (QMenu *menu : window.findChildren<QMenu *>()) {
                if (menu->parent() == &window && !menu->actions().isEmpty()
                    && menu->actions().last()->text() == QLatin1String("&Esci"))
                    menu->popup(window.frameGeometry().topRight() + QPoint(30, 40));
            }
        });
    } else if (state == QLatin1String("balloons")) {
        // A ringing queue call, a call offer and an update notice, stacked.
        QTimer::singleShot(300, &window, [&window] {
            // Names as long as real company names, and a long version.
            Balloon::IncomingCallBaloonInfo call;
            call.lineId = 26;
            call.callerNumber = QStringLiteral("0612345678");
            call.callerName = QStringLiteral("Studio Legale Associato Bianchi, Rossi, Verdi & Partners S.r.l.");
            call.infoLabel = QStringLiteral("Coda:");
            call.infoText = QStringLiteral("Vendite");
            window.openBalloon(QStringLiteral("Chiamata in arrivo da:\n%1 (0612345678)").arg(call.callerName), call);
            Balloon::IncomingCallBaloonInfo second;
            second.lineId = 27;
            second.callerNumber = QStringLiteral("0298765432");
            second.callerName = QStringLiteral("Studio Dentistico Ferri");
            window.openBalloon(QStringLiteral("Chiamata in arrivo da:\nStudio Dentistico Ferri (0298765432)"), second);
            Balloon::OutgoingCallBaloonInfo offer(Balloon::InternalCallBalloon);
            offer.number = QStringLiteral("305");
            window.openBalloon(QStringLiteral("Chiamare l'interno 305?"), offer);
            window.onUpdatesAvailable(QStringLiteral("4.5.24-r331ba3e"));
        });
    } else if (state == QLatin1String("accountchoice")) {
        // The selected account is not among the identities the PBX sent: the
        // notice, then the settings dialog on its account list.
        QTimer::singleShot(500, &window, [&window] {
            IdentityEntry a;
            a.name = QStringLiteral("201");
            a.type = QStringLiteral("SIP");
            a.user = QStringLiteral("201");
            a.ua = QStringLiteral("snomD785/10.1.54.13");
            IdentityEntry b = a;
            b.name = QStringLiteral("201-app");
            b.appAccount = true;
            window.onIdentitiesReceived({a, b});
        });
    } else if (deskPhone) {
        // Once the failed connection has settled: the Snom of identity 201 is
        // recognised, answers the probe, and carries a ringing and an answered call.
        QObject::connect(
            &window,
            &ZPGui::sigDisconnected,
            &window,
            [&window, state, done = false]() mutable {
                if (done)
                    return;
                done = true;
                IdentityEntry phone;
                phone.name = QStringLiteral("201");
                phone.type = QStringLiteral("SIP");
                phone.user = QStringLiteral("201");
                phone.ua = QStringLiteral("snomD785/10.1.54.13");
                phone.brand = QStringLiteral("Snom");
                phone.model = QStringLiteral("D785");
                window.onIdentitiesReceived({phone});
                window.onPApiAuthorized(true);
                if (state == QLatin1String("longname")) {
                    // A caller named by 150 characters, answered and ringing.
                    const QString company =
                        QStringLiteral("Studio Legale Associato Bianchi, Rossi, Verdi & Partners S.r.l. ");
                    const QString name = company.repeated(3).left(150);
                    window.onPApiCallEstablished(QStringLiteral("0455123456"), name, 0);
                    window.onPApiIcomingCall(QStringLiteral("0612345678"), name, 1);
                    QTimer::singleShot(1000, &window, [] {
                        std::printf("long name shown\n");
                        std::fflush(stdout);
                    });
                    return;
                }
                window.onPApiCallEstablished(QStringLiteral("0455123456"), QStringLiteral("Bruno Verdi"), 0);
                window.onPApiIcomingCall(QStringLiteral("0612345678"), QStringLiteral("Anna Bianchi"), 1);
                if (state != QLatin1String("linestack"))
                    return;
                // Six pages: in progress, ringing, held, in progress, starting, booked.
                window.onPApiCallEstablished(QStringLiteral("0233445566"), QStringLiteral("Carla Neri"), 2);
                window.onLineOnHoldChanged(2, false);
                window.onPApiCallEstablished(QStringLiteral("305"), QString(), 3);
                window.onPApiOutgoingCall(QStringLiteral("0499887766"), QString(), 4);
                window.bookCall(QStringLiteral("306"));
                std::printf("lines ready\n");
                std::fflush(stdout);
            },
            Qt::QueuedConnection);
    } else if (state == QLatin1String("chat") || state == QLatin1String("chatunread")
               || state == QLatin1String("voicemail")) {
        // Once the failed connection has emptied both tabs: three conversations
        // with unread messages, or a voicemail box of three messages.
        QObject::connect(
            &window,
            &ZPGui::sigDisconnected,
            &window,
            [&window, state, done = false]() mutable {
                if (done)
                    return;
                done = true;
                auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabContactsWidget"));
                if (state != QLatin1String("voicemail")) {
                    const QDateTime now = QDateTime::currentDateTimeUtc();
                    const struct {
                        const char *exten;
                        const char *text;
                        int minutesAgo;
                    } rows[] = {{"202", "Ciao Mario, è pronto il preventivo?", 30},
                                {"203", "Richiamami quando puoi", 12},
                                {"202", "Ti aspetto in sala riunioni", 5},
                                {"204", "Grazie!", 1}};
                    int n = 0;
                    for (const auto &row : rows) {
                        ChatMessage m;
                        m.id = QStringLiteral("shot-%1").arg(++n);
                        m.exten = QLatin1String(row.exten);
                        m.text = QString::fromUtf8(row.text);
                        m.deliveredTime = now.addSecs(-60 * row.minutesAgo);
                        m.direction = ChatMessageDirection::Received;
                        m.type = ChatMessageType::Normal;
                        window.onChatMessage(m);
                    }
                    // With another tab current, the chat tab blinks its unread marker.
                    if (state == QLatin1String("chatunread"))
                        tabs->setCurrentIndex(0);
                    else
                        tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("chatTabWidget")));
                } else {
                    VoicemailMessageList box;
                    const struct {
                        const char *name;
                        const char *number;
                        int duration;
                        bool isNew;
                        bool urgent;
                    } rows[] = {{"Anna Bianchi", "0612345678", 14, true, false},
                                {"", "3331234567", 75, false, true},
                                {"Bruno Verdi", "0455123456", 128, false, false}};
                    int n = 0;
                    for (const auto &row : rows) {
                        VoicemailMessage m;
                        m.id = QString::number(++n);
                        m.msgId = QStringLiteral("shot-%1").arg(n);
                        m.callerName = QString::fromUtf8(row.name);
                        m.callerNum = QLatin1String(row.number);
                        m.date = QDateTime::currentDateTime().addSecs(-3600 * n * 5);
                        m.duration = row.duration;
                        m.isNew = row.isNew;
                        m.isUrgent = row.urgent;
                        box << m;
                    }
                    window.onVoicemailMsgListReceived(box);
                    // The last one's download failed.
                    window.onVoicemailDownloadFailed(QStringLiteral("3"), QStringLiteral("shot-3"));
                    tabs->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("voiceMailTabWidget")));
                }
            },
            Qt::QueuedConnection);
    }
    DlgRedirect redirect(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    if (state == QLatin1String("redirect")) {
        // The number prompt of a forward, beside the window; what is confirmed is printed.
        redirect.setupUi();
        redirect.edtTxt->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9#*]*$")), redirect.edtTxt));
        QObject::connect(&redirect, &QDialog::accepted, &redirect, [&redirect] {
            std::printf("redirect %s\n", qPrintable(redirect.edtTxt->text()));
            std::fflush(stdout);
        });
        redirect.move(window.frameGeometry().right() + 30, 60);
        redirect.show();
    }
    return app.exec();
}
