// The window's directory: the extension list and statuses pushed by the fake
// CTI server, the contact model built in a worker, the caller lookup, the
// call history and the context menus, on a logged-in window.
#include "CdrFilterProxyModel.h"
#include "ContactDetails.h"
#include "ContactFilterProxyModel.h"
#include "CustomTreeView.h"
#include "DirectoryItemRole.h"
#include "DirectoryXml.h"
#include "DlgContactEdit.h"
#include "ExtenFavouriteFilterProxyModel.h"
#include "ExtenFilterProxyModel.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "ModelCells.h"
#include "Tracewell.h"
#include "WindowFixture.h"
#include "ZPGui.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "extenItemDelegate.h"
#include "wdgCdrFilter.h"
#include "wdgProfileImage.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFutureWatcher>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>
#include <QtWidgets/QMenu>

#include <malloc.h>

namespace
{
// The argument is XML already, so text with an ampersand or an angle bracket has to be escaped by
// the caller.
QString user(const QString &inner)
{
    return QStringLiteral("<User>") + inner + QStringLiteral("</User>");
}

QString contact(const char *type, const char *value)
{
    return QStringLiteral("<Contact><Type>%1</Type><Value>%2</Value></Contact>")
        .arg(QLatin1String(type), QLatin1String(value));
}

// The login flag is fixed at 1, so each status built here also marks its extension as logged in.
// The element can be sent alone as an update or inside an ExtenStatusList.
QString status(const char *exten, int blf)
{
    return QStringLiteral(
               "<ExtenStatus><Exten>%1</Exten><CtiLogged>1</CtiLogged><BlfStatus>%2</BlfStatus>"
               "</ExtenStatus>")
        .arg(QLatin1String(exten))
        .arg(blf);
}

// The names cross over: kind ("phone", "email", "im") goes into the entry's type, and type
// ("work", "mobile", "exten") into its label. Only the value is read as UTF-8.
ContactEntry entry(const char *kind, const char *type, const char *value)
{
    ContactEntry e;
    e.type = QLatin1String(kind);
    e.label = QLatin1String(type);
    e.value = QString::fromUtf8(value);
    return e;
}

// Company and unit are the same for each person, so searches for "acme" match them all unless a
// test changes the field. The ampersand in "R&D" shows whether requests are escaped. An empty uuid
// makes a contact the server does not know yet.
PhoneBookEntry person(const char *first, const char *last, const char *uuid, const QList<ContactEntry> &contacts)
{
    PhoneBookEntry p;
    p.firstName = QLatin1String(first);
    p.lastName = QLatin1String(last);
    p.displayName = p.firstName + QLatin1Char(' ') + p.lastName;
    p.company = QStringLiteral("ACME");
    p.unit = QStringLiteral("R&D");
    p.contactUuid = QLatin1String(uuid);
    for (const ContactEntry &c : contacts)
        p.addContact(c);
    return p;
}

// The type names the source of the book, such as "zeltrona", "outlook" or "exten". The folder is
// "Private" or "Public" for the first and empty for the others used here.
PhoneBook book(const char *type, const char *folder, const QList<PhoneBookEntry> &entries)
{
    PhoneBook b;
    b.type = QLatin1String(type);
    b.folder = QLatin1String(folder);
    b.entries = entries;
    return b;
}

// Without a presence argument the status carries -1, which the tests use for an extension whose
// chat presence is unknown. The menu then has no chat entry.
BuddyStatus buddy(const char *exten, int blf, int presence = -1)
{
    BuddyStatus s;
    s.exten = QLatin1String(exten);
    s.blfStatus = LINKORA::BlfStatus(blf);
    s.presence = LINKORA::ChatPresence(presence);
    return s;
}

// Answers the delete question as told and remembers it.
class AnsweringPrompt : public ZPGuiPrompt
{
public:
    // Starts as a refusal, so a test has to allow the deletion explicitly.
    bool answer = false;
    QStringList asked;
    bool confirm(QWidget *, const QString &title, const QString &text, const QString &yes) override
    {
        // Joined as "title|text|label of the yes button", so one comparison covers the whole
        // question.
        asked << title + QLatin1Char('|') + text + QLatin1Char('|') + yes;
        return answer;
    }
};

// Receives the mailto addresses that the window opens, so no mail program starts. QDesktopServices
// calls the handler's slot by name, which is why this has to be a QObject with a slot.
class MailLog : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url)
    {
        opened << url;
    }
};
} // namespace

// Uses the server and window fixture m_fx of its base class. Each test opens its own window there
// and quits it at the end, and the helpers below feed it and read back what it shows.
class TestZPGuiDirectory : public WindowTestCase
{
    Q_OBJECT

private:
    // A member and not a local, because the URL handler registered in the constructor keeps
    // pointing to it through all the tests.
    MailLog m_mail;

    // Gives null for an extension without a row, which the tests also use to check that a row is
    // absent.
    static QStandardItem *extenRow(ZPGui &w, const QString &exten)
    {
        return w.findExtenRow(exten);
    }
    // The extension list pushed by the server, then a status list.
    bool pushExtensions(ZPGui &w, const QStringList &more = QStringList())
    {
        // 202 has a uuid, a mobile number and an address; 203 has a name and an extension. The own
        // extension 201 is left out. Two rows are therefore expected once the list is applied.
        QStringList messages{
            QStringLiteral("<ExtenList>")
            + user(QStringLiteral("<First>Anna</First><Last>Bianchi</Last><ContactUuid>c202</ContactUuid>"
                                  "<Company>ACME</Company><Unit>Sales</Unit>")
                   + contact("exten", "202") + contact("mobile", "333 1234567") + contact("email", "anna@acme.it"))
            + user(QStringLiteral("<First>Bruno</First><Last>Verdi</Last>") + contact("exten", "203"))
            + QStringLiteral("</ExtenList>")};
        // Extra messages follow the list, so statuses passed here find their extensions already
        // known.
        messages << more;
        return m_fx.play(w, messages);
    }
    // The menu a request slot builds, as "text|data|enabled" lines, without showing it.
    static QStringList menuOf(ZPGui &w, CustomTreeView *view, const QModelIndex &index)
    {
        // The window runs its menus through m_execMenu, so a replacement can read the actions
        // while the menu exists and return without blocking. The replacement refers to this call's
        // local list, so each call installs its own before it emits the signal.
        QStringList lines;
        w.m_execMenu = [&lines](QMenu *menu, const QPoint &) {
            for (QAction *a : menu->actions())
                lines << QStringLiteral("%1|%2|%3")
                             .arg(a->text(),
                                  a->data().toString(),
                                  a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        };
        // The position in the signal is the same for each call, so the row is chosen through the
        // view's current index.
        view->setCurrentIndex(index);
        emit view->customContextMenuRequested(QPoint(1, 1));
        return lines;
    }
    // A null watcher means that no build is running, which is also true before one has started, so
    // the phonebook has to be delivered first. On a timeout the macro returns from this helper
    // alone and the calling test goes on to its own checks.
    static void waitForContacts(ZPGui &w)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_contactsModelWatcher, 20000);
        QCoreApplication::processEvents();
    }
    // The call history is built in a worker: the records, then the model once it is shown.
    static void receiveCdr(ZPGui &w, const Cdr &cdr)
    {
        // Relies on recvdCdr() starting the build before it returns, because a null watcher would
        // end the wait at once. longExtensionListInSlices(), where the history has to wait for the
        // extension list, calls recvdCdr() itself and waits for the rows.
        w.recvdCdr(cdr);
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_cdrModelWatcher, 20000);
    }

public:
    // The fixture's suite set-up keeps its own slot names.
    TestZPGuiDirectory()
    {
        // Registered under this name so that queued signals can carry the type.
        qRegisterMetaType<PhoneBookEntry>("PhoneBookEntry");
        // From here on QDesktopServices hands mailto addresses to the slot "open" of m_mail.
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_mail, "open");
    }

