// The settings dialog driven offscreen: its pages load from and save to
// zcti.ini, its checks and questions, its modes, and the actions editor.
#include "ModalAnswerer.h"
#include "SettingsFixture.h"
#include "SimpleObfuscator.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZSettingsDialogTexts.h"
#include "ZctiAction.h"

#include <QtCore/QTranslator>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWindow>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include <memory>

namespace
{

// Drives the settings dialog the way a user does and compares its widgets, signals, message boxes
// and ini file with what is expected. init() gives every test a fresh settings fixture and a fresh
// answerer; load() then writes a file and reads it into a new dialog, while the first-run tests
// build the dialog with no file written. Modal windows block the call that opens them, so their
// answers are queued before that call, and cleanup() demands that none is left over. Widgets are
// looked up by object name, and texts are compared in Italian, the untranslated language.
const char pbxAddress[] = "pbx.example:5039";

// Builds the form in which the answerer records a message box: the title, a bar, then the text.
// The text constants are UTF-8, so they go through fromUtf8 to match accented letters.
QString restartText(const char *text)
{
    return QStringLiteral("Modificati i parametri principali del ZCTI|") + QString::fromUtf8(text);
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for a test with data
// once per row, so rows don't share a dialog or a file. The helpers above the slots are not slots
// themselves, which keeps Qt Test from running them as tests.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private:
    // Holds the ini file that the dialog reads and writes, so it is created first and destroyed
    // last.
    std::unique_ptr<SettingsFixture> fx;
    // Replaced by each load(). Widget pointers and signal spies taken from the old dialog are of
    // no use after that, which is why tests that load in a loop fetch them again in each pass.
    std::unique_ptr<ZSettingsDialog> dlg;
    // Works through queued reactions in order: press() answers a message box with a button, then()
    // runs a function on the window that opened. The boxes seen and their button captions pile up
    // in boxes and buttons until a test clears them.
    std::unique_ptr<ModalAnswerer> answers;

    // Looks up a child by type and object name. The dialog makes its form late, so it is built
    // first; otherwise nothing would be found before the dialog opens. Since this happens on each
    // lookup, the tests rely on a repeated buildForm() leaving an existing form and its contents
    // alone. A wrong name returns null, which the callers don't check; the warning then names the
    // widget that was missing.
    template<typename W>
    W *w(const char *name) const
    {
        ZSettingsDialogTest::buildForm(*dlg);
        W *found = dlg->findChild<W *>(QLatin1String(name));
        if (!found)
            qWarning() << "no widget" << name;
        return found;
    }

    // A file with the usual connection data, loaded.
    void load(QMap<QString, QVariant> extra = {})
    {
        // The base data that other tests count on, among them user alice, password pw and account
        // 201. Entries in extra replace those of the same key, since QMap::insert overwrites: an
        // extra CTI/user would be written in place of alice.
        QMap<QString, QVariant> values{{QStringLiteral("CTI/Zaddress"), QLatin1String(pbxAddress)},
                                       {QStringLiteral("CTI/user"), QStringLiteral("alice")},
                                       {QStringLiteral("CTI/password"), SimpleObfuscator::hide(QStringLiteral("pw"))},
                                       {QStringLiteral("CTI/SIPRegistrarAddress"), QStringLiteral("reg.example")},
                                       {QStringLiteral("CTI/account"), QStringLiteral("201")}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            values.insert(it.key(), it.value());
        fx->write(values);
        // The new dialog is built before the old one is destroyed. The file must already be
        // written by then, because init() reads it, and without connection data init() would open
        // the first-run windows and wait for an answer.
        dlg = std::make_unique<ZSettingsDialog>(ZctiConfig());
        dlg->init();
    }

    void save()
    {
        // Clicks the real button, so the address checks and the restart question run, unlike
        // saveParameters(), which some tests call to write the file directly. If a box comes up
        // the click returns only after it was answered, so the answer has to be queued beforehand.
        w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Save)->click();
    }

    // Collects the titles of all pages in the tab widget, in order. A page that is merely hidden
    // would still be counted here, so the expected lists require that pages unfit for the mode are
    // taken out.
    QStringList tabTexts() const
    {
        auto *tabs = w<QTabWidget>("tabWidget");
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
        return texts;
    }

    // The table's model has to be the standard item model itself; with a proxy model in between
    // the cast would give null and the callers would crash.
    QStandardItemModel *actionModel() const
    {
        return qobject_cast<QStandardItemModel *>(w<QTableView>("tbEventsAction")->model());
    }

    // Selects a row by a real click into its text column. The position comes from the laid-out
    // table, so the dialog must be shown and the actions page be the current one. visualRect()
    // answers in viewport coordinates, therefore the click goes to the viewport and not to the
    // table.
    void clickActionRow(int row)
    {
        auto *table = w<QTableView>("tbEventsAction");
        const QModelIndex index = table->model()->index(row, 2);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(index).center());
    }

    // Fills the editor as a user would; event and type are the positions in their combo boxes. For
    // example event 2 with type 0 gives a row that starts with FIN URL. A refused text opens a
    // message box, for which the caller must have queued an answer, and adds no row.
    void addAction(int event, int type, const QString &text)
    {
        w<QPushButton>("pbAddAction")->click();
        w<QComboBox>("cbActionEvent")->setCurrentIndex(event);
        w<QComboBox>("cbActionType")->setCurrentIndex(type);
        w<QLineEdit>("txtAction")->setText(text);
        w<QPushButton>("pbSaveAction")->click();
    }

    QStringList rows() const
    {
        QStringList out;
        QStandardItemModel *m = actionModel();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->item(r, 0)->text() + QLatin1Char(' ') + m->item(r, 1)->text() + QLatin1Char(' ')
                    + m->item(r, 2)->text();
        return out;
    }

private slots:
    void init()
    {
        // The dialog is not built here because the tests differ in what the file holds at that
        // time.
        fx = std::make_unique<SettingsFixture>();
        answers = std::make_unique<ModalAnswerer>();
    }

    void cleanup()
    {
        // A reaction still queued means that a window the test expected did not open, which would
        // otherwise go unnoticed. The dialog is then destroyed before the fixture, whose file it
        // works on.
        QCOMPARE(answers->pending(), 0);
        answers.reset();
        dlg.reset();
        fx.reset();
    }

