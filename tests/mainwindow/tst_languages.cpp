// The logged-in window in each language against the fake CTI server: in English
// and Spanish no Italian text of the program is left in its widgets (texts, tool
// tips, placeholders, headers, tabs, titles, actions), with the extension list,
// a chat, a voicemail row, the SMS composer, the settings dialog and the
// updater's dialog open; Qt's own buttons speak the language, Italian included.
#include "Tracewell.h"
#include "UpdaterDlg.h"
#include "WindowFixture.h"
#include "ZPGui.h"
#include "ZSettingsDialog.h"
#include "dlgAuthentication.h"
#include "wdgChat.h"
#include "wdgChatPanel.h"
#include "wdgSms.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>

#include <memory>

namespace
{

// The Italian sources of a translation file whose translation differs.
QStringList italianSources(const QString &file)
{
    // Sources are returned in file order, and one that occurs in several messages is listed as
    // often as it occurs.
    QStringList sources;
    QFile f(file);
    // A file that cannot be opened gives an empty list. The caller's demand for more than 400
    // entries then fails, so a wrong path cannot pass as a window free of Italian.
    if (!f.open(QIODevice::ReadOnly))
        return sources;
    QXmlStreamReader xml(&f);
    QString source;
    // atEnd also turns true on a parse error, so a broken file ends the loop with the sources
    // gathered up to that point.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The source is held until the translation after it is read. Pairs with equal texts are
        // left out, because a word spelled the same in both languages would otherwise be reported
        // as leftover Italian.
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && xml.readElementText() != source)
            sources << source;
    }
    return sources;
}

// Every text a user can read on the widget and its children.
QStringList widgetTexts(QWidget *top)
{
    QStringList texts{top->windowTitle()};
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    // findChildren goes down the whole tree but leaves out the widget it is called on, so that one
    // is added by hand.
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        texts << w->toolTip() << w->statusTip() << w->accessibleName() << w->accessibleDescription();
        for (QAction *action : w->actions())
            texts << action->text() << action->toolTip();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->text() << edit->placeholderText();
        // Multi-line editors give only their placeholder, so a message typed or received in them
        // is not taken for text of the program.
        if (auto *edit = qobject_cast<QTextEdit *>(w))
            texts << edit->placeholderText();
        if (auto *edit = qobject_cast<QPlainTextEdit *>(w))
            texts << edit->placeholderText();
        if (auto *box = qobject_cast<QGroupBox *>(w))
            texts << box->title();
        if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        }
        // A view may still have no model, hence the second condition. Only the column headers are
        // read, not the cells.
        if (auto *view = qobject_cast<QAbstractItemView *>(w); view && view->model()) {
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                    texts << view->model()->headerData(c, Qt::Horizontal, role).toString();
            }
        }
    }
    // QString() compares equal to any empty string, so this drops the texts of widgets that show
    // nothing. The caller's count then covers readable texts only.
    texts.removeAll(QString());
    return texts;
}

// One message is enough to make VoicemailLayout non-empty, which the test waits for before it
// reads the widgets.
QString voicemailList()
{
    return QStringLiteral("<VoicemailMessageList><VoicemailMessage>") + el("ID", QStringLiteral("1"))
        + el("MsgID", QStringLiteral("m1")) + el("isNew", QStringLiteral("1")) + el("isUrgent", QStringLiteral("0"))
        + el("CallerName", QStringLiteral("Bruno Bianchi")) + el("CallerNum", QStringLiteral("0612345"))
        + el("Date", QStringLiteral("2026-03-09T08:05:00.000Z")) + el("Duration", QStringLiteral("2"))
        + QStringLiteral("</VoicemailMessage></VoicemailMessageList>");
}

// The number goes between the tags without escaping, so it must hold no XML markup characters.
QString extenUser(const QString &first, const QString &last, const QString &exten)
{
    return QStringLiteral("<User>") + el("First", first) + el("Last", last)
        + QStringLiteral("<Contact><Type>exten</Type><Value>") + exten + QStringLiteral("</Value></Contact></User>");
}

} // namespace

