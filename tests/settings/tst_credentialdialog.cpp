// Credential re-entry dialog and account rows, offscreen.
#include "SettingsFixture.h"
#include "SimpleObfuscator.h"
#include "ZSettingsDialog.h"
#include "dlgAuthentication.h"
#include "wdgAccountItem.h"

#include <QtTest/QtTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <memory>

namespace
{

// Finds a widget by type and object name. On a miss it returns null after a warning with the name,
// which matters because the callers use the pointer without checking it.
template<typename W>
W *child(QWidget &w, const char *name)
{
    W *found = w.findChild<W *>(QLatin1String(name));
    if (!found)
        qWarning() << "no child" << name;
    return found;
}

// Presses the real button, so the dialog's own accept and reject wiring runs instead of a direct
// call to its slots.
void click(dlgAuthentication &dlg, QDialogButtonBox::StandardButton which)
{
    child<QDialogButtonBox>(dlg, "buttonBox")->button(which)->click();
}

QString label(QWidget &w, const char *name)
{
    return child<QLabel>(w, name)->text();
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every case starts
// from user alice with password old and no case sees another's edits. The dialog changes the store
// in memory; the file follows when the store saves.
class TestCredentialDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SettingsFixture> fx;
    std::unique_ptr<ZSettingsDialog> store;

private slots:
    void init()
    {
        fx = std::make_unique<SettingsFixture>();
        fx->write({{QStringLiteral("CTI/user"), QStringLiteral("alice")},
                   {QStringLiteral("CTI/password"), SimpleObfuscator::hide(QStringLiteral("old"))}});
        store = std::make_unique<ZSettingsDialog>(ZctiConfig());
        store->init();
    }

    void cleanup()
    {
        // The store goes first, while the settings directory and the logger it works with still
        // exist.
        store.reset();
        fx.reset();
    }

    // Checks the form as built, before any stored value is loaded, and then what restoreParameters
    // fills in.
    void form()
    {
        dlgAuthentication dlg(store.get(), nullptr);
        QCOMPARE(dlg.objectName(), QStringLiteral("dlgAuthentication"));
        // Italian by default; English users read "Authentication".
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Autenticazione"));
        QCOMPARE(label(dlg, "lblUsername"), QStringLiteral("Username"));
        QCOMPARE(label(dlg, "lblPwd"), QStringLiteral("Password"));
        QCOMPARE(child<QLineEdit>(dlg, "txtPwd")->echoMode(), QLineEdit::Password);
        auto *buttons = child<QDialogButtonBox>(dlg, "buttonBox");
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons->orientation(), Qt::Horizontal);
        auto *layout = qobject_cast<QFormLayout *>(dlg.layout());
        QVERIFY(layout);
        // getWidgetPosition sets the row to -1 for a widget outside the layout, so a misplaced one
        // fails the comparison. Rows count from 0: the password field is in the third and the
        // buttons are in the sixth.
        int row = -1;
        QFormLayout::ItemRole role;
        layout->getWidgetPosition(buttons, &row, &role);
        QCOMPARE(row, 5);
        layout->getWidgetPosition(child<QLineEdit>(dlg, "txtPwd"), &row, &role);
        QCOMPARE(row, 2);

        // The user name is filled in, but the password field stays empty although the store holds
        // "old". On OK an empty field therefore has to mean "keep the stored password".
        dlg.restoreParameters();
        QCOMPARE(child<QLineEdit>(dlg, "txtUsername")->text(), QStringLiteral("alice"));
        QCOMPARE(child<QLineEdit>(dlg, "txtPwd")->text(), QString());
    }

    void okWithoutChange()
    {
        dlgAuthentication dlg(store.get(), nullptr);
        dlg.restoreParameters();
        // The spy starts after restoreParameters, so it counts just the signals that the button
        // press causes.
        QSignalSpy restart(store.get(), &ZSettingsDialog::sigRestartRequested);
        click(dlg, QDialogButtonBox::Ok);
        QCOMPARE(restart.count(), 0);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(store->getZUsername(), QStringLiteral("alice"));
        QCOMPARE(store->getZPassword(), QStringLiteral("old"));
    }