private slots:

    // Add, edit and delete through the fake server, with their local effects.
    // First: once a window has quit, the application's exit flag ends every
    // later modal loop at once, and this one runs the edit dialog modally.
    void addEditDelete()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // Anna becomes row 0 and Bea row 1 of the contacts model. The checks below count on this
        // order.
        w->recvdPhonebook({book("zeltrona",
                                "Private",
                                {person("Anna", "Neri", "p1", {entry("phone", "work", "0211")}),
                                 person("Bea", "Gialli", "p2", {entry("phone", "work", "0212")})})},
                          LINKORA::PB_TYPE_ZELTRONA);
        waitForContacts(*w);
        // The login sends requests of its own. Waiting for this one before clearing keeps it from
        // being counted among the requests of the test.
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetMailboxStatus")));
        m_fx.server->clearRequests();

        // The call that follows does not return until the dialog is closed. The timer is therefore
        // set first and fires inside the dialog's own event loop, where it fills in the contact
        // and accepts.
        QTimer::singleShot(0, w.get(), [&w] {
            w->m_contactEditDialog->setContact(person("Dino", "Rosa", "", {entry("phone", "mobile", "3331")}));
            w->m_contactEditDialog->accept();
        });
        w->onAddNewContactRequested(QStringLiteral("3331"));
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("AddPhoneBookContact")));
        // The new contact goes out without a uuid, the label "mobile" becomes MOBILE, and "R&D" is
        // escaped. The comparison covers the whole element, so an extra field would fail it too.
        QVERIFY(m_fx.server->requests(QStringLiteral("AddPhoneBookContact"))
                    .first()
                    .text.contains(QStringLiteral(
                        "<AddPhoneBookContact><UserContact><User><First>Dino</First><Last>Rosa</Last>"
                        "<Company>ACME</Company><Unit>R&amp;D</Unit><Contacts><Contact><Type>MOBILE</Type>"
                        "<Value>3331</Value></Contact></Contacts></User></UserContact></AddPhoneBookContact>")));
        QCOMPARE(w->m_contactsModel->rowCount(), 3);
        // The new contact is appended after the two that were delivered. It is shown at once,
        // marked as not synchronised and not yet personal, until the server sends it back.
        const ModelCell added = cells(w->m_contactsModel)->item(2, 0);
        QCOMPARE(added->data(SyncedRole).toBool(), false);
        QCOMPARE(added->data(PersonalRole).toBool(), false);
        QVERIFY(
            added->toolTip().startsWith(QStringLiteral("Contatto personale - Non ancora sincronizzato sul server.\n")));
        // Without a uuid the contact is not used to name a caller.
        QVERIFY(!w->resolveContactNumber(QStringLiteral("3331")));

        // Edit from the contact menu: sent whole, row kept in place with its book.
        const PhoneBookEntry bea = cells(w->m_contactsModel)->item(1, 0)->data(EntryRole).value<PhoneBookEntry>();
        QAction edit(nullptr);
        edit.setData(QVariant::fromValue(bea));
        connect(&edit, SIGNAL(triggered()), w.get(), SLOT(updateContactFromCtxMenu()));
        // As with the new contact, the change is scheduled before trigger(), which blocks while
        // the dialog is open.
        QTimer::singleShot(0, w.get(), [&w] {
            // Starts from what the dialog holds and replaces the last name alone. The uuid is kept
            // that way, and the server can tell which contact is meant.
            PhoneBookEntry changed = w->m_contactEditDialog->getContact();
            changed.lastName = QStringLiteral("Viola");
            w->m_contactEditDialog->setContact(changed);
            w->m_contactEditDialog->accept();
        });
        edit.trigger();
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("UpdatePhoneBookContact")));
        QVERIFY(m_fx.server->requests(QStringLiteral("UpdatePhoneBookContact"))
                    .first()
                    .text.contains(QStringLiteral("<UpdatePhoneBookContact><UserContact><User><ContactUuid>p2"
                                                  "</ContactUuid><First>Bea</First><Last>Viola</Last>")));
        QCOMPARE(cells(w->m_contactsModel)->item(1, 2)->text(), QStringLiteral("Viola"));
        QCOMPARE(cells(w->m_contactsModel)->item(1, 0)->data(KindRole).toString(), QStringLiteral("Private"));

        // Delete asks first; refused, nothing is sent.
        auto answering = std::make_unique<AnsweringPrompt>();
        // The window takes ownership with the move, so the address is saved first. It stays valid
        // as long as the window keeps this prompt.
        AnsweringPrompt *prompt = answering.get();
        w->setPrompt(std::move(answering));
        QAction erase(nullptr);
        // This is the copy taken before the edit, so the question names "Bea Gialli" although the
        // row says Viola by now. The deletion goes by the uuid p2, which has not changed.
        erase.setData(QVariant::fromValue(bea));
        connect(&erase, SIGNAL(triggered()), w.get(), SLOT(deleteContactFromCtxMenu()));
        erase.trigger();
        QCOMPARE(prompt->asked,
                 QStringList{QStringLiteral("Zeltrona CTI 4 Free - Cancellazione contatto|Sei sicuro di cancellare "
                                            "il contatto Bea Gialli?|Sì")});
        // Three rows mean that the refusal changed nothing in the window.
        QCOMPARE(w->m_contactsModel->rowCount(), 3);
        prompt->answer = true;
        erase.trigger();
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("DeletePhoneBookContact")));
        QVERIFY(m_fx.server->requests(QStringLiteral("DeletePhoneBookContact"))
                    .first()
                    .text.contains(QStringLiteral("<DeletePhoneBookContact><ContactUuid>p2</ContactUuid>")));
        // The action was triggered twice. A count of one shows that the refused attempt sent no
        // request.
        QCOMPARE(m_fx.server->requestCount(QStringLiteral("DeletePhoneBookContact")), 1);
        QCOMPARE(w->m_contactsModel->rowCount(), 2);
        // With Bea's row gone, the added contact moves up from row 2 to row 1.
        QCOMPARE(cells(w->m_contactsModel)->item(1, 1)->text(), QStringLiteral("Dino"));
        QVERIFY(w->quitApplication(false, false));
    }

    void extensionsFromServer()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // The statuses cover the own extension 201 as well, which the list does not contain. 203
        // gets state 8 and so starts to ring.
        QVERIFY(pushExtensions(*w,
                               {QStringLiteral("<ExtenStatusList>") + status("201", 2) + status("202", 1)
                                + status("203", 8) + QStringLiteral("</ExtenStatusList>")}));
        // The list is applied from the event loop, so the row count is awaited and not read at
        // once.
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        QCOMPARE(m_fx.server->requestCount(QStringLiteral("GetPeerStatus")), 1);

        // Rows and roles.
        QStandardItem *anna = extenRow(*w, QStringLiteral("202"));
        QVERIFY(anna);
        QStandardItemModel *m = w->m_extenModel;
        // The row is taken from the item, so the test does not depend on the order of the rows.
        const int r = anna->row();
        QCOMPARE(anna->data(SourceRole).toString(), QStringLiteral("exten"));
        QCOMPARE(anna->data(LabelRole).toString(), QStringLiteral("Interno 202 Anna Bianchi"));
        QCOMPARE(anna->data(CtiLoggedRole).toBool(), true);
        // The message also has a mobile number and an address for 202, but the extension alone is
        // expected as a number row. Their absence shows in the search text below as well.
        QCOMPARE(anna->rowCount(), 1);
        QCOMPARE(anna->child(0)->data(KindRole).toInt(), int(NumberKindExten));
        QCOMPARE(anna->child(0)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("interno 202"));
        // The columns used here: 1 is the lamp, 2 the extension, 3 the name with the search text,
        // 5 company and unit together, and 7 the favourite mark, "N" or "F".
        QCOMPARE(m->item(r, 1)->data(BlfStatusRole).toInt(), 1);
        QCOMPARE(m->item(r, 1)->text(), QStringLiteral("Interno in conversazione"));
        QCOMPARE(m->item(r, 2)->text(), QStringLiteral("202"));
        QCOMPARE(m->item(r, 3)->data(SearchTextRole).toString(), QStringLiteral("Anna Bianchi ACME Sales 202"));
        QCOMPARE(m->item(r, 5)->text(), QStringLiteral("ACME Sales"));
        QCOMPARE(m->item(r, 7)->text(), QStringLiteral("N"));
        // No chat presence known: the login change shows OFFLINE.
        QCOMPARE(anna->text(), QStringLiteral("OFFLINE"));
        QCOMPARE(anna->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Interno 202 Anna Bianchi Interno in conversazione Offline"));

        // The own extension: a record named "IO", no row, its lamp on the picture.
        QVERIFY(!extenRow(*w, QStringLiteral("201")));
        // The own extension is kept in the details map without having a row, so a call to or from
        // it can still be named.
        QCOMPARE(w->extenDetailsMap.value(QStringLiteral("201")).name, QStringLiteral("IO"));
        QCOMPARE(w->resolveContactNumber(QStringLiteral("201"))->name, QStringLiteral("IO"));
        QCOMPARE(w->wdgPicture->blfStatus(), 2);

        // 203 rings: both trees blink; its single update to idle stops them.
        QVERIFY(w->m_extenDelegate->isRinging());
        QVERIFY(w->m_favouritesDelegate->isRinging());
        // This status comes alone and not inside a list, which is the other way a change reaches
        // the window.
        QVERIFY(m_fx.play(*w, {status("203", 0)}));
        QVERIFY(!w->m_extenDelegate->isRinging());
        QVERIFY(!w->m_favouritesDelegate->isRinging());

        // A new list without 203 drops its record and row; 202 keeps its state.
        QVERIFY(m_fx.play(*w,
                          {QStringLiteral("<ExtenList>")
                           + user(QStringLiteral("<First>Anna</First><Last>Rossi</Last>") + contact("exten", "202"))
                           + QStringLiteral("</ExtenList>")}));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 1);
        QVERIFY(!w->extenDetailsMap.contains(QStringLiteral("203")));
        // Looked up again, since the new list may have replaced the item that the earlier pointer
        // referred to.
        anna = extenRow(*w, QStringLiteral("202"));
        // No status was sent with the second list, so lamp 1 and the login flag must have been
        // carried over from the old record, while the name follows the new list.
        QCOMPARE(w->m_extenModel->item(anna->row(), 1)->data(BlfStatusRole).toInt(), 1);
        QCOMPARE(anna->data(CtiLoggedRole).toBool(), true);
        QCOMPARE(w->extenDetailsMap.value(QStringLiteral("202")).name, QStringLiteral("Anna Rossi"));
        // The own extension's record stays although neither list contains it.
        QVERIFY(w->extenDetailsMap.contains(QStringLiteral("201")));

        // Numbers of a richer entry: the last extension files it; an entry without one gets no record.
        w->recvdExtenList({book("exten",
                                "",
                                {person("Eva",
                                        "Neri",
                                        "c9",
                                        {entry("phone", "exten", "204"),
                                         entry("phone", "mobile", " 333 1 "),
                                         entry("email", "main", "eva@acme.it"),
                                         entry("phone", "fax", "0451"),
                                         entry("phone", "exten", "205")}),
                                 person("No", "Exten", "c0", {entry("phone", "work", "0452")})})});
        QCOMPARE(w->m_extenModel->rowCount(), 1);
        // Two entries arrive and one row results. The entry without an extension must not be filed
        // under an empty key.
        QVERIFY(!w->extenDetailsMap.contains(QString()));
        QVERIFY(!w->extenDetailsMap.contains(QStringLiteral("202")));
        // Eva has the extensions 204 and 205, and the record is filed under 205, the last one. Her
        // mobile number " 333 1 " loses its outer spaces and keeps the inner one.
        const ZctiExtenDetails eva = w->extenDetailsMap.value(QStringLiteral("205"));
        QCOMPARE(eva.mobile, QStringLiteral("333 1"));
        QCOMPARE(eva.email, QStringLiteral("eva@acme.it"));
        QStandardItem *evaRow = extenRow(*w, QStringLiteral("205"));
        QVERIFY(evaRow);
        // The number rows keep the order of the entry: 204, mobile, email, fax, 205. Row 1 is
        // therefore the mobile number and row 3 the fax, which has no kind.
        QCOMPARE(evaRow->child(1)->data(KindRole).toInt(), int(NumberKindMobile));
        QCOMPARE(evaRow->child(1)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("cellulare 333 1"));
        QVERIFY(!evaRow->child(3)->data(KindRole).isValid());
        // The fax number 0451 is not part of the search text here, while the contacts model does
        // include fax numbers in its own.
        QCOMPARE(w->m_extenModel->item(evaRow->row(), 3)->data(SearchTextRole).toString(),
                 QStringLiteral("Eva Neri ACME R&D 204 333 1 eva@acme.it 205"));
        // The first list asked for the statuses; the later ones do not.
        QCOMPARE(m_fx.server->requestCount(QStringLiteral("GetPeerStatus")), 1);
        QVERIFY(w->quitApplication(false, false));
    }

    void lampColumnByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("CTI only") << 0;
        QTest::newRow("desk phone") << 1;
    }
    void lampColumnByMode()
    {
        QFETCH(int, mode);
        auto w = m_fx.loggedIn(mode);
        QVERIFY(w);
        for (CustomTreeView *view : {w->tvExtensions, w->tvFavourites}) {
            // The lamp column is hidden in mode 0 alone. Column 6 is hidden in both modes of the
            // table.
            QCOMPARE(view->isColumnHidden(1), mode == 0);
            QVERIFY(view->isColumnHidden(6));
        }
        QVERIFY(w->quitApplication(false, false));
    }

    // Lamp transitions through one extension: the blink follows 8 and 9 only;
    // presence alone changes column 0 only.
    void statusTransitions()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        // The order matters, as each state is reached from the one before. Ringing is entered from
        // 2 both times, and left once for 2 and once for 16, so the blink has to stop on any
        // change away from 8 or 9.
        const struct {
            int blf;
            bool ringing;
        } steps[] = {{1, false}, {2, false}, {9, true}, {2, false}, {8, true}, {16, false}, {0, false}};
        for (const auto &step : steps) {
            // No waiting is needed: a single status is applied before the call returns, unless an
            // extension list is still being built.
            w->updateExtenStatus(buddy("202", step.blf));
            QCOMPARE(w->m_extenDelegate->isRinging(), step.ringing);
            QCOMPARE(w->extenDetailsMap.value(QStringLiteral("202")).blfStatus, step.blf);
        }
        // Another ringing extension keeps the blink when the first stops.
        w->updateExtenStatus(buddy("202", 8));
        w->updateExtenStatus(buddy("203", 9));
        // 202 has stopped and 203 is still at 9. The delegate has to look at the ringing
        // extensions together and not just at the one that changed last.
        w->updateExtenStatus(buddy("202", 0));
        QVERIFY(w->m_extenDelegate->isRinging());

        QStandardItem *anna = extenRow(*w, QStringLiteral("202"));
        // Read before the presence changes. The state 0 sent next is the one 202 already has, so a
        // different text afterwards could come only from the presence.
        const QString lampText = w->m_extenModel->item(anna->row(), 1)->text();
        w->updateExtenStatus(buddy("202", 0, LINKORA::PRESENCE_AWAY));
        QCOMPARE(anna->text(), QStringLiteral("AWAY"));
        QCOMPARE(anna->data(PresenceRole).toInt(), int(LINKORA::PRESENCE_AWAY));
        QCOMPARE(anna->toolTip(), QStringLiteral("Fuori"));
        QCOMPARE(w->m_extenModel->item(anna->row(), 1)->text(), lampText);
        // A lamp change keeps a known presence text.
        w->updateExtenStatus(buddy("202", 2, LINKORA::PRESENCE_AWAY));
        QCOMPARE(anna->text(), QStringLiteral("AWAY"));
        // Statuses of unlisted extensions are ignored.
        w->updateExtenStatus(buddy("999", 8));
        QVERIFY(!w->extenDetailsMap.contains(QStringLiteral("999")));
        QVERIFY(w->quitApplication(false, false));
    }

    void favouriteToggle()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        QCOMPARE(w->m_favouritesProxy->rowCount(), 0);
        const int row = extenRow(*w, QStringLiteral("202"))->row();
        // The views show proxies, so the source index has to be mapped before it can be sent as a
        // click. Column 7 is the mark that toggles, and column 3 is used to show that other
        // columns do not.
        const QModelIndex star = w->m_extenProxy->mapFromSource(w->m_extenModel->index(row, 7));
        const QModelIndex name = w->m_extenProxy->mapFromSource(w->m_extenModel->index(row, 3));
        emit w->tvExtensions->clicked(name);
        QCOMPARE(w->m_favouritesProxy->rowCount(), 0);
        emit w->tvExtensions->clicked(star);
        QCOMPARE(w->m_extenModel->item(row, 7)->text(), QStringLiteral("F"));
        QCOMPARE(w->m_extenModel->item(row, 7)->toolTip(), QStringLiteral("Preferito"));
        // Settings keep the favourite under "E" followed by the extension. The removal below is
        // checked with the same key.
        QVERIFY(w->m_settingsDialog->isContactFavourite(QStringLiteral("E202")));
        QCOMPARE(w->m_favouritesProxy->rowCount(), 1);
        // The mark survives the next list: read under the key it was stored with.
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_favouritesProxy->rowCount(), 1);
        QVERIFY(w->extenDetailsMap.value(QStringLiteral("202")).favourite);
        const QModelIndex favStar = w->m_favouritesProxy->index(0, 7);
        // The click comes from the favourites view this time. It clears the mark in the shared
        // model, and the row leaves the view it was clicked in.
        emit w->tvFavourites->clicked(favStar);
        QVERIFY(!w->m_settingsDialog->isContactFavourite(QStringLiteral("E202")));
        QCOMPARE(w->m_favouritesProxy->rowCount(), 0);
        // The search applies 250 ms after the last keystroke.
        w->txtExtSearch->setText(QStringLiteral("bru"));
        // The second text follows before the timer has run out, so the search has not been applied
        // yet and both rows are still there. A single row remains once the timer fires with the
        // final text.
        w->txtExtSearch->setText(QStringLiteral("bruno"));
        QVERIFY(w->m_extSearchTimer->isActive());
        QCOMPARE(w->m_extSearchTimer->interval(), 250);
        QCOMPARE(w->m_extenProxy->rowCount(), 2);
        QTRY_COMPARE(w->m_extenProxy->rowCount(), 1);
        QVERIFY(!w->m_extSearchTimer->isActive());
        QVERIFY(w->quitApplication(false, false));
    }

    // Whichever build finishes first, the list received last is shown.
    void latestBuildWins_data()
    {
        // In the first case the 20000 entries are likely to be ready after the three that came
        // later, which is where a stale result could win. The second case has the builds end in
        // the order they were started.
        QTest::addColumn<int>("firstSize");
        QTest::addColumn<int>("secondSize");
        QTest::newRow("large then small") << 20000 << 3;
        QTest::newRow("small then large") << 3 << 4000;
    }
    void latestBuildWins()
    {
        QFETCH(int, firstSize);
        QFETCH(int, secondSize);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        auto list = [](int n, const char *first) {
            QList<PhoneBookEntry> entries;
            for (int i = 0; i < n; ++i)
                entries << person(first, "X", "u", {entry("phone", "work", "02 1234")});
            return PhoneBookList{book("zeltrona", "Public", entries)};
        };
        w->recvdPhonebook(list(firstSize, "One"), LINKORA::PB_TYPE_ZELTRONA);
        // Called before the event loop has run, so the first build cannot have been shown yet and
        // the two overlap.
        w->recvdPhonebook(list(secondSize, "Two"), LINKORA::PB_TYPE_ZELTRONA);
        waitForContacts(*w);
        QTest::qWait(200); // a stale build that ends now must not replace the model
        QCoreApplication::processEvents();
        QCOMPARE(w->m_contactsModel->rowCount(), secondSize);
        QCOMPARE(cells(w->m_contactsModel)->item(0, 1)->text(), QStringLiteral("Two"));
        // The proxy has to be moved to the new model, or the view would go on showing the old one.
        QCOMPARE(w->m_contactsProxy->sourceModel(), w->m_contactsModel);
        // Built in a worker, owned by the GUI thread, whose event loop deletes it later.
        QCOMPARE(w->m_contactsModel->thread(), w->thread());
        // Only the extension list: the contacts stay.
        w->recvdPhonebook(PhoneBookList{book("exten", "", {})}, LINKORA::PB_TYPE_EXTEN);
        // No watcher means that the extension list started no build of the contacts.
        QVERIFY(!w->m_contactsModelWatcher);
        QCOMPARE(w->m_contactsModel->rowCount(), secondSize);
        QVERIFY(w->quitApplication(false, false));
    }

    // One phonebook reply builds the contacts model once: the extension list
    // that follows re-publishes the same books and builds nothing.
    void onePhonebookReplyOneBuild()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // Counts the builds through a line in the log, which is flushed first. If the log cannot
        // be opened both counts are -1, their difference is 0, and the comparison fails.
        const auto builds = [] {
            logger->flush();
            QFile log(ZSETTINGS::getSettingsDirPath() + QStringLiteral("/zphone.log"));
            return log.open(QIODevice::ReadOnly) ? log.readAll().count("Received a new PhoneBookList w/") : -1;
        };
        const QString reply = QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder>")
            + user(QStringLiteral("<First>Carla</First><Last>Neri</Last><ContactUuid>c1</ContactUuid>")
                   + contact("phone", "02 1234"))
            + QStringLiteral("</PhoneBook></PhoneBookList>");
        // A build left over from the login would be counted with the test's own, so it has to end
        // before the starting count is taken.
        waitForContacts(*w);
        const int before = builds();
        QVERIFY(m_fx.play(*w, {reply}));
        waitForContacts(*w);
        // This list is the step under test. The count below must not rise because of it.
        QVERIFY(pushExtensions(*w));
        waitForContacts(*w);
        QCOMPARE(builds() - before, 1);
        QCOMPARE(w->m_contactsModel->rowCount(), 1);
        // A new reply, even with the same contacts, is built again.
        QVERIFY(m_fx.play(*w, {reply}));
        waitForContacts(*w);
        QCOMPARE(builds() - before, 2);
        QVERIFY(w->quitApplication(false, false));
    }

    // A phonebook past the session's bound on one message: the notice line
    // says so in the window, once a login, and the contacts shown stay.
    void phonebookTooLargeNotice()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        waitForContacts(*w);
        // The number of contacts before the large message, compared again afterwards.
        const int rows = w->m_contactsModel->rowCount();
        // Lowers the bound to 65536 bytes so that a message of moderate size goes past it.
        w->m_zctic->setServerMessageBound(64 * 1024);
        QString reply = QStringLiteral("<PhoneBookList><PhoneBook><PhoneBookFolder>Public</PhoneBookFolder>");
        // Each entry takes about 110 characters, so 2000 of them make more than 200,000, well
        // above the bound set before.
        for (int i = 0; i < 2000; ++i)
            reply +=
                user(QStringLiteral("<First>Name%1</First><Last>Rossi</Last>").arg(i) + contact("phone", "02 1234"));
        reply += QStringLiteral("</PhoneBook></PhoneBookList>");
        QVERIFY(reply.size() > 64 * 1024);
        // Asks for the phonebook first, so the oversized message arrives as the reply to a
        // request. The number of earlier requests is read before, and the wait is for one more
        // than that.
        const auto sendTooLarge = [&] {
            const int requests = m_fx.server->requestCount(QStringLiteral("GetPhonebook"));
            w->m_zctic->getContactsList(false, LINKORA::PB_TYPE_ZELTRONA);
            return m_fx.server->waitForRequest(QStringLiteral("GetPhonebook"), 5000, requests + 1)
                && m_fx.play(*w, {reply});
        };
        // The login's own notice goes first.
        if (w->m_noticeLabel)
            w->m_noticeLabel->hide();
        QVERIFY(sendTooLarge());
        // Visibility is part of the check because the label keeps its text after it is hidden.
        const auto told = [&] {
            return w->m_noticeLabel && w->m_noticeLabel->isVisible()
                && w->m_noticeLabel->text().contains(QLatin1String("Rubrica troppo grande"));
        };
        QTRY_VERIFY(told());
        // For a person to look at: the notice over the window.
        if (qEnvironmentVariableIsSet("ZCTI_BINARY_DIR")) {
            const QString dir = qEnvironmentVariable("ZCTI_BINARY_DIR") + QStringLiteral("/screens");
            QDir().mkpath(dir);
            w->resize(1000, 740);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QVERIFY(w->grab().save(dir + QStringLiteral("/phonebook-too-large.png")));
        }
        QCOMPARE(w->m_contactsModel->rowCount(), rows);
        // Once a login: the second drop says nothing.
        w->m_noticeLabel->hide();
        QVERIFY(sendTooLarge());
        QTest::qWait(200);
        QVERIFY(!told());
        QVERIFY(w->quitApplication(false, false));
    }

    // A long extension list is applied from the event loop in slices; what
    // reads the records meanwhile (statuses, call history) waits for it, and a
    // newer list replaces one still being applied.
    void longExtensionListInSlices()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // The extensions run from 3000 up, so 4000 entries end at 6999, the one the statuses and
        // the call below refer to.
        auto list = [](int n, const char *last) {
            QList<PhoneBookEntry> entries;
            for (int i = 0; i < n; ++i)
                entries << person("Op", last, "u", {entry("phone", "exten", QByteArray::number(3000 + i).constData())});
            return PhoneBookList{book("exten", "", entries)};
        };
        const int count = 4000;
        w->recvdExtenList(list(count, "Old"));
        QVERIFY(w->m_extenListBuild); // not done before the event loop runs again
        // Arrives while the first list is still being applied. Both have the same extensions, so
        // the last name "New" is what tells them apart.
        w->recvdExtenList(list(count, "New"));
        // The list status sets 2 and the single update then sets 8. Both arrive before the
        // extension has a record, so they have to be held back and applied in this order;
        // reversed, the final state would be 2.
        BuddyStatusMap statuses;
        statuses.insert(QStringLiteral("6999"), buddy("6999", 2));
        w->updateExtenListStatus(statuses);
        w->updateExtenStatus(buddy("6999", 8));
        CdrEntry call;
        // An outgoing call, so the name shown is that of the called extension. It can be found
        // only after the list has been applied.
        call.entryUid = QStringLiteral("1");
        call.inOut = QStringLiteral("out");
        call.called = QStringLiteral("6999");
        call.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        call.callType = QStringLiteral("ANSWER_LOCAL_OUT");
        Cdr cdr;
        cdr << call;
        w->recvdCdr(cdr);
        // The history is the last thing delivered and waits for the list. Its row therefore marks
        // the point from which the other results can be read without further waiting.
        QTRY_COMPARE_WITH_TIMEOUT(w->m_cdrModel->rowCount(), 1, 20000);
        QVERIFY(!w->m_extenListBuild);
        QCOMPARE(w->m_extenModel->rowCount(), count);
        QCOMPARE(w->m_extenModel->item(0, 4)->text(), QStringLiteral("New"));
        QCOMPARE(w->m_extenProxy->sourceModel(), w->m_extenModel);
        // The statuses came after the list, in their order.
        QCOMPARE(w->extenDetailsMap.value(QStringLiteral("6999")).blfStatus, 8);
        QStandardItem *last = extenRow(*w, QStringLiteral("6999"));
        QVERIFY(last);
        QCOMPARE(w->m_extenModel->item(last->row(), 1)->data(BlfStatusRole).toInt(), 8);
        QVERIFY(w->m_extenDelegate->isRinging());
        // The history named its caller from the applied list.
        QCOMPARE(cells(w->m_cdrModel)->item(0, 1)->text(), QStringLiteral("Op New"));
        QVERIFY(w->quitApplication(false, false));
    }

    void contactRowsAndLookup()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        // The separators in the numbers test the cleaning, and the extension 202 is also that of
        // Anna Bianchi in the pushed list. The last entry is neither a phone number nor an
        // address.
        const PhoneBookEntry anna = person("Anna",
                                           "Neri",
                                           "p1",
                                           {entry("phone", "work", "+39 (02) 123-45.67"),
                                            entry("phone", "fax", "02/999"),
                                            entry("phone", "exten", "202"),
                                            entry("email", "main", "Anna@Acme.it"),
                                            entry("im", "", "anna")});
        const PhoneBookEntry carlo = person("Carlo", "Blu", "", {entry("phone", "mobile", "347 000")});
        // Two rows are expected from three books. The third repeats Anna under a type that is not
        // among the flags, and it must not add a row.
        w->recvdPhonebook(
            {book("zeltrona", "Private", {anna}), book("outlook", "", {carlo}), book("zarafa", "", {anna})},
            LINKORA::PhonebookTypeFlags(LINKORA::PB_TYPE_ZELTRONA | LINKORA::PB_TYPE_OUTLOOK));
        waitForContacts(*w);
        const ModelCells m = cells(w->m_contactsModel);
        QCOMPARE(m->rowCount(), 2);
        const ModelCell first = m->item(0, 0);
        QCOMPARE(first->toolTip(), QStringLiteral("Contatto personale"));
        QCOMPARE(first->data(PersonalRole).toBool(), true);
        QCOMPARE(m->item(1, 0)->toolTip(), QStringLiteral("Contatto Outlook"));
        QCOMPARE(first->data(LabelRole).toString(), QStringLiteral("Anna Neri ACME R&D"));
        // One number row for each of Anna's entries, in their order, including the ones without a
        // kind.
        QCOMPARE(first->rowCount(), 5);
        // Spaces, brackets, hyphen and dot are dropped and the leading plus is kept: "+39 (02)
        // 123-45.67" gives "+39021234567".
        QCOMPARE(first->child(0)->text(), QStringLiteral("+39021234567"));
        QCOMPARE(first->child(0)->data(NumberRole).toString(), QStringLiteral("+39021234567"));
        QCOMPARE(first->child(0)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("numero fisso +39021234567"));
        QCOMPARE(first->child(1)->text(), QStringLiteral("02999"));
        // A fax number is shown but has no kind and no spoken text, so it is not taken for a
        // number that can be called.
        QVERIFY(!first->child(1)->data(KindRole).isValid());
        QVERIFY(!first->child(1)->data(Qt::AccessibleTextRole).isValid());
        QCOMPARE(first->child(2)->data(KindRole).toInt(), int(NumberKindExten));
        QCOMPARE(first->child(3)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("indirizzo email Anna@Acme.it"));
        // The im entry keeps its row so that the positions still match the entry, but its text is
        // empty and it is missing from the search text.
        QCOMPARE(first->child(4)->text(), QString());
        QCOMPARE(first->data(SearchTextRole).toString(),
                 QStringLiteral("Anna Neri ACME R&D +39021234567 02999 202 Anna@Acme.it"));

        w->txtContactsSearch->setText(QStringLiteral("+3902123"));
        QVERIFY(w->m_contactSearchTimer->isActive());
        QTRY_COMPARE(w->m_contactsProxy->rowCount(), 1);

        // The lookup: extensions first, then contacts by their cleaned number, any case.
        const struct {
            const char *number;
            const char *name; // null: unknown
        } cases[] = {{"202", "Anna Bianchi"},
                     {"201", "IO"},
                     {"+39021234567", "Anna Neri"},
                     {"+39 02 1234567", nullptr},
                     {"anna@acme.it", "Anna Neri"},
                     {"347000", nullptr}, // not synchronised: no contact uuid
                     {"", nullptr}};
        for (const auto &c : cases) {
            const QSharedPointer<ContactDetails> found = w->resolveContactNumber(QLatin1String(c.number));
            // Compares found with expected in both directions, so an unknown number that gets a
            // name fails as well.
            QVERIFY2(bool(found) == bool(c.name), c.number);
            if (c.name)
                QCOMPARE(found->name, QLatin1String(c.name));
        }
        QCOMPARE(w->resolveContactNumber(QStringLiteral("+39021234567"))->department, QStringLiteral("R&D"));
        QVERIFY(w->quitApplication(false, false));
    }

    // The contacts the search field leaves in the view, word by word: names,
    // company and unit in any letter case, phone numbers as cleaned, e-mail
    // addresses as received, every word somewhere in the row.
    void contactSearchResults()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        PhoneBookEntry zoe = person("Zoe", "", "p3", {entry("phone", "home", "06.55")});
        // person() reads its names as Latin-1, so the last name with a letter outside ASCII is set
        // afterwards from UTF-8.
        zoe.lastName = QString::fromUtf8("\xc3\x9cnal");
        zoe.unit = QStringLiteral("Vendite");
        w->recvdPhonebook(
            {book("zeltrona",
                  "Public",
                  {person("Anna",
                          "Neri",
                          "p1",
                          {entry("phone", "work", "+39 (02) 123-45.67"),
                           entry("email", "main", "Anna@Acme.it"),
                           entry("im", "", "zzim")}),
                   zoe}),
             book("outlook",
                  "",
                  {person("Carlo",
                          "Blu",
                          "",
                          {entry("phone", "mobile", "347 000"), entry("email", "main", "C\xc3\xa0rlo@Posta.it")})})},
            LINKORA::PhonebookTypeFlags(LINKORA::PB_TYPE_ZELTRONA | LINKORA::PB_TYPE_OUTLOOK));
        waitForContacts(*w);
        // "0655" finds the number received as "06.55", and "06.55" finds nothing, since only the
        // cleaned form is searched. "posta.it 347" needs both words in one row, in any order, and
        // "neri 347" fails because they belong to two people. "neriacme" fails because the fields
        // are separated by a space.
        const struct {
            const char *typed;
            const char *shown; // first names, in alphabetical order
        } cases[] = {
            {"", "Anna Carlo Zoe"},
            {"anna", "Anna"},
            {"NERI", "Anna"},
            {"acme", "Anna Carlo Zoe"},
            {"vendite", "Zoe"},
            {"\xc3\xbcNAL", "Zoe"},
            {"0212345", "Anna"},
            {"123-45", ""},
            {"0655", "Zoe"},
            {"06.55", ""},
            {"acme.it", "Anna"},
            {"ANNA@ACME", "Anna"},
            {"c\xc3\x80RLO@posta", "Carlo"},
            {"posta.it 347", "Carlo"},
            {"347000", "Carlo"},
            {"blu 347", "Carlo"},
            {"  347   blu ", "Carlo"},
            {"neri 347", ""},
            {"neriacme", ""},
            {"zzim", ""},
        };
        for (const auto &c : cases) {
            w->txtContactsSearch->setText(QString::fromUtf8(c.typed));
            // Applies the search directly. Waiting 250 ms for the timer in each case would add
            // seconds to the test.
            w->triggerContactSearch();
            const QAbstractItemModel *view = w->tvContacts->model();
            QStringList shown;
            for (int r = 0; r < view->rowCount(); ++r)
                shown << view->index(r, 1).data().toString();
            // Sorted so that the result does not depend on the order of the view.
            shown.sort();
            QVERIFY2(shown.join(QLatin1Char(' ')) == QLatin1String(c.shown),
                     qPrintable(QString::fromUtf8(c.typed) + QStringLiteral(": ") + shown.join(QLatin1Char(' '))));
        }
        QVERIFY(w->quitApplication(false, false));
    }

    void defaultActions()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetMailboxStatus")));
        m_fx.server->clearRequests();
        m_mail.opened.clear();
        // The first four calls must do nothing: a number that is empty once cleaned, a text that
        // is no address, an address with a query part, and one with a line break that would add a
        // header to the mail. One plain address then shows that mail works at all.
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("( )"), NumberKindFixed);
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("no address"), NumberKindEmail);
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("a@b.it?attach=/etc/passwd"), NumberKindEmail);
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("a@b.it\r\nBcc: x@y.it"), NumberKindEmail);
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("anna@acme.it"), NumberKindEmail);
        QCOMPARE(m_mail.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:anna@acme.it"))});
        // The separators are removed, giving 021234567, and the call is marked as external. No
        // prefix is added here, as none was set in the service codes by this test.
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("02-1234 567"), NumberKindFixed);
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("C2C")));
        w->performDefaultDblClickOnTableRowAction(QStringLiteral("202"), NumberKindExten);
        // Waits for the second request of this kind. The first is still counted, since nothing was
        // cleared in between.
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("C2C"), 5000, 2));
        const QList<FakeCtiServer::Request> calls = m_fx.server->requests(QStringLiteral("C2C"));
        QCOMPARE(calls.size(), 2);
        QVERIFY2(calls[0].text.contains(QStringLiteral("<C2C><ToNumber>021234567</ToNumber><FromNumber>201</FromNumber>"
                                                       "<NumberType>external</NumberType></C2C>")),
                 qPrintable(calls[0].text));
        // A call to an extension must not carry the external type.
        QVERIFY2(calls[1].text.contains(QStringLiteral("<ToNumber>202</ToNumber>"))
                     && !calls[1].text.contains(QStringLiteral("external")),
                 qPrintable(calls[1].text));
        QVERIFY(w->quitApplication(false, false));
    }

    void durations()
    {
        // The values sit on both sides of each change of format: at 60 seconds, at one hour and at
        // one day. 90061 is 86400 + 3600 + 60 + 1, so it reads "1 gg. 01:01:01".
        const struct {
            int seconds;
            const char *text;
        } cases[] = {{0, "0 sec"},
                     {59, "59 sec"},
                     {60, "1 min 0 sec"},
                     {3599, "59 min 59 sec"},
                     {3600, "01:00:00"},
                     {86399, "23:59:59"},
                     {86400, "1 gg. 00:00:00"},
                     {90061, "1 gg. 01:01:01"}};
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        Cdr cdr;
        for (const auto &c : cases) {
            CdrEntry e;
            // The durations differ, so they also serve as unique record ids.
            e.entryUid = QString::number(c.seconds);
            e.inOut = QStringLiteral("out");
            e.called = QStringLiteral("0455");
            // The current time keeps the records inside the range of days that the history shows.
            e.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            e.duration = c.seconds;
            e.callType = QStringLiteral("ANSWER_OUT");
            cdr << e;
        }
        receiveCdr(*w, cdr);
        for (int i = 0; i < int(std::size(cases)); ++i)
            QCOMPARE(cells(w->m_cdrModel)->item(i, 4)->text(), QLatin1String(cases[i].text));
        QVERIFY(w->quitApplication(false, false));
    }

    // The history is built off the GUI thread too: the delivery received last is shown.
    void cdrLatestDeliveryWins_data()
    {
        QTest::addColumn<int>("firstSize");
        QTest::addColumn<int>("secondSize");
        QTest::newRow("large then small") << 30000 << 2;
        QTest::newRow("small then large") << 2 << 5000;
    }
    void cdrLatestDeliveryWins()
    {
        QFETCH(int, firstSize);
        QFETCH(int, secondSize);
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // The records differ by id alone. The called number tells which of the two deliveries they
        // came from.
        auto records = [](int n, const char *number) {
            Cdr cdr;
            CdrEntry e;
            e.inOut = QStringLiteral("out");
            e.called = QLatin1String(number);
            e.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            e.callType = QStringLiteral("ANSWER_OUT");
            for (int i = 0; i < n; ++i) {
                e.entryUid = QString::number(i);
                cdr << e;
            }
            return cdr;
        };
        // A QPointer becomes null when its object is destroyed, so it can tell later whether the
        // model was freed.
        const QPointer<CdrModel> replaced = w->m_cdrModel;
        // The first delivery is not waited for, so that the second one arrives while it is being
        // built.
        w->recvdCdr(records(firstSize, "0111"));
        receiveCdr(*w, records(secondSize, "0222"));
        QTest::qWait(200); // a stale build that ends now must not replace the model
        QCoreApplication::processEvents();
        QCOMPARE(w->m_cdrModel->rowCount(), secondSize);
        QCOMPARE(cells(w->m_cdrModel)->item(0, 2)->text(), QStringLiteral("0222"));
        QCOMPARE(w->m_cdrProxy->sourceModel(), w->m_cdrModel);
        QCOMPARE(w->m_cdrModel->thread(), w->thread());
        QCOMPARE(w->tvCdr->model()->rowCount(), secondSize);
        // The old model is deleted from the event loop, so the test waits for it and does not
        // expect it gone at once.
        QTRY_VERIFY(replaced.isNull()); // the model it replaced is freed
        QVERIFY(w->quitApplication(false, false));
    }

    // What the contacts and history views show, cell by cell and role by role,
    // including the roles a cell does not carry.
    void viewRolesByColumn()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        // The last name has a space on each side. The display text is trimmed to "Neri", while the
        // label keeps one space too many and the search text keeps both, as the table below
        // expects. Ada has no numbers and no uuid.
        w->recvdPhonebook({book("zeltrona",
                                "Public",
                                {person("Zoe",
                                        " Neri ",
                                        "p1",
                                        {entry("phone", "mobile", "333 12-34"),
                                         entry("phone", "fax", "02/9"),
                                         entry("email", "main", "zoe@acme.it")})}),
                           book("outlook", "", {person("Ada", "Blu", "", {})})},
                          LINKORA::PhonebookTypeFlags(LINKORA::PB_TYPE_ZELTRONA | LINKORA::PB_TYPE_OUTLOOK));
        waitForContacts(*w);
        CdrEntry call;
        call.entryUid = QStringLiteral("1");
        call.inOut = QStringLiteral("in");
        call.caller = QStringLiteral("202");
        call.called = QStringLiteral("201");
        call.date = QDateTime::currentDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzZ"));
        // 3700 is one hour and 100 seconds, shown as 01:01:40.
        call.duration = 3700;
        call.callType = QStringLiteral("ANSWER_LOCAL_IN");
        Cdr one;
        one << call;
        receiveCdr(*w, one);
        // The date is shown in local time, so the expected text is taken from the model. The test
        // for an empty text keeps the later comparisons from passing by accident.
        const QString date = cells(w->m_cdrModel)->item(0, 3)->text();
        QVERIFY(!date.isEmpty());

        // Recognised by its address and not by its text, so the table has to use this same
        // pointer. An empty text in the view counts as not set. A null value in the table marks
        // the row that needs the date in its expected text.
        const char *none = "<none>";
        // Keeps the bytes alive, since the table stores a bare pointer to them.
        const QByteArray day = date.toUtf8();
        // Covers cells with and without each role. A cell that starts to return a role it did not
        // have is noticed as well as one that loses it.
        const struct {
            const char *view;
            int row; // in the view's order
            int child; // number row, or -1
            int column;
            int role;
            const char *value; // `none`: the role is not set
        } cases[] = {
            // Sorted by last name: Blu, then Neri.
            {"tvContacts", 0, -1, 0, Qt::DisplayRole, none},
            {"tvContacts", 0, -1, 0, Qt::ToolTipRole, "Contatto Outlook"},
            {"tvContacts", 0, -1, 0, SyncedRole, "true"},
            {"tvContacts", 0, -1, 1, Qt::DisplayRole, "Ada"},
            {"tvContacts", 1, -1, 0, SourceRole, "zeltrona"},
            {"tvContacts", 1, -1, 0, KindRole, "Public"},
            {"tvContacts", 1, -1, 0, PersonalRole, "false"},
            {"tvContacts", 1, -1, 0, ContactUuidRole, "p1"},
            {"tvContacts", 1, -1, 0, Qt::ToolTipRole, "Contatto aziendale"},
            {"tvContacts", 1, -1, 0, LabelRole, "Zoe  Neri ACME R&D"},
            {"tvContacts", 1, -1, 0, Qt::AccessibleTextRole, "Zoe  Neri ACME R&D"},
            {"tvContacts", 1, -1, 0, SearchTextRole, "Zoe  Neri  ACME R&D 3331234 029 zoe@acme.it"},
            {"tvContacts", 1, -1, 1, Qt::DisplayRole, "Zoe"},
            {"tvContacts", 1, -1, 2, Qt::DisplayRole, "Neri"},
            {"tvContacts", 1, -1, 3, Qt::DisplayRole, "ACME"},
            {"tvContacts", 1, -1, 4, Qt::DisplayRole, "R&D"},
            {"tvContacts", 1, -1, 2, Qt::ToolTipRole, none},
            {"tvContacts", 1, -1, 2, SearchTextRole, none},
            {"tvContacts", 1, 0, 0, Qt::DisplayRole, "3331234"},
            {"tvContacts", 1, 0, 0, NumberRole, "3331234"},
            {"tvContacts", 1, 0, 0, KindRole, "2"},
            {"tvContacts", 1, 0, 0, Qt::AccessibleTextRole, "cellulare 3331234"},
            {"tvContacts", 1, 0, 0, EntryRole, none},
            {"tvContacts", 1, 1, 0, Qt::DisplayRole, "029"},
            {"tvContacts", 1, 1, 0, KindRole, none},
            {"tvContacts", 1, 1, 0, Qt::AccessibleTextRole, none},
            {"tvContacts", 1, 2, 0, KindRole, "3"},
            {"tvContacts", 1, 2, 0, Qt::AccessibleTextRole, "indirizzo email zoe@acme.it"},
            {"tvCdr", 0, -1, 0, Qt::DisplayRole, none},
            {"tvCdr", 0, -1, 0, EntryRole, "ANSWER_LOCAL_IN"},
            {"tvCdr", 0, -1, 0, Qt::ToolTipRole, "Chiamata locale in ingresso risposta"},
            {"tvCdr", 0, -1, 0, SearchTextRole, "Anna Bianchi 202"},
            {"tvCdr", 0, -1, 0, Qt::AccessibleTextRole, nullptr}, // checked below, with the date
            {"tvCdr", 0, -1, 1, Qt::DisplayRole, "Anna Bianchi"},
            {"tvCdr", 0, -1, 1, Qt::ToolTipRole, none},
            {"tvCdr", 0, -1, 2, Qt::DisplayRole, "202"},
            {"tvCdr", 0, -1, 2, KindRole, "1"},
            {"tvCdr", 0, -1, 3, Qt::DisplayRole, day.constData()},
            {"tvCdr", 0, -1, 4, Qt::DisplayRole, "01:01:40"},
            {"tvCdr", 0, -1, 4, KindRole, none},
        };
        for (const auto &c : cases) {
            auto *view = w->findChild<QTreeView *>(QLatin1String(c.view));
            QVERIFY(view && view->model());
            const QAbstractItemModel *m = view->model();
            // For a number row the parent is the contact's cell in column 0, because children hang
            // from the first column. The second step then goes to the child with the column of the
            // case.
            QModelIndex index = m->index(c.row, c.child < 0 ? c.column : 0);
            if (c.child >= 0)
                index = m->index(c.child, c.column, index);
            QVERIFY(index.isValid());
            // Rows can be dragged out of the views, as items could.
            QVERIFY(m->flags(index).testFlag(Qt::ItemIsDragEnabled));
            const QVariant v = index.data(c.role);
            const QByteArray where = QByteArray(c.view) + ' ' + QByteArray::number(c.row) + '/'
                + QByteArray::number(c.child) + '/' + QByteArray::number(c.column) + " role "
                + QByteArray::number(c.role);
            // Null is tested before the other two, as it stands for no expected text that could be
            // compared.
            if (!c.value)
                QCOMPARE(v.toString(),
                         QStringLiteral("Chiamata locale in ingresso risposta con Anna Bianchi (202) in data %1 durata "
                                        "01:01:40")
                             .arg(date));
            else if (c.value == none)
                QVERIFY2(!v.isValid() || v.toString().isEmpty(), where.constData());
            else
                QVERIFY2(v.toString() == QString::fromUtf8(c.value),
                         (where + ": " + v.toString().toUtf8()).constData());
        }
        auto *contacts = w->findChild<QTreeView *>(QStringLiteral("tvContacts"));
        // The numbers can be counted through the view's own model: three for the second contact
        // and none for the first, which has an empty list.
        QCOMPARE(contacts->model()->rowCount(contacts->model()->index(1, 0)), 3);
        QCOMPARE(contacts->model()->rowCount(contacts->model()->index(0, 0)), 0);
        QVERIFY(!contacts->model()->index(1, 0).data(EntryRole).value<PhoneBookEntry>().contactUuid.isEmpty());
        QVERIFY(w->quitApplication(false, false));
    }

    // The heap a built model adds to the data it is built from, a record:
    // 20,000 contacts with three numbers each, 50,000 call records.
    void modelHeapPerRecord()
    {
        // Adds up the blocks in use on the heap and those that malloc mapped separately. Large
        // arrays are usually among the latter and would be missed with the first figure alone.
        const auto heap = [] {
            const struct mallinfo2 info = mallinfo2();
            return double(info.uordblks) + double(info.hblkhd);
        };
        const auto text = [](const char *prefix, int i) {
            return QString::fromLatin1(prefix) + QString::number(i);
        };
        constexpr int contacts = 20000;
        QList<PhoneBookEntry> entries;
        for (int i = 0; i < contacts; ++i) {
            PhoneBookEntry p;
            p.firstName = text("Name", i);
            // The last names repeat after 997 contacts and the companies after 101, as they would
            // in a real directory, while first names and numbers are unique.
            p.lastName = text("Surname", i % 997);
            p.company = text("Company ", i % 101);
            p.contactUuid = text("c", i);
            for (const ContactEntry &c :
                 {entry("phone", "work", ""), entry("phone", "mobile", ""), entry("email", "", "")})
                p.contacts << c;
            p.contacts[0].value = text("02 ", 1000000 + i);
            p.contacts[1].value = text("+39 333 ", 2000000 + i);
            p.contacts[2].value = text("name", i) + QStringLiteral("@example.com");
            entries << p;
        }
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // The entries exist already at this point and stay alive until the end. What the model
        // shares with them is therefore not counted, and what it adds is.
        double before = heap();
        w->recvdPhonebook({book("zeltrona", "Public", entries)}, LINKORA::PB_TYPE_ZELTRONA);
        waitForContacts(*w);
        // The figure means something only if the view is filled, so the row count is checked
        // before the heap is read.
        QCOMPARE(w->tvContacts->model()->rowCount(), contacts);
        const double perContact = (heap() - before) / contacts;

        constexpr int records = 50000;
        Cdr cdr;
        // Odd records are incoming and even ones outgoing, with 5000 different numbers each
        // repeated through the list. The dates go back one second a record, about 14 hours in all,
        // so that they stay within the days shown.
        for (int i = 0; i < records; ++i) {
            CdrEntry e;
            e.entryUid = QString::number(i);
            e.inOut = QLatin1String(i % 2 ? "in" : "out");
            e.caller = i % 2 ? text("02", 1000000 + i % 5000) : QStringLiteral("201");
            e.called = i % 2 ? QStringLiteral("201") : text("", 1000 + i % 5000);
            e.date = QDateTime::currentDateTimeUtc().addSecs(-i).toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzZ"));
            e.duration = i % 4000;
            e.callType = QLatin1String(i % 2 ? "ANSWER_IN" : "NOANSWER_OUT");
            cdr << e;
        }
        // Measured again after the records were made, so that neither they nor the contacts model
        // are counted as part of the history.
        before = heap();
        receiveCdr(*w, cdr);
        QCOMPARE(w->tvCdr->model()->rowCount(), records);
        const double perRecord = (heap() - before) / records;
        qInfo("heap a contact %.0f B, a call record %.0f B", perContact, perRecord);
        // The limits amount to 3.2 MB for the 20000 contacts and 30 MB for the 50000 records. The
        // figures are printed before the checks, so they can be seen even when these pass.
        QVERIFY2(perContact < 160, qPrintable(QString::number(perContact)));
        QVERIFY2(perRecord < 600, qPrintable(QString::number(perRecord)));
        QVERIFY(w->quitApplication(false, false));
    }

    // The heap a phonebook of 20,000 contacts adds from the wire to the
    // filled view, a contact: the library's parsed book and the window's
    // rows together.
    void loginHeapPerContact()
    {
        const auto heap = [] {
            const struct mallinfo2 info = mallinfo2();
            return double(info.uordblks) + double(info.hblkhd);
        };
        constexpr int contacts = 20000;
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        // Unlike in the previous test nothing has been built yet, so the library's own copy of the
        // book is counted too.
        const double before = heap();
        {
            // In pieces, as the network hands it over.
            const QByteArray book = DirectoryXml::phonebook(contacts);
            constexpr int piece = 256 * 1024;
            // The last piece may be shorter, as mid() stops at the end of the data. The short wait
            // after each piece lets the event loop send it. The bytes are released with the
            // enclosing block, before the heap is measured again.
            for (int at = 0; at < book.size(); at += piece) {
                m_fx.server->sendBytes(book.mid(at, piece));
                QTest::qWait(1);
            }
        }
        // The rows come first here. The build starts only after the whole message has been parsed,
        // and until then waitForContacts() would find no watcher and return at once.
        QTRY_COMPARE_WITH_TIMEOUT(w->tvContacts->model()->rowCount(), contacts, 60000);
        waitForContacts(*w);
        const double perContact = (heap() - before) / contacts;
        qInfo("heap a contact from the wire %.0f B", perContact);
        QVERIFY2(perContact < 1100, qPrintable(QString::number(perContact)));
        QVERIFY(w->quitApplication(false, false));
    }

    void history()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        // The limit comes from the settings, so the two records at the edge of the range follow it
        // if the default changes.
        const int days = w->m_settingsDialog->getMaxCdrViewDays();
        const QDate first = QDate::currentDate().addDays(-days);
        // The caller's name sent with each record is expected to lose against the name in the
        // directory, as seen in the row for 202.
        auto record = [](const char *uid, const char *mark, const char *type, const QString &date) {
            CdrEntry e;
            e.entryUid = QLatin1String(uid);
            e.inOut = QLatin1String(mark);
            e.caller = QStringLiteral("202");
            e.callerName = QStringLiteral("Server Name");
            e.called = QStringLiteral("0455");
            e.date = date;
            e.duration = 61;
            e.callType = QLatin1String(type);
            return e;
        };
        const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        Cdr cdr;
        // Five records of which three remain. "old" is one second before the first day shown, and
        // "invalid" has no direction. "kept" lies exactly on the first midnight and has to stay.
        cdr << record("kept",
                      "out",
                      "ANSWER_OUT",
                      QDateTime(first, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
            << record("old",
                      "out",
                      "ANSWER_OUT",
                      QDateTime(first.addDays(-1), QTime(23, 59, 59)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
            << record("invalid", "", "ANSWER_OUT", today) << record("local", "in", "NOANSWER_LOCAL_IN", today)
            << record("odd", "in", "VOICEMAIL_LOCAL_OUT", today);
        // Leaves the first record without a number or a name for the called side.
        cdr[0].called.clear();
        receiveCdr(*w, cdr);
        const ModelCells m = cells(w->m_cdrModel);
        QCOMPARE(m->rowCount(), 3);
        // Outgoing without a called number or name: "num. non valido" for both columns' lookup.
        QCOMPARE(m->item(0, 2)->text(), QStringLiteral("num. non valido"));
        QCOMPARE(m->item(0, 0)->toolTip(), QStringLiteral("Chiamata in uscita risposta"));
        QCOMPARE(m->item(0, 4)->text(), QStringLiteral("1 min 1 sec"));
        // Incoming local call from an extension: named from the directory, kind 1.
        QCOMPARE(m->item(1, 1)->text(), QStringLiteral("Anna Bianchi"));
        QCOMPARE(m->item(1, 2)->text(), QStringLiteral("202"));
        QCOMPARE(m->item(1, 2)->data(KindRole).toInt(), 1);
        QCOMPARE(m->item(1, 0)->toolTip(), QStringLiteral("Chiamata locale in ingresso non risposta"));
        QVERIFY(!m->item(1, 0)->data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(m->item(1, 0)->data(SearchTextRole).toString(), QStringLiteral("Anna Bianchi 202"));
        QCOMPARE(m->item(1, 0)->data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Chiamata locale in ingresso non risposta con Anna Bianchi (202) in data %1 durata "
                                "1 min 1 sec")
                     .arg(today));
        QCOMPARE(m->item(1, 0)->data(EntryRole).toString(), QStringLiteral("NOANSWER_LOCAL_IN"));
        // An incoming record with an outgoing type is still listed, but has neither a description
        // nor an icon.
        QCOMPARE(m->item(2, 0)->toolTip(), QString());
        QVERIFY(m->item(2, 0)->data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(w->cdrStckWidget->currentWidget(), w->pageCdr);
        // Without widths of the user's the date and time show whole, with
        // the margins the style draws an item's text within.
        const QFontMetrics metrics(w->tvCdr->font());
        const int margins = 2 * (w->tvCdr->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w->tvCdr) + 1);
        QVERIFY(w->tvCdr->header()->sectionSize(3) >= metrics.horizontalAdvance(today) + margins);
        QVERIFY(w->tvCdr->header()->sectionSize(2)
                >= metrics.horizontalAdvance(QStringLiteral("+39 0612345678")) + margins);

        // Search and the empty page.
        w->txtCdrSearch->setText(QStringLiteral("nobody"));
        QVERIFY(w->m_cdrSearchTimer->isActive());
        QCOMPARE(w->m_cdrSearchTimer->interval(), 250);
        // The page changes when the delayed search is applied, so it is awaited. The empty page
        // has to give way again as soon as a row matches.
        QTRY_COMPARE(w->cdrStckWidget->currentWidget(), w->pageCdrNoResults);
        w->txtCdrSearch->setText(QStringLiteral("anna"));
        QTRY_COMPARE(w->cdrStckWidget->currentWidget(), w->pageCdr);
        // Both incoming records come from 202 and match "anna". The outgoing one has no name and
        // is filtered out.
        QCOMPARE(w->tvCdr->model()->rowCount(), 2);

        // The day roll-over timer: next midnight plus up to five minutes.
        const qint64 toMidnight =
            QDateTime::currentDateTime().msecsTo(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
        w->onUpdateCdrCurrentDate();
        QVERIFY(w->m_cdrDateTimer->isSingleShot());
        QVERIFY(w->m_cdrDateTimer->interval() >= toMidnight - 1000);
        QVERIFY(w->m_cdrDateTimer->interval() < toMidnight + 300000);
        QCOMPARE(w->cdrDateFrom->date(), first);
        QCOMPARE(w->cdrDateTo->date(), QDate::currentDate());

        // The filter button's icon follows "everything shown".
        w->onCdrFilterChanged(ZctiConfig::ZCdrFilterFlags(1023 & ~2));
        QCOMPARE(w->cdrFilterButton->icon().cacheKey(), w->icon(":/images/cdr_filter_on.png").cacheKey());
        w->onCdrFilterChanged(ZctiConfig::ZCdrFilterFlags(1023));
        QCOMPARE(w->cdrFilterButton->icon().cacheKey(), w->icon(":/images/cdr_filter_off.png").cacheKey());
        QVERIFY(w->quitApplication(false, false));
    }

    // The PBX writes call times in UTC: the history shows them in local time
    // (the test runs in Europe/Rome), whole, and keeps the days' cut-off in local time.
    void historyInLocalTime()
    {
        // The expected results need a zone that differs from UTC. In a wrong environment the test
        // stops here.
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Rome"));
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        const QString iso = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzZ");
        const QString shown = QStringLiteral("yyyy-MM-dd hh:mm:ss");
        const QDateTime recent = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // Local midnight of the oldest day shown. In UTC this falls on the evening before, so a
        // cut-off by the date in the record's text would drop it.
        const QDateTime first(QDate::currentDate().addDays(-w->m_settingsDialog->getMaxCdrViewDays()), QTime(0, 0));
        auto record = [](const char *uid, const QString &date) {
            CdrEntry e;
            e.entryUid = QLatin1String(uid);
            e.inOut = QStringLiteral("in");
            e.caller = QStringLiteral("0612345678");
            e.called = QStringLiteral("201");
            e.date = date;
            e.callType = QStringLiteral("ANSWER_IN");
            return e;
        };
        Cdr cdr;
        // The first local second of the oldest day shown, and the last one before it, written in UTC.
        cdr << record("recent", recent.toString(iso)) << record("first", first.toUTC().toString(iso))
            << record("older", first.addSecs(-1).toUTC().toString(iso));
        receiveCdr(*w, cdr);
        const ModelCells m = cells(w->m_cdrModel);
        // "older" is one second before the local midnight and is dropped, while the record at
        // midnight itself stays.
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->item(0, 3)->text(), recent.toLocalTime().toString(shown));
        QCOMPARE(m->item(1, 3)->text(), first.toString(shown));
        // Makes sure that the conversion is visible: the text must not be the UTC time that was
        // sent.
        QVERIFY(m->item(0, 3)->text() != recent.toString(shown));
        QTRY_COMPARE(w->cdrStckWidget->currentWidget(), w->pageCdr);
        const QFontMetrics metrics(w->tvCdr->font());
        const int margins = 2 * (w->tvCdr->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w->tvCdr) + 1);
        QVERIFY(w->tvCdr->header()->sectionSize(3) >= metrics.horizontalAdvance(m->item(0, 3)->text()) + margins);
        QVERIFY(w->quitApplication(false, false));
    }

    void menus()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        // Set directly, as the service code would be after a login. It goes in front of external
        // numbers when they are dialled from the menu.
        w->m_servicesCodes[LINKORA::SDC_OUTBOUND_PREFIX] = QStringLiteral("0");
        w->m_serverFeatures = LINKORA::FEATURE_SMS | LINKORA::FEATURE_EDIT_PRIVATE_CONTACTS;
        w->recvdPhonebook(
            {book("zeltrona",
                  "Private",
                  {person("Anna",
                          "Neri",
                          "p1",
                          {entry("phone", "work", "02-1234 567"),
                           entry("phone", "work", "331 234 567"),
                           entry("phone", "home", "0331 234567"),
                           entry("phone", "exten", "201"),
                           entry("email", "main", "anna@acme.it"),
                           entry("im", "", "anna")})}),
             book("zeltrona", "Public", {person("Ugo", "Blu", "p9", {entry("email", "main", "u@b.it")})})},
            LINKORA::PB_TYPE_ZELTRONA);
        waitForContacts(*w);
        const QModelIndex anna = w->m_contactsProxy->mapFromSource(w->m_contactsModel->index(0, 0));
        // The label shows the cleaned number and the data what is dialled, with the prefix "0" in
        // front of external ones. 331234567 is offered an SMS and 0331234567, with its leading
        // zero, is not. The SMS and the extension 201 go without the prefix, and the im entry
        // gives no line.
        QCOMPARE(menuOf(*w, w->tvContacts, anna),
                 (QStringList{QStringLiteral("&Chiama: 021234567|0021234567|on"),
                              QStringLiteral("&Chiama: 331234567|0331234567|on"),
                              QStringLiteral("Invia &SMS: 331234567|331234567|on"),
                              QStringLiteral("&Chiama: 0331234567|00331234567|on"),
                              QStringLiteral("&Chiama: 201|201|on"),
                              QStringLiteral("Invia &email: anna@acme.it|anna@acme.it|on"),
                              QStringLiteral("&Modifica il contatto: Anna Neri||on"),
                              QStringLiteral("&Elimina il contatto: Anna Neri||on")}));
        // A public contact offers no edit; its e-mail row alone offers mail.
        const QModelIndex ugo = w->m_contactsProxy->mapFromSource(w->m_contactsModel->index(1, 0));
        QCOMPARE(menuOf(*w, w->tvContacts, ugo), QStringList{QStringLiteral("Invia &email: u@b.it|u@b.it|on")});
        // The number row of an im entry offers nothing; no feature bits: no SMS, no edit.
        w->m_serverFeatures = 0;
        // Row 5 of Anna's numbers is the im entry, the last of the six.
        QCOMPARE(menuOf(*w, w->tvContacts, w->m_contactsProxy->index(5, 0, anna)), QStringList());
        // On a number row the menu is limited to that number. With the features gone the SMS line
        // is missing too, although the number is the same as before.
        QCOMPARE(menuOf(*w, w->tvContacts, w->m_contactsProxy->index(1, 0, anna)),
                 QStringList{QStringLiteral("&Chiama: 331234567|0331234567|on")});

        // Extensions in mode 0: chat only with a presence, no booking or pick-up.
        const int row = extenRow(*w, QStringLiteral("203"))->row();
        const QModelIndex bruno = w->m_extenProxy->mapFromSource(w->m_extenModel->index(row, 0));
        w->updateExtenStatus(buddy("203", 2));
        QCOMPARE(menuOf(*w, w->tvExtensions, bruno), QStringList{QStringLiteral("&Chiama: 203|203|on")});
        // An offline presence is enough for the chat entry. What counts is that the presence is
        // known.
        w->updateExtenStatus(buddy("203", 2, LINKORA::PRESENCE_OFFLINE));
        QCOMPARE(menuOf(*w, w->tvExtensions, bruno),
                 (QStringList{QStringLiteral("&Chiama: 203|203|on"), QStringLiteral("C&hat: 203|203|on")}));
        // Mode 2 without a registered softphone: the call is disabled; booking shown disabled.
        w->m_appMode = 2;
        QCOMPARE(menuOf(*w, w->tvExtensions, bruno),
                 (QStringList{QStringLiteral("&Chiama: 203|203|off"),
                              QStringLiteral("C&hat: 203|203|on"),
                              QStringLiteral("&Prenota chiamata|203|off")}));
        // State 8 replaces the booking entry by the pick-up one. State 9 has neither, which leaves
        // the call and the chat.
        w->updateExtenStatus(buddy("203", 8, LINKORA::PRESENCE_OFFLINE));
        QCOMPARE(menuOf(*w, w->tvExtensions, bruno).last(), QStringLiteral("&Preleva: 203|203|off"));
        w->updateExtenStatus(buddy("203", 9, LINKORA::PRESENCE_OFFLINE));
        QCOMPARE(menuOf(*w, w->tvExtensions, bruno).size(), 2);
        // Back to the mode of the login, so the call entries of the history below are enabled
        // again.
        w->m_appMode = 0;

        // Call history: an internal call builds an extension entry with copy and add.
        CdrEntry e;
        // The record has no called number, as an incoming call is listed by its caller.
        e.entryUid = QStringLiteral("1");
        e.inOut = QStringLiteral("in");
        e.caller = QStringLiteral("203");
        e.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        e.callType = QStringLiteral("ANSWER_LOCAL_IN");
        Cdr one;
        one << e;
        receiveCdr(*w, one);
        QCOMPARE(menuOf(*w, w->tvCdr, w->tvCdr->model()->index(0, 1)),
                 (QStringList{QStringLiteral("&Chiama: 203|203|on"),
                              QStringLiteral("Copia &numero: 203|203|on"),
                              QStringLiteral("&Aggiungi alla rubrica: 203|203|on")}));
        QVERIFY(w->quitApplication(false, false));
    }

    // Each menu entry reaches its command.
    void menuActions()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("GetMailboxStatus")));
        m_fx.server->clearRequests();
        m_mail.opened.clear();
        // The slots have no argument and take the number or address from the action that sent the
        // signal. Calling them directly would leave them without it. The connection ends when the
        // action goes out of scope.
        auto trigger = [&w](const char *slot, const QVariant &data) {
            QAction action(nullptr);
            action.setData(data);
            QObject::connect(&action, SIGNAL(triggered()), w.get(), slot);
            action.trigger();
        };
        trigger(SLOT(callFromCtxMenu()), QStringLiteral("0021234567"));
        QVERIFY(m_fx.server->waitForRequest(QStringLiteral("C2C")));
        const QString call = m_fx.server->requests(QStringLiteral("C2C")).first().text;
        // The number from the menu already has its prefix, so it is dialled as it is and not
        // marked as external.
        QVERIFY2(call.contains(QStringLiteral("<ToNumber>0021234567</ToNumber>"))
                     && !call.contains(QStringLiteral("external")),
                 qPrintable(call));
        trigger(SLOT(copyNumberFromCtxMenu()), QStringLiteral("021234567"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("021234567"));
        trigger(SLOT(emailFromCtxMenu()), QStringLiteral("anna@acme.it"));
        // An address with an ampersand is dropped, so the list still holds just the one before it.
        trigger(SLOT(emailFromCtxMenu()), QStringLiteral("anna@acme.it&attach=x"));
        QCOMPARE(m_mail.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:anna@acme.it"))});
        // An empty number must not call. This shows in the count of requests at the end of the
        // test.
        trigger(SLOT(callFromCtxMenu()), QString());
        trigger(SLOT(onSmsSendRequest()), QStringLiteral("3331234"));
        QWidget *composer = nullptr;
        // The composer is a window of its own and is found by its class name among the top-level
        // widgets.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("wdgSms") && top->isVisible())
                composer = top;
        }
        QVERIFY(composer);
        QCOMPARE(composer->windowTitle(), QStringLiteral("Zeltrona CTI 4 - Invio SMS"));
        // Deleted here, so that the window does not stay open after the test.
        delete composer;
        // Pick-up dials the service code in front of the extension; without a code nothing.
        trigger(SLOT(pickupFromCtxMenu()), QStringLiteral("203"));
        // Gives a call sent by mistake the time to arrive. The one request counted is the call
        // made at the start.
        QTest::qWait(200);
        QCOMPARE(m_fx.server->requestCount(QStringLiteral("C2C")), 1);
        QVERIFY(w->quitApplication(false, false));
    }

    // The contacts, the call history with every call type, the filter window
    // and a context menu, for a person to look at. Under Xvfb (ZCTI_LIVE_SCREENS
    // names a folder) the window stays up, its menus run for real, until the
    // script that drives it with xdotool leaves a file "done" there.
    void screens()
    {
        auto w = m_fx.loggedIn(0);
        QVERIFY(w);
        QVERIFY(pushExtensions(*w));
        QTRY_COMPARE(w->m_extenModel->rowCount(), 2);
        w->m_serverFeatures = LINKORA::FEATURE_SMS | LINKORA::FEATURE_EDIT_PRIVATE_CONTACTS;
        // One last name contains markup, so that the picture shows whether it appears as plain
        // text.
        w->recvdPhonebook({book("zeltrona",
                                "Private",
                                {person("Anna",
                                        "Neri",
                                        "p1",
                                        {entry("phone", "work", "02 1234567"),
                                         entry("phone", "mobile", "333 7654321"),
                                         entry("email", "main", "anna@acme.it")})}),
                           book("zeltrona",
                                "Public",
                                {person("Ugo", "Blu", "p2", {entry("phone", "exten", "240")}),
                                 person("Carla", "<b>Rossi</b>", "p3", {entry("phone", "home", "0451 99")})})},
                          LINKORA::PB_TYPE_ZELTRONA);
        waitForContacts(*w);
        Cdr cdr;
        // The last type ends in "_OUT" although it is a voicemail. history() sends the same type
        // with the opposite direction, where it gets no icon.
        const char *types[] = {"NOANSWER_IN",
                               "ANSWER_IN",
                               "NOANSWER_OUT",
                               "ANSWER_OUT",
                               "NOANSWER_LOCAL_IN",
                               "ANSWER_LOCAL_IN",
                               "NOANSWER_LOCAL_OUT",
                               "ANSWER_LOCAL_OUT",
                               "VOICEMAIL_LOCAL_IN",
                               "VOICEMAIL_IN",
                               "VOICEMAIL_LOCAL_OUT"};
        int n = 0;
        for (const char *type : types) {
            CdrEntry e;
            e.entryUid = QString::number(++n);
            // Direction and numbers are read from the type's name. "NOANSWER_LOCAL_IN" is incoming
            // and local, so 202 calls 201; "ANSWER_OUT" is neither, so 201 calls the outside
            // number 0451 99.
            const bool in = QByteArray(type).endsWith("_IN");
            const bool local = QByteArray(type).contains("_LOCAL_");
            e.inOut = in ? QStringLiteral("in") : QStringLiteral("out");
            e.caller = in ? (local ? QStringLiteral("202") : QStringLiteral("021234567")) : QStringLiteral("201");
            e.called = in ? QStringLiteral("201") : (local ? QStringLiteral("203") : QStringLiteral("0451 99"));
            // The calls are ten minutes apart, with the newest first, and the last of the eleven
            // is 110 minutes old.
            e.date = QDateTime::currentDateTime().addSecs(-600 * n).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            e.duration = n * 37;
            e.callType = QLatin1String(type);
            cdr << e;
        }
        receiveCdr(*w, cdr);
        w->resize(1000, 740);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The live folder is preferred, and otherwise the build folder's "screens" is used. The
        // suffix chosen below keeps the pictures of both kinds of run apart.
        const QString dir = qEnvironmentVariable("ZCTI_LIVE_SCREENS",
                                                 qEnvironmentVariable("ZCTI_BINARY_DIR") + QStringLiteral("/screens"));
        QDir().mkpath(dir);
        const bool live = qEnvironmentVariableIsSet("ZCTI_LIVE_SCREENS");
        const QString suffix = live ? QStringLiteral("-xvfb") : QStringLiteral("-offscreen");
        auto save = [&](QWidget *widget, const char *name) {
            // Lets pending layout and paint events run before the widget is captured.
            QTest::qWait(100);
            const QString path = dir + QStringLiteral("/33-window-%1%2.png").arg(QLatin1String(name), suffix);
            QVERIFY(widget->grab().save(path));
            qInfo("screenshot %s", qPrintable(path));
        };
        w->tabContactsWidget->setCurrentWidget(w->contactsTabWidget);
        w->tvContacts->expandAll();
        save(w.get(), "contacts");
        w->tabContactsWidget->setCurrentWidget(w->cdrTabWidget);
        save(w.get(), "history");
        w->on_cdrFilterButton_clicked();
        QVERIFY(QTest::qWaitForWindowExposed(w->m_cdrFilterWidget));
        save(w->m_cdrFilterWidget, "cdr-filter");
        w->m_cdrFilterWidget->close();

        const QModelIndex anna = w->m_contactsProxy->mapFromSource(w->m_contactsModel->index(0, 0));
        if (!live) {
            w->tabContactsWidget->setCurrentWidget(w->contactsTabWidget);
            QMenu *shown = nullptr;
            // popup() returns at once, where running the menu would block the test until somebody
            // closed it. The pointer is kept so that the open menu can be captured and closed.
            w->m_execMenu = [&shown](QMenu *menu, const QPoint &at) {
                menu->popup(at);
                shown = menu;
            };
            w->tvContacts->setCurrentIndex(anna);
            emit w->tvContacts->customContextMenuRequested(w->tvContacts->visualRect(anna).center());
            QVERIFY(shown);
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            save(shown, "contact-menu");
            shown->close();
            QVERIFY(w->quitApplication(false, false));
            // An offscreen run ends here, as there is nobody to drive the window.
            return;
        }
        // Live: the script right-clicks the first call-history row and shoots the screen.
        w->setWindowTitle(QStringLiteral("zcti-directory-live"));
        const QRect row = w->tvCdr->visualRect(w->tvCdr->model()->index(0, 1));
        // The rectangle is relative to the view's viewport, and the script is given a point
        // relative to the window.
        const QPoint at = w->tvCdr->viewport()->mapTo(w.get(), row.center());
        QFile ready(dir + QStringLiteral("/ready"));
        QVERIFY(ready.open(QIODevice::WriteOnly));
        // The file holds "x y" and a line end. It is closed before the wait begins, so its content
        // is complete by the time the test depends on the script.
        ready.write(QByteArray::number(at.x()) + ' ' + QByteArray::number(at.y()) + '\n');
        ready.close();
        // Keeps the event loop running for up to 90 seconds, so the window can answer the clicks
        // and show its menu.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return QFile::exists(dir + QStringLiteral("/done"));
            },
            90000));
        // Not null once the script's click has opened the menu of the history.
        QVERIFY(w->m_cdrContextMenu);
        QVERIFY(w->quitApplication(false, false));
    }
};

// Creates the QApplication and runs the private slots in the order of their declaration, which
// addEditDelete() depends on. The moc file is included below because the classes with Q_OBJECT are
// defined in this source file.
QTEST_MAIN(TestZPGuiDirectory)
#include "tst_zpguidirectory.moc"