class TestLanguages : public WindowTestCase
{
    Q_OBJECT

private slots:
    // The first column is the number written to the CTI/Language setting. Italian is the language
    // of the sources and has no translation file to compare with; its empty name ends the test
    // after the checks of the button and the title.
    void noItalianLeft_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("tsFile");
        QTest::addColumn<QString>("cancel"); // Qt's own standard button
        QTest::addColumn<QString>("credentialsTitle");
        QTest::newRow("Italian") << 0 << QString() << "Annulla"
                                 << "Autenticazione";
        QTest::newRow("English") << 1 << "english.ts"
                                 << "Cancel"
                                 << "Authentication";
        QTest::newRow("Spanish") << 2 << "spanish.ts"
                                 << "Cancelar"
                                 << "Autenticación";
    }

    void noItalianLeft()
    {
        QFETCH(int, language);
        QFETCH(QString, tsFile);
        QFETCH(QString, cancel);
        QFETCH(QString, credentialsTitle);
        // Written before loggedIn, so that the session starts with the row's language already in
        // its settings.
        WindowFixture::setIni(QStringLiteral("CTI/Language"), language);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(m_fx.play(*w,
                          {QStringLiteral("<ExtenList>")
                               + extenUser(QStringLiteral("Mario"), QStringLiteral("Rossi"), QStringLiteral("201"))
                               + extenUser(QStringLiteral("Bruno"), QStringLiteral("Bianchi"), QStringLiteral("202"))
                               + QStringLiteral("</ExtenList>"),
                           voicemailList()}));
        // The messages take effect while the event loop runs, so the test waits for the extension
        // and the voicemail row. Reading the widgets earlier could miss their texts.
        QTRY_VERIFY_WITH_TIMEOUT(w->findExtenRow(QStringLiteral("202")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(w->VoicemailLayout->count() > 0, 10000);
        w->show();
        w->openChatSession(QStringLiteral("202"), true);
        wdgChat *chat = w->chatPanel->chatWindow(QStringLiteral("202"));
        QVERIFY(chat);
        // As with the chat server up: the input and the typing notice show.
        chat->setSendAllowed(true);
        chat->setRemoteComposing(true);
        // An empty chat panel shows its "no chat" page.
        wdgChatPanel emptyPanel;
        wdgSms composer(QStringLiteral("3331234567"));
        composer.show();
        w->m_settingsDialog->show();
        dlgAuthentication credentials(w->m_settingsDialog, nullptr);
        credentials.show();
        // Declared before the updater so that it is destroyed after it: the folder is deleted
        // together with this object.
        QTemporaryDir downloads;
        UpdaterDlg updater(QStringLiteral("ZCTI4"),
                           MUFW::ProductBranch::Production,
                           QStringLiteral("Zeltrona CTI 4"),
                           QStringLiteral("4.5.23"),
                           QUrl(QStringLiteral("https://127.0.0.1:1/updates")),
                           downloads.path(),
                           QStringLiteral("ZCTI4"),
                           downloads.path(),
                           WriterConfig());
        updater.setModalDialog(false);
        updater.checkUpdates();
        // The update address is a local port where no server is expected, so the check ends with a
        // failure reason. Waiting for it lets the progress dialog reach its final text before the
        // walk.
        QTRY_VERIFY_WITH_TIMEOUT(!updater.failureReason().isEmpty(), 20000);

        auto *cancelButton = credentials.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
        // This text comes from Qt's own translations, not from the program's file, so it shows
        // that both sets are loaded for the language.
        QCOMPARE(cancelButton->text(), cancel);
        QCOMPARE(credentials.windowTitle(), credentialsTitle);
        // For a person to look at: ZCTI_SCREENS names a folder.
        const QString screens = qEnvironmentVariable("ZCTI_SCREENS");
        if (!screens.isEmpty())
            credentials.grab().save(screens + QStringLiteral("/credentials-%1.png").arg(language));
        if (tsFile.isEmpty()) {
            QVERIFY(w->quitApplication(false, false));
            return;
        }

        // ZCTI_SOURCE_DIR must name the root of the source tree, otherwise no sources are found.
        QStringList italian = italianSources(qEnvironmentVariable("ZCTI_SOURCE_DIR")
                                             + QStringLiteral("/resources/translations/") + tsFile);
        // With few or no sources the search below would find nothing and pass without having
        // tested anything.
        QVERIFY(italian.size() > 400);
        // Texts named by users who met them, and Qt's own Italian.
        italian << QStringLiteral("Utente: CONNESSO") << QStringLiteral("Nessuna chat selezionata")
                << QStringLiteral("sta scrivendo...") << QStringLiteral("Scrivi messaggio") << QStringLiteral("Salva")
                << QStringLiteral("Annulla") << QStringLiteral("Stato CTI") << QStringLiteral("Cognome");
        QList<QWidget *> tops{w.get(), chat, &emptyPanel, &composer, w->m_settingsDialog, &credentials};
        tops << updater.progressDialog();
        // Repeated texts stay in this list, so the later minimum of 300 counts texts met, not
        // different ones.
        QStringList seen;
        QStringList left;
        for (QWidget *top : tops) {
            for (const QString &text : widgetTexts(top)) {
                seen << text;
                for (const QString &source : qAsConst(italian)) {
                    // A short source must equal the whole text, since a few letters could turn up
                    // inside a word of another language. From 12 characters on it may also be a
                    // part: "sta scrivendo..." has 16, so it is found behind a name as well, while
                    // "Salva" with 5 must stand alone.
                    if (text == source || (source.size() >= 12 && text.contains(source)))
                        left << QStringLiteral("%1: \"%2\"").arg(top->objectName(), text);
                }
            }
        }
        // The same text on two widgets, or two sources within one text, would repeat the same line
        // in the failure message.
        left.removeDuplicates();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
        // The walk did reach the texts that were Italian.
        QVERIFY2(seen.size() > 300, qPrintable(QString::number(seen.size())));
        // These texts are plain ASCII, so Latin-1 is enough. The Spanish list below has an
        // accented letter and is read as UTF-8.
        for (const char *expected : {"User: CONNECTED", "No chat selected", "is typing...", "Write a message"}) {
            if (language == 1)
                QVERIFY2(seen.contains(QLatin1String(expected)), expected);
        }
        for (const char *expected : {"Usuario: CONECTADO", "Guardar", "Cancelar", "está escribiendo..."}) {
            if (language == 2)
                QVERIFY2(seen.contains(QString::fromUtf8(expected)), expected);
        }
        QVERIFY(w->quitApplication(false, false));
    }
};

// The class is declared in a source file, so the moc output has to be included at its end for the
// slots to be known to the test runner.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