    // A restart is expected when the resulting pair differs from the stored alice and old,
    // whichever of the two changed.
    void okWithChanges_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expectedUser");
        QTest::addColumn<QString>("expectedPassword");
        QTest::addColumn<bool>("restart");
        QTest::newRow("new password") << "alice"
                                      << "n3w"
                                      << "alice"
                                      << "n3w" << true;
        // The empty password keeps "old", so the user name alone changes and still asks for a
        // restart.
        QTest::newRow("new user") << "bob"
                                  << ""
                                  << "bob"
                                  << "old" << true;
        // Typing the stored password again changes nothing, so what counts is the value and not
        // that the field was edited.
        QTest::newRow("same password") << "alice"
                                       << "old"
                                       << "alice"
                                       << "old" << false;
    }

    void okWithChanges()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, expectedUser);
        QFETCH(QString, expectedPassword);
        QFETCH(bool, restart);

        dlgAuthentication dlg(store.get(), nullptr);
        dlg.restoreParameters();
        // Shown so that the isVisible check further down proves that OK closed the dialog.
        dlg.show();
        child<QLineEdit>(dlg, "txtUsername")->setText(user);
        // Key events follow the path of real typing and emit textEdited, which setText does not.
        // For an empty password no key is sent and the field stays as restoreParameters left it.
        QTest::keyClicks(child<QLineEdit>(dlg, "txtPwd"), password);
        QSignalSpy restarts(store.get(), &ZSettingsDialog::sigRestartRequested);
        click(dlg, QDialogButtonBox::Ok);
        QCOMPARE(restarts.count(), restart ? 1 : 0);
        // The signal's argument can be read only if one was recorded; at(0) on an empty spy is out
        // of range.
        if (restart)
            QCOMPARE(restarts.at(0).at(0).toBool(), true);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(store->getZUsername(), expectedUser);
        QCOMPARE(store->getZPassword(), expectedPassword);

        // The main window saves while it restarts.
        store->saveParameters();
        // Reads the saved file back to show that the new pair got past the store's memory.
        // Comparing the hidden forms relies on hide giving equal output for equal input.
        QCOMPARE(fx->read(QStringLiteral("CTI/user")).toString(), expectedUser);
        QCOMPARE(fx->read(QStringLiteral("CTI/password")).toString(), SimpleObfuscator::hide(expectedPassword));
    }

    void cancelKeepsTheStore()
    {
        dlgAuthentication dlg(store.get(), nullptr);
        dlg.restoreParameters();
        child<QLineEdit>(dlg, "txtUsername")->setText(QStringLiteral("mallory"));
        child<QLineEdit>(dlg, "txtPwd")->setText(QStringLiteral("typed"));
        QSignalSpy restart(store.get(), &ZSettingsDialog::sigRestartRequested);
        click(dlg, QDialogButtonBox::Cancel);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(restart.count(), 0);
        QCOMPARE(store->getZUsername(), QStringLiteral("alice"));
        QCOMPARE(store->getZPassword(), QStringLiteral("old"));
        // Cancel also puts the fields back, so the same dialog object, opened again, shows neither
        // mallory nor the typed password.
        QCOMPARE(child<QLineEdit>(dlg, "txtUsername")->text(), QStringLiteral("alice"));
        QCOMPARE(child<QLineEdit>(dlg, "txtPwd")->text(), QString());
    }

    // The model is T40 in every row, so a blank brand alone turns the device text into
    // "(nessuno)". The user agent text needs both ua and ip.
    void accountRow_data()
    {
        QTest::addColumn<QString>("ua");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("userAgentText");
        QTest::addColumn<QString>("deviceText");
        QTest::addColumn<QString>("macText");

        QTest::newRow("in use, full device") << "Phone/1.2"
                                             << "10.0.0.5"
                                             << "Acme"
                                             << "00:11:22"
                                             << "Phone/1.2"
                                             << "Acme T40"
                                             << "(MAC: 00:11:22)";
        // A user agent without an address counts as not in use, while the configured device is
        // still shown.
        QTest::newRow("user agent without address") << "Phone/1.2"
                                                    << ""
                                                    << "Acme"
                                                    << ""
                                                    << "(nessuno)"
                                                    << "Acme T40"
                                                    << "";
        // A MAC is given here, yet its label stays empty in a row with neither brand nor user
        // agent.
        QTest::newRow("address without user agent") << ""
                                                    << "10.0.0.5"
                                                    << ""
                                                    << "00:11:22"
                                                    << "(nessuno)"
                                                    << "(nessuno)"
                                                    << "";
    }

    void accountRow()
    {
        QFETCH(QString, ua);
        QFETCH(QString, ip);
        QFETCH(QString, brand);
        QFETCH(QString, mac);
        QFETCH(QString, userAgentText);
        QFETCH(QString, deviceText);
        QFETCH(QString, macText);

        IdentityEntry e;
        e.name = QStringLiteral("201");
        e.ua = ua;
        e.ip = ip;
        e.brand = brand;
        e.model = QStringLiteral("T40");
        e.macAddress = mac;
        e.note = QStringLiteral("desk");
        wdgAccountItem row(e);
        QCOMPARE(row.objectName(), QStringLiteral("wdgAccountItem"));
        QCOMPARE(row.maximumHeight(), 175);
        QCOMPARE(label(row, "lblAccount_2"), QStringLiteral("Account:"));
        QCOMPARE(label(row, "lblDevice_2"), QStringLiteral("Device configurato:"));
        QCOMPARE(label(row, "lblUserAgent_2"), QStringLiteral("Utilizzato da:"));
        QCOMPARE(label(row, "lblNote_2"), QStringLiteral("Note:"));
        QCOMPARE(label(row, "lblAccount"), QStringLiteral("201"));
        QCOMPARE(label(row, "lblUserAgent"), userAgentText);
        QCOMPARE(label(row, "lblDevice"), deviceText);
        QCOMPARE(label(row, "lblMac"), macText);
        QCOMPARE(label(row, "lblNote"), QStringLiteral("desk"));
        QCOMPARE(row.identity().name, e.name);

        // sendEvent delivers before it returns, so the labels can be checked at once and the event
        // can live on the stack.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&row, &change);
        // A language change sets these two labels to the placeholder even in the first row, where
        // they read "Acme T40" and "Phone/1.2". The account number is kept.
        QCOMPARE(label(row, "lblDevice"), QStringLiteral("(nessuno)"));
        QCOMPARE(label(row, "lblUserAgent"), QStringLiteral("(nessuno)"));
        QCOMPARE(label(row, "lblAccount"), QStringLiteral("201"));
        QCOMPARE(label(row, "lblNote_2"), QStringLiteral("Note:"));
    }
};

QTEST_MAIN(TestCredentialDialog)
#include "tst_credentialdialog.moc"
