/*
 * Drives the contact dialog and its value rows through their own widgets and compares what they
 * show, refuse and hand back. A dialog test typically empties the form with clear() or fills it
 * with setContact(), edits fields, clicks a button and then reads getContact(), which changes only
 * after a save that passes the checks. Rows are also tested alone, for their validation, red
 * marking and the mapping between shown types and stored kind and label pairs. The last test
 * carries saved contacts on through a logged-in session and compares the XML that reaches a fake
 * server.
 */
#include "DlgContactEdit.h"
#include "EnvelopeCheck.h"
#include "FakeCtiServer.h"
#include "Linkora.h"
#include "LinkoraMetaTypes.h"
#include "WdgContactEntry.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <memory>

namespace
{
// Records the warning boxes instead of showing them.
class Dialog : public DlgContactEdit
{
public:
    // Holds one "title|text" string per warning, in order. Nothing empties it, so after two saves
    // on the same dialog it covers both.
    QStringList warnings;

protected:
    // Returns at once instead of waiting for a user, so a simulated click on the save button runs
    // to its end and the test can go on.
    void warn(const QString &title, const QString &text) override
    {
        warnings << title + QLatin1Char('|') + text;
    }
};

// Must match the joined form that warn() records, with the title before the bar and the text after
// it.
const QString missingData =
    QStringLiteral("Dati mancanti|Per salvare il contatto è necessario riempire i campi obbligatori.");
// The line break belongs to the expected text, as the comparison is exact.
const QString badValue =
    QStringLiteral("Errore di inserimento|Il valore di contatto inserito non è valido.\nPrego correggere il valore.");

// The argument names follow the dialog's wording: kind goes into the type field and type into the
// label field. Swapping them would still compile, as both are plain strings.
ContactEntry entry(const char *kind, const char *type, const char *value, bool isDefault = false)
{
    ContactEntry e;
    e.type = QString::fromUtf8(kind);
    e.label = QString::fromUtf8(type);
    e.value = QString::fromUtf8(value);
    e.isDefault = isDefault;
    return e;
}

// Flattens an entry into one string so that a failed comparison prints all of it, for example
// "phone/main/+39021234/default". The last part is there only for the default entry.
QString describe(const ContactEntry &e)
{
    return e.type + QLatin1Char('/') + e.label + QLatin1Char('/') + e.value
        + (e.isDefault ? QStringLiteral("/default") : QStringLiteral(""));
}

// Keeps the order of the entries, so comparing two lists also checks their order.
QStringList describe(const QList<ContactEntry> &entries)
{
    QStringList out;
    for (const ContactEntry &e : entries)
        out << describe(e);
    return out;
}

// Reads what the user sees rather than what is stored, for example "Fax=0298765". An empty row
// ends in the equals sign.
QStringList shownRows(const DlgContactEdit &dialog)
{
    QStringList out;
    for (WdgContactEntry *row : dialog.contactEntries())
        out << row->cbType->currentText() + QLatin1Char('=') + row->txtValue->text();
    return out;
}

// True when the value field's left border is drawn red.
bool redBorder(WdgContactEntry *row)
{
    // Painting into an image shows the style as really drawn, not just the state behind it. Half
    // the height is used to stay away from the corners.
    const QImage image = row->txtValue->grab().toImage();
    const QColor c = image.pixelColor(0, image.height() / 2);
    // The limits leave room for different shades of red, while a white or grey border fails on its
    // green and blue parts.
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

// The first entry is a number labelled "main", which has no matching choice in the type box, and
// it alone is the default. That makes it the entry most easily damaged by a load and save.
PhoneBookEntry personalContact()
{
    PhoneBookEntry contact;
    contact.contactUuid = QStringLiteral("c-7");
    contact.firstName = QStringLiteral("Anna");
    contact.lastName = QStringLiteral("Verdi");
    contact.company = QStringLiteral("ACME");
    contact.unit = QStringLiteral("Vendite");
    contact.contacts << entry("phone", "main", "+39021234", true) << entry("email", "main", "anna@acme.it")
                     << entry("phone", "fax", "0298765");
    return contact;
}
} // namespace

// QtTest runs the private slots in the order they are declared and calls a test once for each row
// of the slot with the same name plus "_data". Each test builds its own dialog or row, so no
// widget state passes between them.
class TestContactEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the other tests, because Qt can carry a custom type through a queued
        // connection only after it has been registered.
        registerLinkoraMetaTypes();
        qRegisterMetaType<LoginDetails>("LoginDetails");
    }

    void form()
    {
        Dialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.groupBox->title(), QStringLiteral("Aggiungi nuovo contatto"));
        // The window and the group box start with different titles; one setTitle() call has to
        // change both.
        dialog.setTitle(QStringLiteral("Aggiorna contatto"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Aggiorna contatto"));
        QCOMPARE(dialog.groupBox->title(), QStringLiteral("Aggiorna contatto"));
        QCOMPARE(dialog.btSave->text(), QStringLiteral("Salva"));
        QCOMPARE(dialog.btCancel->text(), QStringLiteral("Annulla"));
        QCOMPARE(dialog.btSave->width(), 75);
        dialog.clear();
        // value(0) gives a null pointer on an empty list, where operator[] would be out of range,
        // so the next check can report a missing row.
        WdgContactEntry *row = dialog.contactEntries().value(0);
        QVERIFY(row);
        QStringList types;
        for (int i = 0; i < row->cbType->count(); ++i)
            types << row->cbType->itemText(i);
        // The order matters as well as the texts: other tests pick types by index, such as 5 for
        // fax and 6 for mail.
        QCOMPARE(types,
                 (QStringList{QStringLiteral("Interno"),
                              QStringLiteral("Casa"),
                              QStringLiteral("Lavoro"),
                              QStringLiteral("Cellulare"),
                              QStringLiteral("Cellulare di lavoro"),
                              QStringLiteral("Fax"),
                              QStringLiteral("E-Mail")}));
        QVERIFY(row->txtValue->placeholderText().startsWith(QStringLiteral("es. 123 o ")));
    }

    // There is always one row; the first row's remove button is off exactly
    // while it is alone.
    void rows()
    {
        Dialog dialog;
        dialog.clear();
        QCOMPARE(shownRows(dialog), QStringList{QStringLiteral("Interno=")});
        QVERIFY(!dialog.contactEntries()[0]->btRemove->isEnabled());

        dialog.btAddContactEntry->click();
        dialog.btAddContactEntry->click();
        QList<WdgContactEntry *> rows = dialog.contactEntries();
        QCOMPARE(rows.size(), 3);
        QVERIFY(rows[0]->btRemove->isEnabled() && rows[1]->btRemove->isEnabled() && rows[2]->btRemove->isEnabled());

        // The list was taken before the clicks, so index 2 still means the original third row
        // after the first has gone. The middle row is the one left over.
        rows[0]->btRemove->click();
        rows[2]->btRemove->click();
        // Fetched again because the earlier list is a copy that still holds three pointers.
        rows = dialog.contactEntries();
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows[0]->btRemove->isEnabled());

        // Removing the last row leaves a fresh empty one.
        rows[0]->setRemovable(false);
        // The remove button is disabled on a single row and a disabled button ignores click(), so
        // the signal is raised directly to reach the dialog's handling of it.
        QMetaObject::invokeMethod(rows[0], "sigRemove");
        QCOMPARE(shownRows(dialog), QStringList{QStringLiteral("Interno=")});
        // Only the addresses are compared; the old row must not be read through this pointer after
        // its removal.
        QVERIFY(dialog.contactEntries()[0] != rows[0]);
    }

    void showsContact()
    {
        Dialog dialog;
        dialog.clear();
        dialog.setContact(personalContact());
        QCOMPARE(dialog.txtName->text(), QStringLiteral("Anna"));
        QCOMPARE(dialog.txtSurname->text(), QStringLiteral("Verdi"));
        QCOMPARE(dialog.txtCompany->text(), QStringLiteral("ACME"));
        QCOMPARE(dialog.txtDivision->text(), QStringLiteral("Vendite"));
        // The "main" number appears as "Interno", although its stored label is not "exten". Saving
        // it untouched has to keep "main", which a later test checks.
        QCOMPARE(shownRows(dialog),
                 (QStringList{QStringLiteral("Interno=+39021234"),
                              QStringLiteral("E-Mail=anna@acme.it"),
                              QStringLiteral("Fax=0298765")}));
        // Names are plain text.
        PhoneBookEntry html = personalContact();
        html.firstName = QStringLiteral("<b>Anna</b>");
        // Loads over the previous contact without clear() in between, so setContact() has to
        // replace the old name itself.
        dialog.setContact(html);
        QCOMPARE(dialog.txtName->text(), QStringLiteral("<b>Anna</b>"));
    }

    void validation_data()
    {
        // This is the index in the type box, from 0 for "Interno" to 6 for "E-Mail".
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << 0 << "" << false;
        QTest::newRow("digits") << 0 << "201" << true;
        // A plus sign is accepted in front of the digits; the rows below refuse one further in, as
        // well as blanks and letters.
        QTest::newRow("international") << 3 << "+39021234" << true;
        QTest::newRow("blanks in a number") << 2 << "+39 02 1234" << false;
        QTest::newRow("plus inside") << 1 << "02+1234" << false;
        QTest::newRow("letters on a fax") << 5 << "123abc" << false;
        QTest::newRow("mail") << 6 << "Mario.Rossi@Example.COM" << true;
        // Covers the special characters allowed before the at sign and a domain with two dots.
        // Endings of two and three letters pass here and above, while one of five is refused
        // below.
        QTest::newRow("mail, two-letter end") << 6 << "a_b%c+d-e@mail.co.it" << true;
        QTest::newRow("mail, domain without dot") << 6 << "mario@example" << false;
        QTest::newRow("mail, five-letter end") << 6 << "mario@example.abcde" << false;
        QTest::newRow("mail with a blank") << 6 << "mario rossi@example.com" << false;
        // This row and the next give each kind of value to the wrong type, which shows that the
        // rule follows the chosen type and not the look of the text.
        QTest::newRow("mail on a number type") << 4 << "mario@example.com" << false;
        QTest::newRow("number on the mail type") << 6 << "0212345" << false;
    }

    void validation()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        WdgContactEntry row;
        row.resize(421, 29);
        row.cbType->setCurrentIndex(type);
        row.txtValue->setText(value);
        // validate() both returns the verdict and stores it in the row, so the two checks after it
        // depend on this call coming first.
        QCOMPARE(row.validate(), valid);
        QCOMPARE(row.hasError(), !valid);
        // A property that is not set converts to an empty string, so a valid row matches the empty
        // QString here.
        QCOMPARE(row.property("error").toString(), valid ? QString() : QStringLiteral("1"));
    }

    // A wrong row turns red; typing into it or changing its type clears it at once.
    void errorStyling()
    {
        WdgContactEntry row;
        row.resize(421, 29);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        row.txtValue->setText(QStringLiteral("12 3"));
        // Wrong text alone does not colour the field; the mark appears only once validate() has
        // run.
        QVERIFY(!redBorder(&row));
        QVERIFY(!row.validate());
        QVERIFY(redBorder(&row));
        // Deletes the 3 from "12 3" and leaves "12 ", which is still wrong because of the blank.
        // The mark therefore goes away because of the edit, not because the value became right,
        // and the next validate() fails again.
        QTest::keyClick(row.txtValue, Qt::Key_Backspace);
        QVERIFY(!row.hasError());
        QVERIFY(!redBorder(&row));

        QVERIFY(!row.validate());
        QVERIFY(redBorder(&row));
        // The row still stands at index 0, so this is a real change; setting the same index again
        // would send no change signal.
        row.cbType->setCurrentIndex(6);
        QVERIFY(!row.hasError() && !redBorder(&row));
        // An invalid variant means the property is gone altogether, which is stricter than finding
        // it empty.
        QVERIFY(!row.property("error").isValid());
    }

    void saving_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QStringList>("values"); // one row each, type "Interno"
        QTest::addColumn<QStringList>("warnings");
        // Expected error mark of each row after the save, in row order; its length must match the
        // number of values.
        QTest::addColumn<QList<bool>>("marked");
        // The empty value would fail validation, yet no row is marked: a missing name or surname
        // stops the save before the rows are looked at.
        QTest::newRow("no surname: rows not checked")
            << "Anna"
            << "" << QStringList{QStringLiteral("")} << QStringList{missingData} << QList<bool>{false};
        QTest::newRow("no name") << ""
                                 << "Verdi" << QStringList{QStringLiteral("201")} << QStringList{missingData}
                                 << QList<bool>{false};
        // Rows 0 and 2 are wrong and both get marked, so checking goes on past the first error,
        // but only one warning is given for them together.
        QTest::newRow("every wrong row marked")
            << "Anna"
            << "Verdi" << QStringList{QStringLiteral(""), QStringLiteral("201"), QStringLiteral("2 01")}
            << QStringList{badValue} << QList<bool>{true, false, true};
        // A single blank counts as a filled name, and saving() expects it back untrimmed.
        QTest::newRow("all good") << " "
                                  << " " << QStringList{QStringLiteral("201"), QStringLiteral("+3902")} << QStringList()
                                  << QList<bool>{false, false};
    }

    void saving()
    {
        QFETCH(QString, name);
        QFETCH(QString, surname);
        QFETCH(QStringList, values);
        QFETCH(QStringList, warnings);
        QFETCH(QList<bool>, marked);
        Dialog dialog;
        dialog.clear();
        // Starts at 1 because clear() already provides one row; three values need two more.
        for (int i = 1; i < values.size(); ++i)
            dialog.addNewContactEntry();
        const QList<WdgContactEntry *> rows = dialog.contactEntries();
        for (int i = 0; i < values.size(); ++i)
            rows[i]->txtValue->setText(values[i]);
        dialog.txtName->setText(name);
        dialog.txtSurname->setText(surname);
        // Has to exist before the click, since a spy records only what is emitted after it was
        // made.
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.btSave->click();
        QCOMPARE(dialog.warnings, warnings);
        QCOMPARE(accepted.size(), warnings.isEmpty() ? 1 : 0);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i]->hasError(), marked[i]);
        if (warnings.isEmpty()) {
            QCOMPARE(dialog.getContact().firstName, name);
            // The expected entries are those of the one passing data row, so another passing row
            // with different values would need its own expectation. New rows left on "Interno" are
            // stored as "phone/exten".
            QCOMPARE(describe(dialog.getContact().contacts),
                     (QStringList{QStringLiteral("phone/exten/201"), QStringLiteral("phone/exten/+3902")}));
        } else {
            QCOMPARE(dialog.getContact().contacts.size(), 0); // nothing stored yet
        }
    }

    // Untouched rows keep their kind, type and default mark; edited rows take
    // the shown type.
    void untouchedRowsKeepTheirType()
    {
        Dialog dialog;
        dialog.clear();
        dialog.setTitle(QStringLiteral("Aggiungi nuovo contatto"));
        // The number is shown as "Interno" but saved as "main", whereas the same type on a row
        // filled in by hand is saved as "exten".
        dialog.setPhoneNumber(QStringLiteral("0212345"));
        QCOMPARE(shownRows(dialog), QStringList{QStringLiteral("Interno=0212345")});
        dialog.txtName->setText(QStringLiteral("Bruno"));
        dialog.txtSurname->setText(QStringLiteral("Neri"));
        dialog.btSave->click();
        QCOMPARE(describe(dialog.getContact().contacts), QStringList{QStringLiteral("phone/main/0212345")});

        dialog.clear();
        dialog.setContact(personalContact());
        QList<WdgContactEntry *> rows = dialog.contactEntries();
        // Changes only the type; the value stays, so the fax entry must come back as
        // "phone/work/0298765".
        rows[2]->cbType->setCurrentIndex(WdgContactEntry::Work);
        dialog.addNewContactEntry();
        // The list is asked for again because rows was taken before this row was added.
        dialog.contactEntries().last()->txtValue->setText(QStringLiteral("333123"));
        dialog.contactEntries().last()->cbType->setCurrentIndex(WdgContactEntry::Mobile);
        dialog.btSave->click();
        // Covers both saves of this test, as the recorded warnings add up.
        QVERIFY(dialog.warnings.isEmpty());
        QCOMPARE(describe(dialog.getContact().contacts),
                 (QStringList{QStringLiteral("phone/main/+39021234/default"),
                              QStringLiteral("email/main/anna@acme.it"),
                              QStringLiteral("phone/work/0298765"),
                              QStringLiteral("phone/mobile/333123")}));
        // The identifier and unit have to survive the save, since an update sent to the server
        // names the contact by this identifier.
        QCOMPARE(dialog.getContact().contactUuid, QStringLiteral("c-7"));
        QCOMPARE(dialog.getContact().unit, QStringLiteral("Vendite"));
    }

    // Cancel, or a rejection from outside, keeps the loaded copy.
    void rejectKeepsLoaded()
    {
        Dialog dialog;
        dialog.setContact(personalContact());
        dialog.txtName->setText(QStringLiteral("Changed"));
        dialog.contactEntries()[0]->txtValue->setText(QStringLiteral("999"));
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        dialog.btCancel->click();
        QCOMPARE(rejected.size(), 1);
        // getContact() returns the stored contact and not the current field texts, so the typed
        // name and number must not show up in it.
        QCOMPARE(dialog.getContact().firstName, QStringLiteral("Anna"));
        QCOMPARE(describe(dialog.getContact().contacts.first()), QStringLiteral("phone/main/+39021234/default"));
    }

    void typeHelpers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        // Kept as a plain int, which test data can hold without registering the enum as a
        // metatype.
        QTest::addColumn<int>("ctype");
        QTest::newRow("exten") << "phone"
                               << "exten" << int(WdgContactEntry::Exten);
        QTest::newRow("home") << "phone"
                              << "home" << int(WdgContactEntry::Home);
        QTest::newRow("work") << "phone"
                              << "work" << int(WdgContactEntry::Work);
        QTest::newRow("mobile") << "phone"
                                << "mobile" << int(WdgContactEntry::Mobile);
        QTest::newRow("work mobile") << "phone"
                                     << "work_mobile" << int(WdgContactEntry::WorkMobile);
        QTest::newRow("fax") << "phone"
                             << "fax" << int(WdgContactEntry::Fax);
        QTest::newRow("mail") << "email"
                              << "main" << int(WdgContactEntry::Email);
        // For mail the label plays no part in choosing the type. Converting back always gives
        // "main", so this row does not return to "work".
        QTest::newRow("mail of any type") << "email"
                                          << "work" << int(WdgContactEntry::Email);
        // "main" has no type of its own and maps to None, which is why an untouched row cannot
        // simply be rebuilt from its shown type.
        QTest::newRow("main number") << "phone"
                                     << "main" << int(WdgContactEntry::None);
        // The label alone would match an extension; the kind has to be "phone" as well.
        QTest::newRow("other kind") << "sip"
                                    << "exten" << int(WdgContactEntry::None);
    }

    void typeHelpers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(int, ctype);
        ContactEntry e;
        e.type = kind;
        e.label = type;
        e.value = QStringLiteral("v");
        QCOMPARE(int(WdgContactEntry::ctypeForContact(e)), ctype);
        const ContactEntry built =
            WdgContactEntry::contactFromCTypeAndValue(WdgContactEntry::ContactType(ctype), QStringLiteral("v"));
        if (ctype == WdgContactEntry::None) {
            // For None even the value "v" that was passed in is dropped, leaving an entirely empty
            // entry.
            QVERIFY(built.type.isEmpty() && built.label.isEmpty() && built.value.isEmpty());
        } else {
            QCOMPARE(built.type, kind);
            QCOMPARE(built.label, ctype == WdgContactEntry::Email ? QStringLiteral("main") : type);
        }
        // Valid indexes run from 0 to 6, so 7 is just past the end, and -1 is what a combo box
        // reports when nothing is selected.
        QCOMPARE(int(WdgContactEntry::indexToCType(7)), int(WdgContactEntry::None));
        QCOMPARE(int(WdgContactEntry::indexToCType(-1)), int(WdgContactEntry::None));
    }

    // Add, edit and delete of a contact edited in the dialog, sent through a
    // CTI session to the fake server: the requests are compared whole.
    void throughTheCtiServer()
    {
        // Done before the session connects, so that the test certificate is already accepted when
        // the connection is made.
        QVERIFY2(FakeCtiServer::trustTestCa(), qPrintable(FakeCtiServer::certificateError()));
        FakeCtiServer server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        // Declared before the session object and so destroyed after it, which keeps the directory
        // in place for as long as the session lives. The same holds for the server.
        QTemporaryDir dir;
        std::unique_ptr<Linkora> linkora(new Linkora(QStringLiteral("Linux"),
                                                     QStringLiteral("12"),
                                                     QStringLiteral("zcti4"),
                                                     QStringLiteral("4.5.23"),
                                                     QStringLiteral("device-1"),
                                                     dir.path()));
        int logins = 0;
        // Connected before the login starts, so an early signal is not missed.
        connect(linkora.get(), &Linkora::loggedToServer, this, [&logins] {
            ++logins;
        });
        QVERIFY(linkora->init());
        QVERIFY(linkora->connectToServer(QStringLiteral("mario"),
                                         QStringLiteral("secret"),
                                         QString(),
                                         LINKORA::APP_MODE_ZCTI_PRO,
                                         server.host(),
                                         server.port()));
        // Keeps the event loop running while it waits, for up to 15 seconds, and the requests
        // below are sent only after login.
        QTRY_VERIFY_WITH_TIMEOUT(logins == 1, 15000);

        // Returns the newest request with this tag, or an empty string if none arrives in 10
        // seconds. The comparison then fails with the expected text in view, and last() is not
        // called on an empty list.
        const auto sent = [&server](const QString &tag) {
            if (!server.waitForRequest(tag, 10000))
                return QString();
            return withFixedEnvelope(server.requests(tag).last().text);
        };
        const auto request = [](const QString &body) {
            return envelopeStart(QStringLiteral("6.1")) + QStringLiteral("<Request>") + body
                + QStringLiteral("</Request></ZCTI>");
        };

        Dialog dialog;
        dialog.clear();
        dialog.setTitle(QStringLiteral("Aggiungi nuovo contatto"));
        dialog.setPhoneNumber(QStringLiteral("0212345"));
        dialog.txtName->setText(QStringLiteral("Bruno"));
        // The ampersand checks escaping: it has to arrive as &amp; in the request.
        dialog.txtSurname->setText(QStringLiteral("Neri & C"));
        dialog.addNewContactEntry();
        dialog.contactEntries()[1]->cbType->setCurrentIndex(WdgContactEntry::Email);
        dialog.contactEntries()[1]->txtValue->setText(QStringLiteral("bruno@neri.it"));
        dialog.btSave->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(linkora->addPhoneBookContact(dialog.getContact()));
        // Both the "main" number and the mail address are sent with only a general type, PHONE and
        // EMAIL. Empty company and unit still appear as empty elements, and a new contact carries
        // no ContactUuid.
        QCOMPARE(sent(QStringLiteral("AddPhoneBookContact")),
                 request(QStringLiteral("<AddPhoneBookContact><UserContact><User><First>Bruno</First>"
                                        "<Last>Neri &amp; C</Last><Company></Company><Unit></Unit><Contacts>"
                                        "<Contact><Type>PHONE</Type><Value>0212345</Value></Contact>"
                                        "<Contact><Type>EMAIL</Type><Value>bruno@neri.it</Value></Contact>"
                                        "</Contacts></User></UserContact></AddPhoneBookContact>")));

        // The dialog is reused, so the first contact's name, rows and stored data have to be
        // cleared before the next one is loaded.
        dialog.clear();
        dialog.setTitle(QStringLiteral("Aggiorna contatto"));
        dialog.setContact(personalContact());
        dialog.txtCompany->setText(QStringLiteral("ACME Spa"));
        dialog.contactEntries()[2]->cbType->setCurrentIndex(WdgContactEntry::Home);
        dialog.btSave->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(linkora->updatePhoneBookContact(dialog.getContact()));
        // The identifier now comes first in the user element. Only the third entry was edited,
        // from fax to home, and it is sent as HOME, while the untouched ones stay PHONE and EMAIL.
        QCOMPARE(sent(QStringLiteral("UpdatePhoneBookContact")),
                 request(QStringLiteral("<UpdatePhoneBookContact><UserContact><User><ContactUuid>c-7</ContactUuid>"
                                        "<First>Anna</First><Last>Verdi</Last><Company>ACME Spa</Company>"
                                        "<Unit>Vendite</Unit><Contacts>"
                                        "<Contact><Type>PHONE</Type><Value>+39021234</Value></Contact>"
                                        "<Contact><Type>EMAIL</Type><Value>anna@acme.it</Value></Contact>"
                                        "<Contact><Type>HOME</Type><Value>0298765</Value></Contact>"
                                        "</Contacts></User></UserContact></UpdatePhoneBookContact>")));

        // Takes the whole contact, but only its identifier goes into the request.
        QVERIFY(linkora->deletePhoneBookContact(dialog.getContact()));
        QCOMPARE(
            sent(QStringLiteral("DeletePhoneBookContact")),
            request(QStringLiteral("<DeletePhoneBookContact><ContactUuid>c-7</ContactUuid></DeletePhoneBookContact>")));
        // Ends the session while the server and the temporary directory still exist.
        linkora->shutdown();
    }
};

// Creates the QApplication that widgets need before running the tests. The moc output is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestContactEdit)
#include "tst_contactedit.moc"