    void form()
    {
        // No mode has been set yet, so the expectations below describe the form before login: four
        // pages without the account list, and the copy-to-call and pause boxes disabled.
        load();
        // As the dialog is once it opens.
        ZSettingsDialogTest::buildForm(*dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Impostazioni"));
        QVERIFY(dlg->minimumWidth() >= 450);
        QVERIFY(!dlg->windowIcon().isNull());
        // Both masks are tested at once: the dialog offers neither a close button nor minimize and
        // maximize buttons, so it is left through Save or Cancel.
        QVERIFY(!(dlg->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
        // The version is spelled out here and again after retranslateUi() below; a new version
        // number has to be entered in both places.
        QCOMPARE(w<QLabel>("lblVersion")->text(), QStringLiteral("ZeltronaCTI vers. 4.5.23-r331ba3e"));
        auto *buttons = w<QDialogButtonBox>("buttonBox");
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("Salva"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
        QCOMPARE(tabTexts(),
                 (QStringList{QStringLiteral("Impostazioni CTI"),
                              QStringLiteral("Azioni automatiche"),
                              QStringLiteral("Avanzate"),
                              QStringLiteral("Impostazioni Softphone")}));
        QCOMPARE(w<QTabWidget>("tabWidget")->currentIndex(), 0);
        // isHidden() tells whether a widget was hidden explicitly. isVisible() would be of no use
        // here, since the dialog is not shown and it would be false for all of them.
        QVERIFY(w<QGroupBox>("grpShortcuts")->isHidden());
        QVERIFY(w<QCheckBox>("cbOutlookImport")->isHidden());
        QVERIFY(w<QLineEdit>("txtSipProxyAddress")->isHidden());
        QVERIFY(!w<QCheckBox>("chkCopy2CallEnabled")->isEnabled());
        QVERIFY(w<QCheckBox>("chkCopy2CallEnabled")->toolTip().startsWith(QStringLiteral("Se abilitato è possibile")));
        QVERIFY(!w<QCheckBox>("chkPauseOnLogoff")->isEnabled());
        QCOMPARE(w<QLineEdit>("txtUsername")->placeholderText(), QStringLiteral("username@domain"));
        QCOMPARE(w<QLineEdit>("txtPwd")->echoMode(), QLineEdit::Password);
        QCOMPARE(w<QLineEdit>("txtPwd")->text(), QString());
        QCOMPARE(w<QLineEdit>("txtPwd")->placeholderText(),
                 QStringLiteral("Inserire password solo per cambiare la precedente"));
        QCOMPARE(w<QLineEdit>("leRapidCallKey")->text(), QStringLiteral("1"));

        // Turns a combo box into one string, so that a missing, added or moved item shows in a
        // single comparison. The order matters: tests and file work with positions, for instance
        // language 2 is Spagnolo and licence 1 is CTI Pro.
        const auto items = [this](const char *name) {
            auto *box = w<QComboBox>(name);
            QStringList texts;
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
            return texts.join(QLatin1Char('|'));
        };
        QCOMPARE(items("cbLicense"), QStringLiteral("CTI Free|CTI Pro|CTI Phone"));
        QCOMPARE(items("cbLanguage"), QStringLiteral("Italiano|Inglese|Spagnolo"));
        QCOMPARE(items("cbSipProto"), QStringLiteral("UDP|TLS"));
        QCOMPARE(items("cbRapidCallModifier"), QStringLiteral("CTRL|ALT|SHIFT"));
        QCOMPARE(items("cbActionEvent"),
                 QStringLiteral("Ricezione di una chiamata|Risposta ad una chiamata|Chiusura di una chiamata"));
        QCOMPARE(items("cbActionType"), QStringLiteral("Apri un url dinamico|Esegui un processo esterno"));
        QCOMPARE(items("cbPlaceHolder"),
                 QStringLiteral("Numero del chiamante|Nome del chiamante|Azienda del chiamante|Reparto del chiamante|"
                                "Numero interno|Nome della coda|ID della chiamata|Numero chiamato"));
        auto *minutes = w<QSpinBox>("spinCheckUpdatesMinutes");
        QCOMPARE(minutes->minimum(), 10);
        QCOMPARE(minutes->maximum(), 1440);
        QCOMPARE(minutes->singleStep(), 5);
        auto *days = w<QSpinBox>("spinMaxCdrViewDays");
        QCOMPARE(days->minimum(), 1);
        QCOMPARE(days->maximum(), 30);

        // The timer box switches the minutes field.
        w<QCheckBox>("chkCheckUpdatesAtTimer")->setChecked(false);
        QVERIFY(!minutes->isEnabled());
        w<QCheckBox>("chkCheckUpdatesAtTimer")->setChecked(true);
        QVERIFY(minutes->isEnabled());

        // A language change sets the texts again. The label with the version, the button captions
        // and the tooltip must come out filled in, not empty or as bare templates.
        dlg->retranslateUi();
        QCOMPARE(w<QLabel>("lblVersion")->text(), QStringLiteral("ZeltronaCTI vers. 4.5.23-r331ba3e"));
        QCOMPARE(buttons->button(QDialogButtonBox::Save)->text(), QStringLiteral("Salva"));
        QVERIFY(!w<QCheckBox>("chkCopy2CallEnabled")->toolTip().isEmpty());
    }

    // Each page's controls show what the file holds.
    void pagesLoadFromTheFile()
    {
        // Several values are the opposite of what a plain load() gives, such as the popup box,
        // which is checked there. A page that ignored the file would therefore show up.
        load({{QStringLiteral("CTI/Language"), 2},
              {QStringLiteral("CTI/License"), 1},
              {QStringLiteral("CTI/PopupCall"), 0},
              {QStringLiteral("CTI/startMinimized"), 1},
              {QStringLiteral("CTI/CopyToCall"), 1},
              {QStringLiteral("CTI/actionsOnC2c"), 1},
              {QStringLiteral("CTI/checkUpdatesAtStartup"), 0},
              {QStringLiteral("CTI/checkUpdatesTimeoutMins"), -1},
              {QStringLiteral("CTI/maxCdrViewDays"), 12},
              {QStringLiteral("CTI/SIPProtocol"), QStringLiteral("TLS")},
              {QStringLiteral("CTI/useLocalSipRegistrar"), true},
              {QStringLiteral("CTI/micdevice"), QStringLiteral("Mic B")}});
        QCOMPARE(w<QLineEdit>("txtZAddress")->text(), QLatin1String(pbxAddress));
        QCOMPARE(w<QLineEdit>("txtUsername")->text(), QStringLiteral("alice"));
        QCOMPARE(w<QComboBox>("cbLanguage")->currentIndex(), 2);
        QCOMPARE(w<QComboBox>("cbLicense")->currentIndex(), 1);
        QVERIFY(!w<QCheckBox>("chkPopup")->isChecked());
        QVERIFY(w<QCheckBox>("cbStartMinimized")->isChecked());
        QVERIFY(w<QCheckBox>("chkCopy2CallEnabled")->isChecked());
        QVERIFY(w<QCheckBox>("cbC2cAction")->isChecked());
        QVERIFY(!w<QCheckBox>("chkCheckUpdatesAtStartup")->isChecked());
        QVERIFY(!w<QCheckBox>("chkCheckUpdatesAtTimer")->isChecked());
        // The file says -1, which stands for no timer: the box is unchecked and the field shows
        // 60. Without that special case the spin box would force -1 up to its minimum of 10.
        QCOMPARE(w<QSpinBox>("spinCheckUpdatesMinutes")->value(), 60);
        QCOMPARE(w<QSpinBox>("spinMaxCdrViewDays")->value(), 12);
        QCOMPARE(w<QLineEdit>("txtSipAddress")->text(), QStringLiteral("reg.example"));
        // Compared by text because the file keeps the protocol as a name and not as a position.
        QCOMPARE(w<QComboBox>("cbSipProto")->currentText(), QStringLiteral("TLS"));
        QVERIFY(w<QCheckBox>("cbUseLocalSIPRegistrar")->isChecked());
        // No devices known yet: nothing selected.
        QCOMPARE(w<QComboBox>("cbMicDev")->currentIndex(), -1);

        // The saved microphone was remembered although no device was known when the file was read.
        // "Mic B" is listed at positions 1 and 2, and the later one is expected to be selected, so
        // equal names are neither merged nor does the first match win. The one output list fills
        // both the speaker and the ringer box, with two entries each.
        dlg->populateAudioDevices({QStringLiteral("Mic A"), QStringLiteral("Mic B"), QStringLiteral("Mic B")},
                                  {QStringLiteral("Out A"), QStringLiteral("Out B")});
        QCOMPARE(w<QComboBox>("cbMicDev")->currentIndex(), 2);
        QCOMPARE(w<QComboBox>("cbSpkDev")->count(), 2);
        QCOMPARE(w<QComboBox>("cbRingDev")->count(), 2);
        // The codecs are numbered from 1 in the order given.
        dlg->updateDisplayedCodecs({QStringLiteral("OPUS"), QStringLiteral("PCMA")});
        QCOMPARE(w<QLineEdit>("txtCodec")->text(), QStringLiteral("1. OPUS | 2. PCMA"));
    }

    void addressValidator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        // A host name without a dot is refused, which makes "pbx" the handy invalid address in a
        // later test.
        QTest::newRow("no dot") << "pbx" << false;
        QTest::newRow("host and port") << "pbx.local:5039" << true;
        QTest::newRow("ipv4") << "10.0.0.1" << true;
        // Four numeric parts are taken as an IPv4 address, so each is limited to 255. This text
        // may not slip through as a host name just because its characters would be allowed in one.
        QTest::newRow("part above 255") << "256.1.1.1" << false;
        QTest::newRow("hyphen inside") << "my-pbx.example" << true;
        QTest::newRow("leading hyphen") << "-pbx.example" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank inside") << "pbx .example" << false;
    }

    void addressValidator()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        load();
        // The three address fields share one rule. validate() takes its text and cursor by
        // reference and may change them, hence a fresh copy for each field. A result of
        // Intermediate counts as refused, just like Invalid, because only Acceptable is compared.
        for (const char *name : {"txtZAddress", "txtSipAddress", "txtSipProxyAddress"}) {
            auto *field = w<QLineEdit>(name);
            int pos = 0;
            QString copy = text;
            QCOMPARE(field->validator()->validate(copy, pos) == QValidator::Acceptable, acceptable);
        }
    }

    void invalidPbxAddressKeepsTheDialogOpen()
    {
        load();
        dlg->show();
        // The whole file text is kept, so that any write during the refused save is noticed and
        // not just one to the address key.
        const QString before = fx->text();
        QSignalSpy restart(dlg.get(), &ZSettingsDialog::sigRestartRequested);
        // setText() goes past the field's validator, which only restrains typing. The invalid
        // address therefore reaches the check made on saving, and it is that check the test is
        // about.
        w<QLineEdit>("txtZAddress")->setText(QStringLiteral("pbx"));
        answers->press(QMessageBox::Ok);
        save();
        QCOMPARE(answers->boxes,
                 QStringList{QStringLiteral(
                     "Errore di indirizzamento|L'indirizzo IP fornito per ZedaraziZID non è in un formato valido.")});
        QCOMPARE(w<QLineEdit>("txtZAddress")->text(), QLatin1String(pbxAddress));
        QVERIFY(dlg->isVisible());
        QCOMPARE(restart.count(), 0);
        QCOMPARE(fx->text(), before);
    }

    void restartQuestion_data()
    {
        // The field column names either a combo box or a line edit. For a combo box the value is a
        // position, for a line edit it is the text. The last column is the box expected, title
        // included.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("question");
        QTest::newRow("language") << "cbLanguage"
                                  << "1" << restartText(ZSettingsDialogTexts::textRestartMode);
        QTest::newRow("mode") << "cbLicense"
                              << "2" << restartText(ZSettingsDialogTexts::textRestartMode);
        QTest::newRow("transport") << "cbSipProto"
                                   << "1" << restartText(ZSettingsDialogTexts::textRestartSoftphone);
        QTest::newRow("user") << "txtUsername"
                              << "bob" << restartText(ZSettingsDialogTexts::textRestartSoftphone);
        QTest::newRow("password") << "txtPwd"
                                  << "n3w" << restartText(ZSettingsDialogTexts::textRestartSoftphone);
    }

    // A change of the main parameters asks first; No leaves everything unsaved.
    void restartQuestion()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, question);
        // No comes first and must leave the file unchanged. load() then starts the Yes pass with a
        // new dialog and a rewritten file, so nothing typed in the first pass can help the second.
        for (const bool yes : {false, true}) {
            load();
            // With a session up, a changed user or password asks as well;
            // connectionDataWithoutSession() covers the same fields without one and expects no
            // question.
            dlg->setCtiConnected(true);
            dlg->show();
            const QString before = fx->text();
            QSignalSpy restart(dlg.get(), &ZSettingsDialog::sigRestartRequested);
            // Looked up as a combo box first; for a line edit this gives null and the text is set
            // instead. The form exists already because the dialog was shown.
            if (auto *box = dlg->findChild<QComboBox *>(field))
                box->setCurrentIndex(value.toInt());
            else
                dlg->findChild<QLineEdit *>(field)->setText(value);
            // The answerer outlives the dialogs of both passes, so the records of the No pass have
            // to go before the Yes pass is compared.
            answers->boxes.clear();
            answers->buttons.clear();
            answers->press(yes ? QMessageBox::Yes : QMessageBox::No);
            save();
            QCOMPARE(answers->boxes, QStringList{question});
            QCOMPARE(answers->buttons, QStringList{QStringLiteral("Annulla,Salva e riavvia")});
            if (!yes) {
                // After No the dialog stays open with the user's input, so that it can still be
                // changed or cancelled.
                QVERIFY(dlg->isVisible());
                QCOMPARE(restart.count(), 0);
                QCOMPARE(fx->text(), before);
                continue;
            }
            // After Yes the dialog closes, the file is written and exactly one restart is asked
            // for, with true as its argument.
            QVERIFY(!dlg->isVisible());
            QCOMPARE(restart.count(), 1);
            QCOMPARE(restart.at(0).at(0).toBool(), true);
            if (field == QLatin1String("cbLanguage"))
                QCOMPARE(fx->read(QStringLiteral("CTI/Language")).toInt(), 1);
            if (field == QLatin1String("cbLicense"))
                QCOMPARE(fx->read(QStringLiteral("CTI/License")).toInt(), 2);
            // The row set position 1 of the box, and the file must hold the name found there, TLS.
            if (field == QLatin1String("cbSipProto"))
                QCOMPARE(fx->read(QStringLiteral("CTI/SIPProtocol")).toString(), QStringLiteral("TLS"));
            // The password is expected in the file in its hidden form. With a working credential
            // store a save keeps it out of the file, as tst_keyring.cpp shows, so this comparison
            // needs a run without one.
            if (field == QLatin1String("txtPwd"))
                QCOMPARE(fx->read(QStringLiteral("CTI/password")).toString(), SimpleObfuscator::hide(value));
            // A new user or mode leaves no account selected; a language change keeps it.
            const bool accountCleared = field == QLatin1String("txtUsername") || field == QLatin1String("cbLicense");
            QCOMPARE(fx->read(QStringLiteral("CTI/account")).toString(),
                     accountCleared ? QString() : QStringLiteral("201"));
        }
    }

    // Without a session, new connection data restart the window at once (the
    // restarted window connects); the language, the mode and the transport
    // still ask first. After a first run whose dialog was closed likewise.
    void connectionDataWithoutSession_data()
    {
        // The first column chooses how the dialog comes about: from a loaded file, or from a first
        // run whose dialog was cancelled. The last column tells whether the save puts a question
        // before the restart.
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asked");
        QTest::newRow("address") << false << "txtZAddress"
                                 << "10.0.0.9" << false;
        QTest::newRow("user") << false << "txtUsername"
                              << "bob" << false;
        QTest::newRow("password") << false << "txtPwd"
                                  << "n3w" << false;
        QTest::newRow("language") << false << "cbLanguage"
                                  << "1" << true;
        QTest::newRow("transport") << false << "cbSipProto"
                                   << "1" << true;
        QTest::newRow("first run closed, address") << true << "txtZAddress"
                                                   << "10.0.0.9" << false;
    }
    void connectionDataWithoutSession()
    {
        QFETCH(bool, firstRun);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, asked);
        if (firstRun) {
            // With no file written, init() opens a message box and then the dialog itself, and
            // returns only after both are closed. So both reactions are queued ahead: Ok for the
            // box, a click on Cancel for the dialog. As nothing was saved the store still counts
            // as being on its first run.
            dlg = std::make_unique<ZSettingsDialog>(ZctiConfig());
            answers->press(QMessageBox::Ok);
            answers->then([this](QWidget *) {
                w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
            });
            dlg->init();
            QVERIFY(dlg->isFirstRun());
            // Drops the first-run box, so that the count after the save covers only what the save
            // opened.
            answers->boxes.clear();
        } else {
            load();
        }
        dlg->show();
        QSignalSpy restart(dlg.get(), &ZSettingsDialog::sigRestartRequested);
        if (auto *box = dlg->findChild<QComboBox *>(field))
            box->setCurrentIndex(value.toInt());
        else
            dlg->findChild<QLineEdit *>(field)->setText(value);
        // An answer is queued only where a box is expected; a needless one would be left over and
        // fail cleanup().
        if (asked)
            answers->press(QMessageBox::Yes);
        save();
        QCOMPARE(answers->boxes.size(), asked ? 1 : 0);
        // Asked or not, the save ends in one restart request and a closed dialog; the question
        // merely comes before it.
        QCOMPARE(restart.count(), 1);
        QVERIFY(!dlg->isVisible());
        if (field == QLatin1String("txtZAddress"))
            QCOMPARE(fx->read(QStringLiteral("CTI/Zaddress")).toString(), value);
        if (field == QLatin1String("txtUsername"))
            QCOMPARE(fx->read(QStringLiteral("CTI/user")).toString(), value);
        if (field == QLatin1String("txtPwd"))
            QCOMPARE(fx->read(QStringLiteral("CTI/password")).toString(), SimpleObfuscator::hide(value));
    }

    void pbxAddressChange()
    {
        load();
        // The session makes this save ask, which is why a Yes is queued below.
        dlg->setCtiConnected(true);
        dlg->show();
        w<QLineEdit>("txtZAddress")->setText(QStringLiteral("new.example:5040"));
        answers->press(QMessageBox::Yes);
        save();
        QCOMPARE(dlg->getZAddress(), QStringLiteral("new.example:5040"));
        // The registrar follows the PBX address but drops its port: new.example:5040 gives
        // new.example, replacing the reg.example that load() wrote. Account 201 belonged to the
        // old address and is cleared, both in memory and in the file.
        QCOMPARE(dlg->getSipRegistrarAddress(), QStringLiteral("new.example"));
        QCOMPARE(dlg->getSelectedAccount(), QString());
        QCOMPARE(fx->read(QStringLiteral("CTI/Zaddress")).toString(), QStringLiteral("new.example:5040"));
        QCOMPARE(fx->read(QStringLiteral("CTI/SIPRegistrarAddress")).toString(), QStringLiteral("new.example"));
        QCOMPARE(fx->read(QStringLiteral("CTI/account")).toString(), QString());
    }

    // The password field: a saved password is never shown; what is typed into
    // an emptied field may be.
    void passwordField()
    {
        load();
        // exec() blocks until the dialog closes, so everything to be done in the open dialog is
        // queued here and runs from within that call. The save at its end is what lets exec()
        // return Accepted.
        answers->then([this](QWidget *) {
            auto *show = w<QCheckBox>("chkShowPass");
            auto *pwd = w<QLineEdit>("txtPwd");
            // The field is empty from the start, because the saved password is not put into it,
            // and the box is off. Typing a character and deleting it leaves the field just as
            // empty but now edited, and that is what enables the box.
            QVERIFY(!show->isEnabled());
            QVERIFY(!show->isChecked());
            QTest::keyClicks(pwd, QStringLiteral("x"));
            QTest::keyClick(pwd, Qt::Key_Backspace);
            QVERIFY(show->isEnabled());
            QTest::keyClicks(pwd, QStringLiteral("pw"));
            // The click goes to the left edge at half height, onto the box itself. The widget may
            // be wider than its text, and a click in its empty middle would not toggle it.
            QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, QPoint(4, show->height() / 2));
            QVERIFY(show->isChecked());
            QCOMPARE(pwd->echoMode(), QLineEdit::Normal);
            QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, QPoint(4, show->height() / 2));
            QCOMPARE(pwd->echoMode(), QLineEdit::Password);
            // The same password as before needs no restart.
            save();
        });
        QSignalSpy restart(dlg.get(), &ZSettingsDialog::sigRestartRequested);
        QCOMPARE(dlg->exec(), int(QDialog::Accepted));
        QCOMPARE(restart.count(), 0);
        QVERIFY(answers->boxes.isEmpty());
        QCOMPARE(dlg->getZPassword(), QStringLiteral("pw"));

        // An empty field keeps the stored password.
        dlg->show();
        save();
        QCOMPARE(dlg->getZPassword(), QStringLiteral("pw"));
        QCOMPARE(fx->read(QStringLiteral("CTI/password")).toString(), SimpleObfuscator::hide(QStringLiteral("pw")));
    }

    void singleChangeSignals_data()
    {
        // The last column marks the one row that must also raise the copy-to-call signal, in
        // addition to the services signal common to all rows.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("copy2call");
        QTest::newRow("copy-to-call") << "chkCopy2CallEnabled"
                                      << "CTI/CopyToCall" << true;
        QTest::newRow("start minimized") << "cbStartMinimized"
                                         << "CTI/startMinimized" << false;
        QTest::newRow("extension actions") << "cbExtenAction"
                                           << "CTI/actionsToExten" << false;
        QTest::newRow("outbound actions") << "cbOutboundAction"
                                          << "CTI/outboundActions" << false;
        QTest::newRow("c2c actions") << "cbC2cAction"
                                     << "CTI/actionsOnC2c" << false;
        QTest::newRow("address book") << "cbOutlookImport"
                                      << "CTI/importOutlookContacts" << false;
        QTest::newRow("popup") << "chkPopup"
                               << "CTI/PopupCall" << false;
        QTest::newRow("pause on logout") << "chkPauseOnLogoff"
                                         << "CTI/PauseOnLogoff" << false;
        QTest::newRow("pause on queue call") << "chkPauseOnQueueAnswer"
                                             << "CTI/PauseOnIncomingCall" << false;
    }

    // One service box: saved without a question, one services signal.
    void singleChangeSignals()
    {
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(bool, copy2call);
        load();
        // A form without a mode has the copy-to-call box disabled; in desk phone mode both it and
        // the address book box are enabled, as updateAppMode() checks.
        dlg->updateAppMode(ZSETTINGS::AppModeDeskPhone);
        dlg->show();
        auto *check = dlg->findChild<QCheckBox *>(box);
        // The box is flipped from whatever state it loads in, so the rows don't depend on the
        // defaults.
        const bool before = check->isChecked();
        QSignalSpy services(dlg.get(), &ZSettingsDialog::sigZctiServicesChanged);
        QSignalSpy toggled(dlg.get(), &ZSettingsDialog::sigCopy2CallToggled);
        QSignalSpy sip(dlg.get(), &ZSettingsDialog::sigSipSettingsChanged);
        QSignalSpy updates(dlg.get(), &ZSettingsDialog::sigUpdatesSettingsChanged);
        QSignalSpy cdr(dlg.get(), &ZSettingsDialog::sigCdrSettingsChanged);
        QSignalSpy audio(dlg.get(), &ZSettingsDialog::sigAudioDeviceChanged);
        QSignalSpy restart(dlg.get(), &ZSettingsDialog::sigRestartRequested);
        check->setChecked(!before);
        save();
        QVERIFY(answers->boxes.isEmpty());
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(services.count(), 1);
        QCOMPARE(toggled.count(), copy2call ? 1 : 0);
        if (copy2call)
            QCOMPARE(toggled.at(0).at(0).toBool(), !before);
        // Counts can't be negative, so a sum of zero proves that each of the five other signals
        // stayed silent.
        QCOMPARE(sip.count() + updates.count() + cdr.count() + audio.count() + restart.count(), 0);
        // The file keeps these boxes as 1 and 0; a box that was on before is off now and must read
        // 0.
        QCOMPARE(fx->read(key).toInt(), before ? 0 : 1);
    }

    void cdrDaysAndUpdates()
    {
        // With -1 the timer box starts unchecked, which the first save needs: it changes the
        // minutes while they don't count.
        load({{QStringLiteral("CTI/checkUpdatesTimeoutMins"), -1}});
        dlg->show();
        QSignalSpy cdr(dlg.get(), &ZSettingsDialog::sigCdrSettingsChanged);
        QSignalSpy updates(dlg.get(), &ZSettingsDialog::sigUpdatesSettingsChanged);
        QSignalSpy services(dlg.get(), &ZSettingsDialog::sigZctiServicesChanged);
        // The minutes field counts only while its timer box is checked.
        w<QSpinBox>("spinCheckUpdatesMinutes")->setValue(120);
        w<QSpinBox>("spinMaxCdrViewDays")->setValue(9);
        save();
        // Only the call-history days have changed in effect. The 120 minutes raise no signal
        // because the timer is still off.
        QCOMPARE(cdr.count(), 1);
        QCOMPARE(updates.count(), 0);
        QCOMPARE(services.count(), 0);
        QCOMPARE(fx->read(QStringLiteral("CTI/maxCdrViewDays")).toInt(), 9);
        QCOMPARE(dlg->getMaxCdrViewDays(), 9);

        dlg->show();
        w<QCheckBox>("chkCheckUpdatesAtTimer")->setChecked(true);
        w<QCheckBox>("chkCheckUpdatesAtStartup")->setChecked(false);
        save();
        // Timer and startup check both changed, yet one save gives one updates signal. The spies
        // count over both saves, so the 1 for the call history below stems from the first.
        QCOMPARE(updates.count(), 1);
        QCOMPARE(cdr.count(), 1);
        // The 120 was entered before the first save. It stayed in the field although it did not
        // count then, and takes effect once the timer box is checked.
        QCOMPARE(dlg->checkUpdatesTimeoutMinutes(), 120);
        QVERIFY(!dlg->isCheckUpdatesAtStartupEnabled());
        QCOMPARE(fx->read(QStringLiteral("CTI/checkUpdatesTimeoutMins")).toInt(), 120);
        QCOMPARE(fx->read(QStringLiteral("CTI/checkUpdatesAtStartup")).toInt(), 0);
    }

    void cancelRestoresTheForm()
    {
        load();
        dlg->show();
        w<QLineEdit>("txtUsername")->setText(QStringLiteral("typed"));
        w<QCheckBox>("chkPopup")->setChecked(false);
        // Opens the action editor too, so that Cancel has three things to undo: a text, a check
        // box and an editor left open.
        w<QPushButton>("pbAddAction")->click();
        w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QCOMPARE(w<QLineEdit>("txtUsername")->text(), QStringLiteral("alice"));
        QVERIFY(w<QCheckBox>("chkPopup")->isChecked());
        QVERIFY(!w<QGroupBox>("gbSetAction")->isEnabled());
        // The setting itself, not just its check box, must still have the loaded value.
        QVERIFY(dlg->isPopupCallEnabled());
    }

    // On the first run the connection data are saved without a restart question.
    void firstRunSavesTheConnectionData()
    {
        dlg = std::make_unique<ZSettingsDialog>(ZctiConfig());
        // init() shows a message box ahead of the dialog, so the Ok is queued before the function
        // that fills the form. The save inside that function closes the dialog and lets init()
        // return.
        answers->press(QMessageBox::Ok);
        answers->then([this](QWidget *) {
            w<QLineEdit>("txtZAddress")->setText(QStringLiteral("10.0.0.1"));
            w<QLineEdit>("txtUsername")->setText(QStringLiteral("carol@acme"));
            w<QLineEdit>("txtPwd")->setText(QStringLiteral("first"));
            save();
        });
        QSignalSpy restart(dlg.get(), &ZSettingsDialog::sigRestartRequested);
        dlg->init();
        // The one box is the notice at the start. A restart question would make it two and would
        // find no answer queued.
        QCOMPARE(answers->boxes.size(), 1);
        QCOMPARE(restart.count(), 0);
        QVERIFY(!dlg->isFirstRun());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(fx->read(QStringLiteral("CTI/Zaddress")).toString(), QStringLiteral("10.0.0.1"));
        QCOMPARE(fx->read(QStringLiteral("CTI/user")).toString(), QStringLiteral("carol@acme"));
        QCOMPARE(fx->read(QStringLiteral("CTI/password")).toString(), SimpleObfuscator::hide(QStringLiteral("first")));
        // The registrar follows the PBX address when the file is read again.
        ZSettingsDialog again{ZctiConfig()};
        again.init();
        QCOMPARE(again.getSipRegistrarAddress(), QStringLiteral("10.0.0.1"));
        QCOMPARE(again.getZPassword(), QStringLiteral("first"));
    }

    // The first run's dialog, typed into from where its focus starts, saves
    // the file that a later save of the same data writes, key by key: the
    // loader's defaults for all that was not entered.
    void firstRunSaveWritesTheFileOfALaterSave()
    {
        // Reads the file into a sorted map of key and text, opened anew on each call so that it
        // shows the latest save. Values are compared as text, which leaves aside the type each had
        // when it was written.
        const auto keys = [this] {
            QSettings file(fx->file(), QSettings::IniFormat);
            QMap<QString, QString> all;
            for (const QString &k : file.allKeys())
                all.insert(k, file.value(k).toString());
            return all;
        };
        dlg = std::make_unique<ZSettingsDialog>(ZctiConfig());
        answers->press(QMessageBox::Ok);
        QString focusedFirst;
        answers->then([this, &focusedFirst](QWidget *) {
            // Focus arrives some time after the window opens, so the check is repeated until a
            // widget has it.
            QTRY_VERIFY(QApplication::focusWidget());
            focusedFirst = QApplication::focusWidget()->objectName();
            // With the focus elsewhere the texts would land in the wrong fields. The dialog is
            // cancelled instead, which lets init() return, and the comparison after it then names
            // the widget that had the focus.
            if (focusedFirst != QLatin1String("txtZAddress")) {
                w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            // Each text goes to the widget that has the focus, and Tab moves on. This tests the
            // tab order as well: only if it runs from address to user to password do the three
            // keys compared below hold the right values.
            for (const char *text : {"10.0.0.1", "carol", "first"}) {
                QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            save();
        });
        dlg->init();
        QCOMPARE(focusedFirst, QStringLiteral("txtZAddress"));
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const QMap<QString, QString> first = keys();
        QCOMPARE(first.value(QStringLiteral("CTI/Zaddress")), QStringLiteral("10.0.0.1"));
        QCOMPARE(first.value(QStringLiteral("CTI/user")), QStringLiteral("carol"));
        QCOMPARE(first.value(QStringLiteral("CTI/password")), SimpleObfuscator::hide(QStringLiteral("first")));
        // The defaults: every call-history filter on, each refresh period its default and so not written.
        QCOMPARE(first.value(QStringLiteral("CTI/cdrFilterValue")), QStringLiteral("1023"));
        for (const QString &k : first.keys())
            QVERIFY2(!k.endsWith(QLatin1String("RefreshTimeoutSecs")), qPrintable(k));

        // A second store loads the file and saves it again with nothing changed, which gives the
        // reference to compare the first save with.
        ZSettingsDialog later{ZctiConfig()};
        later.init();
        QCOMPARE(int(later.getCdrFilterValue()), 1023);
        const ZctiConfig config = later.getConfig();
        // The file holds none of these periods, so the numbers here, in seconds, come from the
        // loader's defaults.
        QCOMPARE(config.contactsRefreshTimeoutSecs, quint16(600));
        QCOMPARE(config.cdrRefreshTimeoutSecs, quint16(90));
        QCOMPARE(config.codecOrderRefreshTimeoutSecs, quint16(30));
        QCOMPARE(config.identitiesRefreshTimeoutSecs, quint16(300));
        QCOMPARE(config.queueStatsRefreshTimeoutSecs, quint16(300));
        later.saveParameters();
        const QMap<QString, QString> again = keys();
        // The loop names the first key whose value differs. A key missing from the first save
        // reads as empty there and could pass for one with an empty value, so the key lists are
        // compared afterwards; that also finds keys that only the first save wrote.
        for (auto it = again.cbegin(); it != again.cend(); ++it)
            QVERIFY2(first.value(it.key()) == it.value(), qPrintable(it.key() + QLatin1String(" differs")));
        QCOMPARE(first.keys(), again.keys());
    }

    // The main window tells the store its mode, accounts, devices and codecs
    // after login, when the form may not exist yet: the dialog that opens
    // later shows the same as one whose form was there when it was told.
    void toldBeforeTheFormShowsOnceItOpens_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("softphone") << int(ZSETTINGS::AppModeSoftphone);
        QTest::newRow("desk phone") << int(ZSETTINGS::AppModeDeskPhone);
        QTest::newRow("CTI only") << int(ZSETTINGS::AppModeCtiOnly);
    }

    void toldBeforeTheFormShowsOnceItOpens()
    {
        QFETCH(int, mode);
        IdentityEntry first, second;
        first.name = QStringLiteral("201");
        second.name = QStringLiteral("202");
        // Tells a dialog all that the main window would. It must not use w(), since a lookup
        // builds the form and would spoil the case in which none exists.
        const auto tell = [&](ZSettingsDialog &d) {
            d.updateAppMode(ZSETTINGS::AppMode(mode));
            d.setAccountList({first, second});
            d.setSelectedAccount(QStringLiteral("202"));
            d.setPauseSettingsEnabled(true);
            d.populateAudioDevices({QStringLiteral("mic A"), QStringLiteral("mic B")},
                                   {QStringLiteral("out A"), QStringLiteral("out B")});
            d.updateDisplayedCodecs({QStringLiteral("opus"), QStringLiteral("PCMA")});
        };
        // Puts everything that the told values influence into one list of texts, so that two
        // dialogs can be compared at once. An enabled box appears as its name followed by 1, a
        // disabled one by 0, and selected accounts by their row.
        const auto shown = [this] {
            QStringList out = tabTexts();
            out << QString::number(w<QComboBox>("cbLicense")->currentIndex()) << w<QLineEdit>("txtZAddress")->text()
                << w<QLineEdit>("txtCodec")->text();
            for (const char *box :
                 {"chkPauseOnLogoff", "chkPauseOnQueueAnswer", "cbOutlookImport", "chkCopy2CallEnabled"})
                out << QStringLiteral("%1 %2").arg(QLatin1String(box)).arg(w<QCheckBox>(box)->isEnabled());
            for (const char *box : {"cbMicDev", "cbSpkDev", "cbRingDev"}) {
                auto *devices = w<QComboBox>(box);
                out << QString::number(devices->count()) << devices->currentText();
            }
            auto *rows = w<QListWidget>("lstAccounts");
            out << QString::number(rows->count());
            for (QListWidgetItem *item : rows->selectedItems())
                out << QString::number(rows->row(item));
            return out;
        };

        load();
        // Checked before and after telling: neither loading the file nor taking the values may
        // build the form, otherwise both halves of the test would try the same case.
        QVERIFY(!ZSettingsDialogTest::hasForm(*dlg));
        tell(*dlg);
        QVERIFY(!ZSettingsDialogTest::hasForm(*dlg));
        // The form is built here, by the first lookup within shown(), and has to pick up what was
        // told before.
        const QStringList toldFirst = shown();

        // The comparison needs a dialog with no history, so load() replaces the first one and its
        // form is built before it is told.
        load();
        ZSettingsDialogTest::buildForm(*dlg);
        tell(*dlg);
        QCOMPARE(toldFirst, shown());
        // Two equal lists could also both lack the told values; one text known in advance, the
        // codecs numbered from 1, rules that out.
        QVERIFY2(toldFirst.contains(QStringLiteral("1. opus | 2. PCMA")), qPrintable(toldFirst.join(QLatin1Char('|'))));
    }

    void updateAppMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("addressBook");
        // The account list stands second in the two modes that have accounts, and the softphone
        // page comes last in softphone mode only. The mode numbers 0, 1 and 2 are also the
        // positions in the licence box, which the test compares with the same number.
        const QString cti = QStringLiteral("Impostazioni CTI"), accounts = QStringLiteral("Lista account"),
                      actions = QStringLiteral("Azioni automatiche"), advanced = QStringLiteral("Avanzate"),
                      softphone = QStringLiteral("Impostazioni Softphone");
        QTest::newRow("cti only") << 0 << QStringList{cti, actions, advanced} << false;
        QTest::newRow("desk phone") << 1 << QStringList{cti, accounts, actions, advanced} << true;
        QTest::newRow("softphone") << 2 << QStringList{cti, accounts, actions, advanced, softphone} << true;
    }

    void updateAppMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, tabs);
        QFETCH(bool, addressBook);
        load();
        // From every mode to every other one.
        for (int from : {0, 1, 2}) {
            // The pass where both modes are equal sets the same mode twice, and pages must not be
            // added a second time by it. The other passes check that pages of the earlier mode go
            // and missing ones come back at their proper place.
            dlg->updateAppMode(ZSETTINGS::AppMode(from));
            dlg->updateAppMode(ZSETTINGS::AppMode(mode));
            QCOMPARE(tabTexts(), tabs);
            QCOMPARE(w<QComboBox>("cbLicense")->currentIndex(), mode);
            QVERIFY(w<QCheckBox>("chkCopy2CallEnabled")->isEnabled());
            QCOMPARE(w<QCheckBox>("cbOutlookImport")->isEnabled(), addressBook);
            QCOMPARE(dlg->getSelectedAppMode(), mode);
        }
        // 7 is none of the modes: the pages must stay as the last valid mode left them.
        dlg->updateAppMode(ZSETTINGS::AppMode(7));
        QCOMPARE(tabTexts(), tabs);
    }

    // Every tab title shows whole, without scroll arrows, in each language
    // and text size.
    void tabBarFitsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("increment");
        // Makes six rows, three languages at two text sizes. Italian is the language of the source
        // texts and so has an empty translation name, for which no translator is loaded.
        for (int increment : {0, 1}) {
            const QByteArray size = increment ? " enlarged" : " normal";
            QTest::newRow("it" + size) << QString() << increment;
            QTest::newRow("en" + size) << QStringLiteral(":/languages/english.qm") << increment;
            QTest::newRow("es" + size) << QStringLiteral(":/languages/spanish.qm") << increment;
        }
    }

    void tabBarFitsInEveryLanguage()
    {
        QFETCH(QString, translation);
        QFETCH(int, increment);
        QTranslator translator;
        if (!translation.isEmpty()) {
            QVERIFY(translator.load(translation));
            QCoreApplication::installTranslator(&translator);
        }
        // The text size is a setting of the whole program and not of the dialog, so the old value
        // is kept here and put back at the end; otherwise later tests would run with larger text.
        const int before = ZSETTINGS::getFontSizeIncrement();
        ZSETTINGS::setFontSizeIncrement(increment);
        // Text size and translator are in place before the dialog is made, so its form is laid out
        // with the texts and font that are to be measured.
        load();
        dlg->retranslateUi();
        dlg->show();
        // Sizes are settled only once the window is on screen; measured earlier they would not be
        // those the user sees.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QTabBar *bar = w<QTabWidget>("tabWidget")->tabBar();
        // When tabs don't fit, the bar scrolls and some tab rectangles lie outside it. The size
        // hint is compared as well, since a bar narrower than its hint would need the scroll
        // arrows.
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
        QVERIFY(bar->sizeHint().width() <= bar->width());
        auto *password = w<QLineEdit>("txtPwd");
        QVERIFY(!password->placeholderText().isEmpty());
        // Eight pixels are kept free for the frame and margins of the field: a field 300 wide may
        // hold a placeholder of at most 292. A longer one would be cut off.
        QVERIFY2(password->fontMetrics().horizontalAdvance(password->placeholderText()) <= password->width() - 8,
                 qPrintable(password->placeholderText()));
        // The field has to end before the show-password box begins, whatever the length of the
        // translated texts.
        QVERIFY(password->geometry().right() < w<QCheckBox>("chkShowPass")->geometry().left());
        // Labels and check boxes of the first page show their whole text.
        QWidget *page = w<QTabWidget>("tabWidget")->widget(0);
        // Boxes not shown have no meaningful width and are passed over; for the others a width
        // below the size hint means a cut text.
        for (QAbstractButton *box : page->findChildren<QCheckBox *>())
            QVERIFY2(!box->isVisible() || box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        // Wrapped labels are left out too, because they may be narrower than their hint and
        // continue on the next line.
        for (QLabel *label : page->findChildren<QLabel *>())
            QVERIFY2(!label->isVisible() || label->wordWrap() || label->width() >= label->sizeHint().width(),
                     qPrintable(label->text()));
        // Hidden first, so that the open window is not laid out again when the text size goes
        // back.
        dlg->hide();
        ZSETTINGS::setFontSizeIncrement(before);
        QCoreApplication::removeTranslator(&translator);
    }

    // On a screen smaller than the dialog (the offscreen 800x600, or 400x300
    // logical at 200 %) the dialog lies within the free area, its pages
    // scroll and the buttons stay in sight.
    void dialogFitsTheScreen()
    {
        load();
        // Placed partly off the screen on purpose: showing the dialog has to bring it back into
        // the free area.
        dlg->move(-50, -80);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        const QRect area = dlg->windowHandle()->screen()->availableGeometry();
        // The frame geometry includes the title bar, which has to be reachable too, while the
        // available area leaves out panels and docks.
        const QRect frame = dlg->frameGeometry();
        QVERIFY2(area.contains(frame),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(area.width())
                                .arg(area.height())));
        for (auto button : {QDialogButtonBox::Save, QDialogButtonBox::Cancel}) {
            QPushButton *b = w<QDialogButtonBox>("buttonBox")->button(button);
            QVERIFY(b->isVisible());
            // Each button is checked twice, in screen coordinates against the free area and in
            // dialog coordinates against the dialog. The second check finds a button that lies on
            // the screen but is cut off by the dialog's edge.
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            QVERIFY2(area.contains(r), qPrintable(b->text()));
            QVERIFY(dlg->rect().contains(QRect(b->mapTo(dlg.get(), QPoint(0, 0)), b->size())));
        }
        // Every control of the first page can be scrolled to.
        auto *address = w<QLineEdit>("txtZAddress");
        // Climbs from the address field through its parents until a scroll area turns up, or ends
        // with null if the page is in none.
        QScrollArea *scroller = nullptr;
        for (QWidget *up = address->parentWidget(); up && !scroller; up = up->parentWidget())
            scroller = qobject_cast<QScrollArea *>(up);
        QVERIFY(scroller);
        // Whether scrolling is needed depends on the screen, so it is worked out here. A page that
        // needs at least 500 pixels in a viewport of 400 must have a scroll range; one that needs
        // 300 must have none. The test thus holds on large and small screens alike.
        const bool tooSmall = scroller->widget()->minimumSizeHint().height() > scroller->viewport()->height();
        QCOMPARE(scroller->verticalScrollBar()->maximum() > 0, tooSmall);
        // This box is taken as a control far enough down the first page that it can't be reached
        // without scrolling when the page is too tall.
        scroller->ensureWidgetVisible(w<QCheckBox>("cbStartMinimized"));
        QVERIFY(scroller->verticalScrollBar()->value() > 0 || !tooSmall);
        dlg->hide();
    }

    void chooseAccountOpensTheAccountTab()
    {
        load();
        // Without a mode that has accounts there would be no account page; in desk phone mode it
        // is at position 1.
        dlg->updateAppMode(ZSETTINGS::AppModeDeskPhone);
        // No page has this number, so a dialog that did not open fails the comparison. The queued
        // function notes the page and then rejects the dialog, without which chooseAccount() would
        // not return.
        int shown = -1;
        answers->then([&](QWidget *) {
            shown = w<QTabWidget>("tabWidget")->currentIndex();
            dlg->reject();
        });
        dlg->chooseAccount();
        QCOMPARE(shown, 1);
        answers->then([&](QWidget *) {
            shown = w<QTabWidget>("tabWidget")->currentIndex();
            dlg->reject();
        });
        // The last dialog was left at the account page; opened the ordinary way it must start at
        // the first page again.
        dlg->openDialog();
        QCOMPARE(shown, 0);
    }

    void accountQuestion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("ua");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("question");
        // The first two rows ask and the other two don't: a desk phone account should have a
        // terminal, a softphone account should have none. Here an address is given but no terminal
        // name and the line still counts as unused, so the name decides. An empty question means
        // that no box is expected.
        QTest::newRow("desk phone, line unused") << 1 << ""
                                                 << "10.0.0.7"
                                                 << QStringLiteral(
                                                        "Account non in uso|L'account selezionato non e' utilizzato da "
                                                        "nessun terminale.\nSei sicuro di volerlo utilizzare?");
        QTest::newRow("softphone, line in use") << 2 << "Desk/2.0"
                                                << "10.0.0.7"
                                                << QStringLiteral(
                                                       "Account gia' in uso|L'account selezionato e' gia' utilizzato "
                                                       "dal terminale:\nDesk/2.0.\nSei sicuro di volerlo utilizzare?");
        QTest::newRow("desk phone, line in use") << 1 << "Desk/2.0"
                                                 << "10.0.0.7" << QString();
        QTest::newRow("softphone, line unused") << 2 << ""
                                                << "" << QString();
    }

    void accountQuestion()
    {
        QFETCH(int, mode);
        QFETCH(QString, ua);
        QFETCH(QString, ip);
        QFETCH(QString, question);
        // Rows without a question go through the same steps twice with the same outcome; for the
        // others No and Yes are tried in turn, each on a newly loaded dialog.
        for (const bool yes : {false, true}) {
            load();
            dlg->updateAppMode(ZSETTINGS::AppMode(mode));
            IdentityEntry current, other;
            current.name = QStringLiteral("201");
            other.name = QStringLiteral("202");
            other.ua = ua;
            other.ip = ip;
            // The file selects 201, which is row 0 of this list, so choosing row 1 below is a
            // change of account.
            dlg->setAccountList({current, other});
            dlg->show();
            w<QListWidget>("lstAccounts")->setCurrentRow(1);
            QSignalSpy sip(dlg.get(), &ZSettingsDialog::sigSipSettingsChanged);
            answers->boxes.clear();
            if (!question.isEmpty())
                answers->press(yes ? QMessageBox::Yes : QMessageBox::No);
            save();
            QCOMPARE(answers->boxes, question.isEmpty() ? QStringList() : QStringList{question});
            // The new account is taken if the user agreed or was not asked. All that follows hangs
            // on this: the selected account, one SIP signal or none, the closed dialog and the
            // account in the file. After No, 201 stays everywhere and the dialog remains open.
            const bool taken = yes || question.isEmpty();
            QCOMPARE(dlg->getSelectedAccount(), taken ? QStringLiteral("202") : QStringLiteral("201"));
            QCOMPARE(sip.count(), taken ? 1 : 0);
            QCOMPARE(dlg->isVisible(), !taken);
            QCOMPARE(fx->read(QStringLiteral("CTI/account")).toString(),
                     taken ? QStringLiteral("202") : QStringLiteral("201"));
        }
    }

    void softphonePage()
    {
        // The saved devices are among those announced below, so all three boxes have a selection
        // and only a deliberate change counts as one.
        load({{QStringLiteral("CTI/micdevice"), QStringLiteral("Mic A")},
              {QStringLiteral("CTI/spkdevice"), QStringLiteral("Out A")},
              {QStringLiteral("CTI/ringdevice"), QStringLiteral("Out A")}});
        dlg->updateAppMode(ZSETTINGS::AppModeSoftphone);
        dlg->populateAudioDevices({QStringLiteral("Mic A"), QStringLiteral("Mic B")},
                                  {QStringLiteral("Out A"), QStringLiteral("Out B")});
        dlg->show();
        QSignalSpy audio(dlg.get(), &ZSettingsDialog::sigAudioDeviceChanged);
        QSignalSpy sip(dlg.get(), &ZSettingsDialog::sigSipSettingsChanged);

        // An invalid registrar is reported and reset; the save goes on.
        w<QLineEdit>("txtSipAddress")->setText(QStringLiteral("registrar"));
        // Changed together with the invalid registrar to show that the rest of the page is still
        // saved, unlike with an invalid PBX address, which stops the whole save.
        w<QComboBox>("cbMicDev")->setCurrentIndex(1);
        answers->press(QMessageBox::Ok);
        save();
        QCOMPARE(answers->boxes,
                 QStringList{QStringLiteral(
                     "Errore di indirizzamento|L'indirizzo IP fornito per il server SIP non è in un formato valido.")});
        // The new microphone gives one audio signal. The registrar went back to its old value, so
        // there is no change left that would raise a SIP signal.
        QCOMPARE(audio.count(), 1);
        QCOMPARE(sip.count(), 0);
        QCOMPARE(dlg->getSipRegistrarAddress(), QStringLiteral("reg.example"));
        QCOMPARE(fx->read(QStringLiteral("CTI/micdevice")).toString(), QStringLiteral("Mic B"));
        QCOMPARE(fx->read(QStringLiteral("CTI/spkdevice")).toString(), QStringLiteral("Out A"));

        dlg->show();
        w<QLineEdit>("txtSipAddress")->setText(QStringLiteral("10.9.9.9:5062"));
        w<QCheckBox>("cbUseLocalSIPRegistrar")->setChecked(true);
        save();
        // Address and local registrar changed together but give one signal, and the spy stood at 0
        // after the first save. The new address carries a port, which is kept here as it was
        // entered.
        QCOMPARE(sip.count(), 1);
        QCOMPARE(fx->read(QStringLiteral("CTI/SIPRegistrarAddress")).toString(), QStringLiteral("10.9.9.9:5062"));
        // Written as the word true, unlike the service boxes, whose keys hold 0 or 1.
        QCOMPARE(fx->read(QStringLiteral("CTI/useLocalSipRegistrar")).toString(), QStringLiteral("true"));
    }

    void certificates()
    {
        load();
        QTemporaryDir source;
        for (const char *name : {"a.pem", "b.crt"}) {
            QFile f(source.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file holds its own name, so the copy can be recognised by its content.
            f.write("certificate ");
            f.write(name);
        }
        const QString certs = ZSETTINGS::getCertsDirPath();
        {
            // An older a.pem is already in place, so the copy has to replace it, and the content
            // read back below tells the new file from the old.
            QFile old(certs + QStringLiteral("/a.pem"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // A folder where b.crt should go: that copy fails.
        QVERIFY(QDir().mkpath(certs + QStringLiteral("/b.crt/keep")));

        // Stands in for the user in the file window. The name field is found by its object name
        // inside Qt's own file dialog, so a native one would not do. Several names are given in
        // quotes with a blank between them, as that dialog writes them itself. accept() is
        // protected there and can only be called through the meta object.
        answers->then([&](QWidget *window) {
            auto *files = qobject_cast<QFileDialog *>(window);
            QVERIFY(files);
            QCOMPARE(files->nameFilters(), QStringList{QStringLiteral("*.pem *.crt")});
            files->setDirectory(source.path());
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("\"a.pem\" \"b.crt\""));
            QMetaObject::invokeMethod(files, "accept");
        });
        // Two boxes follow the file window, so two answers are queued: one for the report of
        // failed copies and one for the notice that certificates were added.
        answers->press(QMessageBox::Ok);
        answers->press(QMessageBox::Ok);
        dlg->show();
        w<QPushButton>("btnLoadCertificate")->click();
        // Both boxes appear, the failure first: b.crt could not be copied, but that did not keep
        // a.pem from being added.
        QCOMPARE(answers->boxes,
                 (QStringList{QStringLiteral("ZCTI4|Errore durante la copia dei seguenti certificati:<br>  b.crt"),
                              QStringLiteral("ZCTI4|Sono stati aggiunti dei nuovi certificati; riavviare "
                                             "l'applicativo per renderli operativi")}));
        QFile copied(certs + QStringLiteral("/a.pem"));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), QByteArray("certificate a.pem"));
        // Log lines are matched whole, including the double blanks between their parts, so a
        // change in how the messages are put together shows up here.
        QVERIFY(fx->logLines().contains(QStringLiteral("100 Updating previous copy of certificate  a.pem")));
        QVERIFY(fx->logLines().contains(
            QStringLiteral("1000 Copying  %1  to  %2").arg(source.filePath(QStringLiteral("a.pem")), certs)));

        // Cancelled: nothing is copied and nothing is said.
        answers->boxes.clear();
        answers->then([](QWidget *window) {
            qobject_cast<QDialog *>(window)->reject();
        });
        w<QPushButton>("btnLoadCertificate")->click();
        QVERIFY(answers->boxes.isEmpty());
    }

    // This build registers no global hot key: the keys typed are refused and put back.
    void hotKeysRefused()
    {
        // Sets ALT and 5 as the saved keys, both different from the CTRL and K chosen in the form,
        // so that putting them back can be told from leaving the form as it was.
        load({{QStringLiteral("CTI/rapidCallMods"), QStringLiteral("ALT")},
              {QStringLiteral("CTI/rapidCallKey"), QStringLiteral("5")}});
        w<QComboBox>("cbRapidCallModifier")->setCurrentIndex(0);
        w<QLineEdit>("leRapidCallKey")->setText(QStringLiteral("K"));
        answers->press(QMessageBox::Ok);
        // Tries to register the keys of the form, which fails, reports it and restores the form;
        // the box opens inside this call.
        dlg->resetHotKeys();
        QCOMPARE(
            answers->boxes,
            QStringList{QStringLiteral("Tasti di scelta rapida non validi|I seguenti tasti di scelta rapida non sono "
                                       "validi o non è stato possibile registrarli sul sistema: \n\nChiamata "
                                       "rapida\n\nVerranno ripristinati i valori precedenti.")});
        QCOMPARE(w<QComboBox>("cbRapidCallModifier")->currentText(), QStringLiteral("ALT"));
        QCOMPARE(w<QLineEdit>("leRapidCallKey")->text(), QStringLiteral("5"));
        const QStringList log = fx->logLines();
        QVERIFY(log.contains(QStringLiteral("1000 Unregistering rapid CALL shortcut...")));
        // The form names CTRL only, but SHIFT is part of the shortcut as well: CTRL and K become
        // SHIFT+CTRL+K.
        QVERIFY(log.contains(QStringLiteral("1000 Updating rapid CALL shortcut to SHIFT+CTRL+K")));
        QVERIFY(log.contains(
            QStringLiteral("100 Cannot change settings due to these invalid shortcuts:  Chiamata rapida\n")));
        QVERIFY(!dlg->isCopyToCallEnabled() || !dlg->isSystemShortcutsEnabled());
    }

    void actionsTable()
    {
        // The second action has an event and a type outside the known ones, which are 0 to 2 and 0
        // to 1. It must be listed with empty short names instead of being dropped or stopping the
        // load.
        load({{QStringLiteral("ACTIONS/1/event"), 1},
              {QStringLiteral("ACTIONS/1/actionType"), 1},
              {QStringLiteral("ACTIONS/1/actionText"), QStringLiteral("/usr/bin/log <uid>")},
              {QStringLiteral("ACTIONS/2/event"), 5},
              {QStringLiteral("ACTIONS/2/actionType"), 9},
              {QStringLiteral("ACTIONS/2/actionText"), QStringLiteral("odd")}});
        QStandardItemModel *m = actionModel();
        QCOMPARE(m->columnCount(), 4);
        QStringList headers, tips;
        for (int c = 0; c < 4; ++c) {
            headers << m->headerData(c, Qt::Horizontal).toString();
            tips << m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
        }
        QCOMPARE(headers,
                 (QStringList{QStringLiteral("E"),
                              QStringLiteral("T.A."),
                              QStringLiteral("Azione"),
                              QStringLiteral("Hash")}));
        QCOMPARE(tips,
                 (QStringList{QStringLiteral("Evento a cui collegare l'azione"),
                              QStringLiteral("Tipologia di azione da avviare"),
                              QStringLiteral("Dettaglio azione"),
                              QString()}));
        auto *table = w<QTableView>("tbEventsAction");
        // The fourth column carries the hash for the program and not for the user, so it is hidden
        // and its header has no tooltip.
        QVERIFY(table->isColumnHidden(3));
        QCOMPARE(table->horizontalHeader()->sectionSize(0), 30);
        QCOMPARE(table->horizontalHeader()->sectionSize(1), 35);
        QCOMPARE(m->rowCount(), 2);
        const ZctiAction log(1, 1, QStringLiteral("/usr/bin/log <uid>"));
        // The rows are ordered by key and not by their number in the file, so the known action is
        // searched by its text; the other one is then row 1 - row, that is 1 for 0 and 0 for 1.
        const int row = m->item(0, 2)->text() == log.text ? 0 : 1;
        QCOMPARE(m->item(row, 0)->text(), QStringLiteral("RIS"));
        QCOMPARE(m->item(row, 0)->toolTip(), QStringLiteral("Risposta ad una chiamata"));
        // The cell shows a short name, while its data roles carry the event number and the key of
        // the action. An equal action built from the same event, type and text gives the same
        // hash, which is how a row finds its action.
        QCOMPARE(m->item(row, 0)->data(ZSettingsDialog::roleValue).toInt(), 1);
        QCOMPARE(m->item(row, 0)->data(ZSettingsDialog::roleKey).value<ZctiAction::Key>().hash, log.hashKey());
        QCOMPARE(m->item(row, 1)->text(), QStringLiteral("EXE"));
        QCOMPARE(m->item(row, 1)->toolTip(), QStringLiteral("Esegui un processo o uno script"));
        QCOMPARE(m->item(1 - row, 0)->text(), QString());
        QCOMPARE(m->item(1 - row, 1)->text(), QString());
        QCOMPARE(m->item(1 - row, 2)->text(), QStringLiteral("odd"));
    }

    void actionEditor()
    {
        load();
        dlg->show();
        // The table must be on the visible page, since rows are selected below with real mouse
        // clicks.
        w<QTabWidget>("tabWidget")->setCurrentWidget(w<QWidget>("tabActions"));
        auto *group = w<QGroupBox>("gbSetAction");
        auto *saveAction = w<QPushButton>("pbSaveAction");
        QVERIFY(!group->isEnabled());
        QVERIFY(saveAction->isHidden());
        QVERIFY(!w<QPushButton>("pbEditAction")->isEnabled());

        // Add, with a placeholder inserted at the cursor.
        w<QPushButton>("pbAddAction")->click();
        QVERIFY(group->isEnabled());
        QVERIFY(!saveAction->isHidden());
        w<QComboBox>("cbActionEvent")->setCurrentIndex(1);
        auto *text = w<QLineEdit>("txtAction");
        text->setText(QStringLiteral("http://crm.example/?n=&m=1"));
        text->setCursorPosition(22);
        w<QComboBox>("cbPlaceHolder")->setCurrentIndex(0);
        w<QPushButton>("pbPlaceHolder")->click();
        QCOMPARE(text->text(), QStringLiteral("http://crm.example/?n=<callernum>&m=1"));
        saveAction->click();
        QVERIFY(!group->isEnabled());
        // Event 1 is shown as RIS and type 0 as URL.
        QCOMPARE(rows(), QStringList{QStringLiteral("RIS URL http://crm.example/?n=<callernum>&m=1")});

        // The same action again is the same action.
        addAction(1, 0, QStringLiteral("http://crm.example/?n=<callernum>&m=1"));
        // Event, type and text are the same as before and so is the key, which makes the second
        // save replace the first instead of adding a row.
        QCOMPARE(rows().size(), 1);
        addAction(0, 1, QStringLiteral("/usr/bin/notify-send <callername>"));
        addAction(2, 0, QStringLiteral("http://crm.example/close?<uid>"));
        QCOMPARE(rows().size(), 3);
        QCOMPARE(dlg->getEventActions(ZctiAction::EventAnswered).size(), 1);
        QVERIFY(answers->boxes.isEmpty());

        // Refused: an empty text, call data in the program or in the host.
        answers->press(QMessageBox::Ok);
        answers->press(QMessageBox::Ok);
        answers->press(QMessageBox::Ok);
        addAction(0, 0, QString());
        // After a refusal the editor stays open, so that the text can be corrected. The next
        // addAction() simply starts over from there.
        QVERIFY(group->isEnabled());
        // A placeholder is welcome among the arguments, as in the notify-send action above, but
        // not as the program itself. In the same way the next line has one in the host name, where
        // the accepted addresses have theirs only after the host.
        addAction(0, 1, QStringLiteral("<callernum> --flag"));
        addAction(0, 0, QStringLiteral("http://<callercompany>.example/"));
        QCOMPARE(answers->boxes,
                 (QStringList{QStringLiteral("Errore|Il campo \"Azione\" non può essere vuoto"),
                              QStringLiteral("Errore|") + QString::fromUtf8(ZctiAction::errorPlaceholderInProgram),
                              QStringLiteral("Errore|") + QString::fromUtf8(ZctiAction::errorPlaceholderInHost)}));
        QCOMPARE(rows().size(), 3);

        // Edit keeps the row in place until the file is read again.
        const QStringList before = rows();
        // Rows are ordered by key, so the position of the action is looked up and not assumed.
        const int row = before.indexOf(QStringLiteral("FIN URL http://crm.example/close?<uid>"));
        QVERIFY(row >= 0);
        clickActionRow(row);
        // Selecting a row enables Edit and Delete and fills the editor with the action, but the
        // editor stays locked until Edit is pressed.
        QVERIFY(w<QPushButton>("pbEditAction")->isEnabled());
        QVERIFY(w<QPushButton>("pbDeleteAction")->isEnabled());
        QCOMPARE(w<QComboBox>("cbActionEvent")->currentIndex(), 2);
        QCOMPARE(text->text(), QStringLiteral("http://crm.example/close?<uid>"));
        QVERIFY(!group->isEnabled());
        w<QPushButton>("pbEditAction")->click();
        QVERIFY(group->isEnabled());
        QVERIFY(!w<QPushButton>("pbEditAction")->isEnabled());
        text->setText(QStringLiteral("http://crm.example/closed?id=<uid>"));
        saveAction->click();
        QStringList after = before;
        // The new text gives the action a new key, which could sort elsewhere, yet the row must
        // not jump away while the user works on it.
        after[row] = QStringLiteral("FIN URL http://crm.example/closed?id=<uid>");
        QCOMPARE(rows(), after);
        // The edit counts at once for calls that close, without a save of the dialog. There is one
        // action for this event, so the first is the edited one.
        QCOMPARE(dlg->getEventActions(ZctiAction::EventClosed).first().text,
                 QStringLiteral("http://crm.example/closed?id=<uid>"));

        // An edit that makes two actions equal leaves one.
        clickActionRow(rows().indexOf(QStringLiteral("IN EXE /usr/bin/notify-send <callername>")));
        w<QPushButton>("pbEditAction")->click();
        // Event, type and text are set one after the other to those of the closing action. The
        // edited action then has the same key, and the three rows shrink to two.
        w<QComboBox>("cbActionEvent")->setCurrentIndex(2);
        w<QComboBox>("cbActionType")->setCurrentIndex(0);
        text->setText(QStringLiteral("http://crm.example/closed?id=<uid>"));
        saveAction->click();
        QCOMPARE(rows().size(), 2);

        // Delete asks first; No keeps the action.
        clickActionRow(0);
        // The answer is queued before the click, because the question opens inside it and the
        // click returns only when it is closed.
        answers->press(QMessageBox::No);
        w<QPushButton>("pbDeleteAction")->click();
        QCOMPARE(rows().size(), 2);
        clickActionRow(0);
        // This question is confirmed with Ok and not with Yes.
        answers->press(QMessageBox::Ok);
        // The text of the row is kept before it goes, to check afterwards that the right action
        // was deleted.
        const QString deleted = rows().at(0);
        w<QPushButton>("pbDeleteAction")->click();
        // The first three boxes recorded are the refusals from above; from the fourth on they are
        // the two delete questions.
        QCOMPARE(answers->boxes.mid(3),
                 (QStringList{
                     QStringLiteral("Conferma cancellazione azione|Si è sicuri di voler cancellare questa azione?"),
                     QStringLiteral("Conferma cancellazione azione|Si è sicuri di voler cancellare questa azione?")}));
        QCOMPARE(rows().size(), 1);
        QVERIFY(!rows().contains(deleted));
        QVERIFY(saveAction->isHidden());

        // Cancelling the dialog keeps the actions; the next save writes them.
        w<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(rows().size(), 1);
        // Up to here the actions were changed in memory only, so the file has none yet.
        QVERIFY(!fx->contains(QStringLiteral("ACTIONS/1/event")));
        dlg->saveParameters();
        QCOMPARE(fx->read(QStringLiteral("ACTIONS/1/actionText")).toString(),
                 rows().at(0).section(QLatin1Char(' '), 2));
        QVERIFY(!fx->contains(QStringLiteral("ACTIONS/2/event")));
    }

    // After an edit the next load places the action by its new key.
    void editedActionMovesOnReload()
    {
        load();
        dlg->show();
        w<QTabWidget>("tabWidget")->setCurrentWidget(w<QWidget>("tabActions"));
        // Three actions with the same event and type, so their order depends on the hash of their
        // texts alone.
        addAction(0, 0, QStringLiteral("http://a.example/?<uid>"));
        addAction(0, 0, QStringLiteral("http://b.example/?<uid>"));
        addAction(0, 0, QStringLiteral("http://c.example/?<uid>"));
        const QStringList before = rows();
        // Find a new text for row 0 whose hash sorts after the others.
        quint32 highest = 0;
        for (const ZctiAction &a : dlg->getEventActions(0))
            highest = std::max(highest, a.hashKey());
        QString edited;
        // Tries the numbers from 0 upwards until the hash of the text is above all three present
        // ones. The result depends on the hash function, so searching for it is sturdier than a
        // fixed text. The loop ends as soon as edited is filled.
        for (int i = 0; edited.isEmpty(); ++i) {
            const QString candidate = QStringLiteral("http://z.example/%1?<uid>").arg(i);
            if (ZctiAction(0, 0, candidate).hashKey() > highest)
                edited = candidate;
        }
        clickActionRow(0);
        w<QPushButton>("pbEditAction")->click();
        w<QLineEdit>("txtAction")->setText(edited);
        w<QPushButton>("pbSaveAction")->click();
        // The edited action is still in row 0, although by its new key it belongs at the end.
        QCOMPARE(rows().at(0), QStringLiteral("IN URL ") + edited);
        dlg->saveParameters();

        dlg = std::make_unique<ZSettingsDialog>(ZctiConfig());
        dlg->init();
        // A new dialog reads the saved file and sorts by the current keys. The edited action is
        // now last, and the former rows 1 and 2 have moved up to 0 and 1 with their order
        // unchanged.
        QCOMPARE(rows().last(), QStringLiteral("IN URL ") + edited);
        QCOMPARE(rows().mid(0, 2), before.mid(1, 2));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
