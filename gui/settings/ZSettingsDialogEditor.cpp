// ZSettingsDialog: the dialog's own behaviour (save, cancel, modes, devices,
// certificates, hot key, texts).
#include "ZSettingsDialog.h"

#include "LinkoraHelpers.h"
#include "SystemShortcut.h"
#include "Tracewell.h"
#include "ZSettings.h"
#include "ZSettingsDialogTexts.h"
#include "ui_ZSettingsDialog.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>

using namespace ZSettingsDialogTexts;

// Carries out what the user does in the dialog: saving, cancelling, and changing mode, devices,
// certificates and the hot key. The widgets hold the input, m_edited what is about to be saved,
// m_inForce what applies now, and m_config the connection and device settings. onChangeSettings
// compares the form with the stored values, copies the differences, calls saveParameters and then
// emits signals. Methods that can run before the form exists keep their data in members and touch
// ui when it is set. connectForm is for one call per form, since a second would double the
// connections.
void ZSettingsDialog::connectForm()
{
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ZSettingsDialog::onChangeSettings);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ZSettingsDialog::onCancelRequested);
    connect(ui->chkShowPass, &QCheckBox::clicked, this, &ZSettingsDialog::showPassChars);
    connect(ui->txtPwd, &QLineEdit::textChanged, this, &ZSettingsDialog::enableShowPassCheckbox);
    connect(ui->chkCheckUpdatesAtTimer, &QCheckBox::toggled, ui->spinCheckUpdatesMinutes, &QWidget::setEnabled);
    connect(ui->btnLoadCertificate, &QPushButton::clicked, this, &ZSettingsDialog::onCertificateLoadRequest);
    connect(ui->tbEventsAction, &QAbstractItemView::clicked, this, &ZSettingsDialog::onNewActionSelected);
    connect(ui->pbAddAction, &QPushButton::clicked, this, &ZSettingsDialog::onActionAddRequest);
    connect(ui->pbEditAction, &QPushButton::clicked, this, &ZSettingsDialog::onActionEditRequest);
    connect(ui->pbDeleteAction, &QPushButton::clicked, this, &ZSettingsDialog::onActionDeleteRequest);
    connect(ui->pbSaveAction, &QPushButton::clicked, this, &ZSettingsDialog::onUpdateActionRequest);
    connect(ui->pbPlaceHolder, &QPushButton::clicked, this, &ZSettingsDialog::addPlaceHolder);
}

void ZSettingsDialog::enableShowPassCheckbox(QString text)
{
    ensureForm();
    // Only what the user types into an emptied field may be shown.
    if (text.isEmpty())
        ui->chkShowPass->setEnabled(true);
}

void ZSettingsDialog::showPassChars()
{
    ensureForm();
    ui->txtPwd->setEchoMode(ui->chkShowPass->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void ZSettingsDialog::chooseAccount()
{
    ensureForm();
    // Index 1 is where applyAppModeToForm puts the accounts tab in the softphone and desk phone
    // modes.
    ui->tabWidget->setCurrentIndex(1);
    exec();
}

void ZSettingsDialog::onChangeSettings()
{
    ensureForm();
    const QString server = QLatin1String(serverProductName);
    // Checked before the first assignment to m_config, so a refused address leaves the settings as
    // they were and the dialog open.
    if (!ui->txtZAddress->hasAcceptableInput()) {
        QMessageBox::warning(this, tr(titleAddressError), tr(textBadPbxAddress).arg(server), QMessageBox::Ok);
        ui->txtZAddress->setText(m_config.ctiAddress.value);
        return;
    }

    bool sipChanged = false;
    bool audioChanged = false;
    if (m_currentAppMode == ZSETTINGS::AppModeSoftphone) {
        // Unlike the server address, a bad registrar address does not stop the save: the stored
        // one is put back, and the comparison below then finds no change.
        if (!ui->txtSipAddress->hasAcceptableInput()) {
            QMessageBox::warning(this, tr(titleAddressError), tr(textBadSipAddress), QMessageBox::Ok);
            ui->txtSipAddress->setText(m_config.sipRegistrarAddress.value);
        }
        if (ui->txtSipAddress->text() != m_config.sipRegistrarAddress.value) {
            m_config.sipRegistrarAddress = ui->txtSipAddress->text();
            sipChanged = true;
        }
        // With no devices listed the three boxes are empty, and taking their texts would wipe the
        // stored device names.
        const bool haveDevices = ui->cbMicDev->count() > 0 || ui->cbSpkDev->count() > 0 || ui->cbRingDev->count() > 0;
        if (haveDevices
            && (ui->cbMicDev->currentText() != m_config.micDevice.previous
                || ui->cbSpkDev->currentText() != m_config.spkDevice.previous
                || ui->cbRingDev->currentText() != m_config.ringDevice.previous)) {
            m_config.micDevice = ui->cbMicDev->currentText();
            m_config.spkDevice = ui->cbSpkDev->currentText();
            m_config.ringDevice = ui->cbRingDev->currentText();
            audioChanged = true;
        }
    }

    const QList<QListWidgetItem *> selected = ui->lstAccounts->selectedItems();
    // The row of the list widget serves as the index into m_accounts, so both must hold the
    // accounts in the same order. -1 stands for no selection.
    const int accountRow = selected.isEmpty() ? -1 : ui->lstAccounts->row(selected.first());
    if (accountRow >= 0 && accountRow < m_accounts.size()) {
        const IdentityEntry &identity = m_accounts.at(accountRow);
        // A new account is taken while the mode stays the same; a restart with another mode clears
        // the account further down.
        if (identity.name != m_config.account.previous && ui->cbLicense->currentIndex() == m_inForce.appMode) {
            // Both fields must be filled: an identity with ua but no ip counts as unused. The desk
            // phone mode warns about an unused account, the softphone mode about one in use, and
            // other combinations pass without a question.
            const bool inUse = !identity.ua.isEmpty() && !identity.ip.isEmpty();
            QString title, text;
            if (m_inForce.appMode == ZSETTINGS::AppModeDeskPhone && !inUse) {
                title = tr(titleAccountUnused);
                text = tr(textAccountUnused);
            } else if (m_inForce.appMode == ZSETTINGS::AppModeSoftphone && inUse) {
                title = tr(titleAccountInUse);
                text = tr(textAccountInUse).arg(identity.ua);
            }
            if (!title.isEmpty()
                && QMessageBox::warning(this, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
                return;
            m_config.account = identity.name;
            sipChanged = true;
        }
    }

    if (ui->cbUseLocalSIPRegistrar->isChecked() != m_useLocalSipRegistrar) {
        m_useLocalSipRegistrar = ui->cbUseLocalSIPRegistrar->isChecked();
        sipChanged = true;
    }

    // The form is compared with what is in force in three groups of fields: services, updates and
    // cdr view days. A group is copied to m_edited as a whole when one of its fields differs, and
    // the same flag later decides whether its signal goes out. A new field must therefore be added
    // to both the comparison and the copy.
    const Editable form = editableFromForm();
    const bool copyToCallChanged = form.copyToCall != m_inForce.copyToCall;
    const bool servicesChanged = copyToCallChanged || form.startMinimized != m_inForce.startMinimized
        || form.extenActions != m_inForce.extenActions || form.outboundActions != m_inForce.outboundActions
        || form.c2cActions != m_inForce.c2cActions || form.outlookImport != m_inForce.outlookImport
        || form.popupCall != m_inForce.popupCall || form.pauseOnLogoff != m_inForce.pauseOnLogoff
        || form.pauseOnQueueCall != m_inForce.pauseOnQueueCall;
    if (servicesChanged) {
        m_edited.copyToCall = form.copyToCall;
        m_edited.startMinimized = form.startMinimized;
        m_edited.extenActions = form.extenActions;
        m_edited.outboundActions = form.outboundActions;
        m_edited.c2cActions = form.c2cActions;
        m_edited.outlookImport = form.outlookImport;
        m_edited.popupCall = form.popupCall;
        m_edited.pauseOnLogoff = form.pauseOnLogoff;
        m_edited.pauseOnQueueCall = form.pauseOnQueueCall;
    }
    const bool updatesChanged = form.checkUpdatesAtStartup != m_inForce.checkUpdatesAtStartup
        || form.checkUpdatesMinutes != m_inForce.checkUpdatesMinutes;
    if (updatesChanged) {
        m_edited.checkUpdatesAtStartup = form.checkUpdatesAtStartup;
        m_edited.checkUpdatesMinutes = form.checkUpdatesMinutes;
    }
    const bool cdrChanged = form.maxCdrViewDays != m_inForce.maxCdrViewDays;
    if (cdrChanged)
        m_edited.maxCdrViewDays = form.maxCdrViewDays;

    const QString password = ui->txtPwd->text();
    const bool modeChanged = ui->cbLicense->currentIndex() != m_inForce.appMode;
    const bool languageChanged = ui->cbLanguage->currentIndex() != m_config.language.previous;
    // An empty password field means no change, so it neither asks for a restart nor overwrites the
    // stored password. Address, user, password, protocol, mode and language are the values whose
    // change calls for a restart.
    bool restart = ui->txtZAddress->text() != m_config.ctiAddress.previous
        || ui->txtUsername->text() != m_config.user.previous
        || (!password.isEmpty() && password != m_config.password.previous)
        || ui->cbSipProto->currentText() != m_config.sipProtocol.value || modeChanged || languageChanged;
    if (restart) {
        // New connection data without a session: nothing a restart could
        // break, and the restarted window connects with them.
        const bool onlyConnectionData =
            !modeChanged && !languageChanged && ui->cbSipProto->currentText() == m_config.sipProtocol.value;
        // The question is left out on the first run, and when new address, user or password data
        // meets neither a session nor the softphone. Otherwise the user is asked, and No leaves
        // the dialog open.
        const bool idle = !m_ctiConnected && m_currentAppMode != ZSETTINGS::AppModeSoftphone;
        if (m_firstRun && m_startingUp) {
            // The window connects with the first run's data when it starts.
            m_firstRun = false;
            restart = false;
        } else if (m_firstRun || (idle && onlyConnectionData)) {
            m_firstRun = false;
        } else {
            QMessageBox box(QMessageBox::Question,
                            tr(titleRestart),
                            modeChanged || languageChanged ? tr(textRestartMode) : tr(textRestartSoftphone),
                            QMessageBox::Yes | QMessageBox::No,
                            this);
            box.button(QMessageBox::Yes)->setText(tr(textSaveAndRestart));
            box.button(QMessageBox::No)->setText(tr(textCancel));
            if (box.exec() == QMessageBox::No)
                return;
        }
        // Reached as well when restart has just been turned off for the first run: the new
        // connection data must be stored in either case.
        m_config.user = ui->txtUsername->text();
        if (!password.isEmpty())
            m_config.password = password;
        m_config.ctiAddress = ui->txtZAddress->text();
        m_config.sipProtocol = ui->cbSipProto->currentText();
        m_edited.appMode = ui->cbLicense->currentIndex();
        m_config.language = ui->cbLanguage->currentIndex();
    }

    const bool addressChanged = m_config.ctiAddress.value != m_config.ctiAddress.previous;
    // The registrar follows a new server address unless this save has already changed something
    // about SIP, such as a registrar typed by the user, which must not be overwritten.
    if (!sipChanged && addressChanged) {
        const QString before = m_config.sipRegistrarAddress.value;
        m_config.sipRegistrarAddress = LINKORA::getIpPort(m_config.ctiAddress.value).first;
        m_edited.sipProxy.clear();
        sipChanged = m_config.sipRegistrarAddress.value != before || m_edited.sipProxy != m_inForce.sipProxy;
    }

    if (!restart) {
        // Save first: saveParameters moves m_edited into m_inForce, and the last signal below
        // passes the new m_inForce.copyToCall. Receivers that read the settings then find the new
        // ones too.
        saveParameters();
        if (audioChanged)
            emit sigAudioDeviceChanged();
        if (servicesChanged)
            emit sigZctiServicesChanged();
        if (updatesChanged)
            emit sigUpdatesSettingsChanged();
        if (cdrChanged)
            emit sigCdrSettingsChanged();
        if (sipChanged)
            emit sigSipSettingsChanged();
        if (copyToCallChanged)
            emit sigCopy2CallToggled(m_inForce.copyToCall);
        ui->gbSetAction->setEnabled(false);
        accept();
        return;
    }

    // The chosen account does not outlive a change of address, user or mode; it is cleared before
    // the save so that the restarted program does not read it back.
    if (addressChanged || m_config.user.value != m_config.user.previous || m_edited.appMode != m_inForce.appMode)
        m_config.account = QString();
    saveParameters();
    emit sigRestartRequested(true);
    hide();
}

void ZSettingsDialog::onCancelRequested()
{
    ensureForm();
    restoreParameters();
    ui->gbSetAction->setEnabled(false);
    reject();
}

// Puts a tab back unless it is already there, so switching twice to the same mode adds nothing. A
// negative position appends, as -1 does for the audio tab.
void ZSettingsDialog::showTab(QWidget *tab, int position, const char *title)
{
    if (ui->tabWidget->indexOf(tab) >= 0)
        return;
    if (position < 0)
        ui->tabWidget->addTab(tab, tr(title));
    else
        ui->tabWidget->insertTab(position, tab, tr(title));
}

// Works before the form is built: the mode is then just remembered. Both fields take it because
// onChangeSettings reads both, one to decide about the softphone fields, the other to notice a new
// choice in the mode box.
void ZSettingsDialog::updateAppMode(ZSETTINGS::AppMode mode)
{
    m_currentAppMode = mode;
    m_inForce.appMode = mode;
    if (ui)
        applyAppModeToForm();
    restoreParameters();
}

void ZSettingsDialog::applyAppModeToForm()
{
    ui->cbLicense->setCurrentIndex(m_currentAppMode);
    ui->chkCopy2CallEnabled->setEnabled(true);
    switch (m_currentAppMode) {
    case ZSETTINGS::AppModeSoftphone:
        showTab(ui->tabAudio, -1, textTabAudio);
        showTab(ui->tabAccounts, 1, textTabAccounts);
        ui->cbOutlookImport->setEnabled(true);
        break;
    case ZSETTINGS::AppModeDeskPhone:
        // removeTab does not delete the page, so showTab can insert it again later; with index -1,
        // when the tab is already gone, it does nothing.
        ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tabAudio));
        showTab(ui->tabAccounts, 1, textTabAccounts);
        ui->cbOutlookImport->setEnabled(true);
        break;
    case ZSETTINGS::AppModeCtiOnly:
        for (QWidget *tab : {ui->tabAudio, ui->tabAccounts}) {
            ui->tabWidget->removeTab(ui->tabWidget->indexOf(tab));
            tab->hide();
        }
        ui->cbOutlookImport->setEnabled(false);
        ui->cbOutlookImport->setChecked(false);
        break;
    }
}

void ZSettingsDialog::populateAudioDevices(QStringList inputs, QStringList outputs)
{
    m_inputDevices = inputs;
    m_outputDevices = outputs;
    m_devicesKnown = true;
    if (ui)
        fillAudioDevices();
}

void ZSettingsDialog::fillAudioDevices()
{
    const auto fill = [](QComboBox *box, const QStringList &names, const QString &inForce) {
        box->clear();
        box->addItems(names);
        // With equal names the last one is taken: for A, B, A and a stored A the box shows index
        // 2. When the stored device is gone, the box stays on its first item.
        const int last = names.lastIndexOf(inForce);
        if (last >= 0)
            box->setCurrentIndex(last);
    };
    fill(ui->cbSpkDev, m_outputDevices, m_config.spkDevice.value);
    fill(ui->cbMicDev, m_inputDevices, m_config.micDevice.value);
    fill(ui->cbRingDev, m_outputDevices, m_config.ringDevice.value);
}

void ZSettingsDialog::updateDisplayedCodecs(QStringList const &codecs)
{
    QStringList numbered;
    for (int i = 0; i < codecs.size(); ++i)
        numbered << QString::fromLatin1(textCodec).arg(i + 1).arg(codecs.at(i));
    m_codecsText = numbered.join(QLatin1String(textCodecSeparator));
    m_codecsKnown = true;
    if (ui)
        ui->txtCodec->setText(m_codecsText);
}

void ZSettingsDialog::onCertificateLoadRequest()
{
    ensureForm();
    QStringList copied;
    QStringList failed;
    // Made when first asked for: the file dialog is slow to build.
    if (!m_certDialog) {
        m_certDialog = new QFileDialog(this);
        m_certDialog->setNameFilter(QStringLiteral("*.pem *.crt"));
        m_certDialog->setFileMode(QFileDialog::ExistingFiles);
    }
    if (m_certDialog->exec() == QDialog::Accepted) {
        const QString certsDir = ZSETTINGS::getCertsDirPath();
        for (const QString &file : m_certDialog->selectedFiles()) {
            logItems(TRWL::PRIO_INFO, {QLatin1String(logCopying), file, QLatin1String(logCopyTo), certsDir});
            qDebug() << logCopying << file << logCopyTo << certsDir;
            const QString name = QFileInfo(file).fileName();
            const QString target = certsDir + QDir::separator() + name;
            // QFile::copy refuses to overwrite, so an older certificate of that name has to go
            // first.
            if (QFileInfo::exists(target)) {
                logItems(TRWL::PRIO_WARNING, {QLatin1String(logUpdatingCert), name});
                QFile::remove(target);
            }
            if (QFile::copy(file, target))
                copied << name;
            else
                failed << name;
        }
    }
    // A mixed result shows both messages: with three files and one failure, the failed name is
    // listed first, then the success notice follows. Cancelling leaves both lists empty and shows
    // neither.
    const QString title = ZSETTINGS::getShortApplicationName();
    if (!failed.isEmpty())
        QMessageBox::warning(this,
                             title,
                             tr(textCertCopyFailed) + failed.join(QLatin1String(textCertSeparator)),
                             QMessageBox::Ok);
    if (!copied.isEmpty())
        QMessageBox::information(this, title, tr(textCertsAdded), QMessageBox::Ok);
}

// Swaps the registered shortcut for the one in the fields and falls back to the old one if that
// fails. The file is not written here; a later saveParameters does that from m_edited.
void ZSettingsDialog::resetHotKeys()
{
    ensureForm();
    // A single capital letter gets SHIFT in front: CTRL and A give SHIFT+CTRL+A, while CTRL and 1
    // give CTRL+1.
    const auto sequence = [](const QString &mods, const QString &key) {
        const QString text = mods + QLatin1Char('+') + key;
        static const QRegularExpression capital(QStringLiteral("^[A-Z]$"));
        return capital.match(key).hasMatch() ? QStringLiteral("SHIFT+") + text : text;
    };
    const QString previous = sequence(m_inForce.rapidCallMods, m_inForce.rapidCallKey);
    const QString next = sequence(ui->cbRapidCallModifier->currentText(), ui->leRapidCallKey->text());

    logItems(TRWL::PRIO_INFO, {QLatin1String(logUnregistering)});
    const bool unregistered = m_rapidCallShortcut->unregister();
    logItems(TRWL::PRIO_INFO,
             {QLatin1String(logUnregistration), unregistered ? QLatin1String(logSucceded) : QLatin1String(logFailed)});
    logItems(TRWL::PRIO_INFO, {QLatin1String(logUpdatingShortcut), next});
    registerRapidCallKey(next);

    // An empty key field is accepted as it is; with a key given, an empty currentSequence means
    // that registering failed.
    if (!ui->leRapidCallKey->text().isEmpty() && m_rapidCallShortcut->currentSequence().isEmpty()) {
        const QString invalid = ui->lblRapidCall->text() + QLatin1Char('\n');
        logItems(TRWL::PRIO_WARNING, {QLatin1String(logBadShortcuts), invalid});
        QMessageBox::information(this, tr(titleBadShortcuts), tr(textBadShortcuts).arg(invalid), QMessageBox::Ok);
        const int modifier =
            ui->cbRapidCallModifier->findText(m_inForce.rapidCallMods, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ui->cbRapidCallModifier->setCurrentIndex(modifier < 0 ? 0 : modifier);
        ui->leRapidCallKey->setText(m_inForce.rapidCallKey);
        registerRapidCallKey(previous);
    }
    // Read after the possible fallback, when the fields hold the old values again. Both copies are
    // set, because saveParameters overwrites m_inForce with m_edited and would otherwise bring the
    // old keys back.
    m_inForce.rapidCallMods = m_edited.rapidCallMods = ui->cbRapidCallModifier->currentText();
    m_inForce.rapidCallKey = m_edited.rapidCallKey = ui->leRapidCallKey->text();
}

void ZSettingsDialog::setTranslatedTexts()
{
    // A form built later takes the texts in force then.
    if (!ui)
        return;
    ui->lblVersion->setText(tr(textVersion).arg(ZSETTINGS::getApplicationName(), ZSETTINGS::getApplicationVersion()));
    setButtonTexts();
    ui->chkCopy2CallEnabled->setToolTip(tr(textCopy2CallTip));
    // Filled once by the constructor, before any translation is installed.
    const auto placeHolders = ZctiAction::placeHolders();
    for (int i = 0; i < placeHolders.size() && i < ui->cbPlaceHolder->count(); ++i)
        ui->cbPlaceHolder->setItemText(i, QCoreApplication::translate("ZctiAction", placeHolders.at(i).first));
    fitTabBar();
}

void ZSettingsDialog::fitTabBar()
{
    // Every tab title shows whole, in every language and text size: the
    // dialog is at least as wide as its tab bar, which needs no scroll arrows.
    ensurePolished();
    ui->tabWidget->ensurePolished();
    QTabBar *bar = ui->tabWidget->tabBar();
    bar->ensurePolished();
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // The form's own minimum stays the least. The layout keeps the dialog as wide as its
    // widest row needs (a field sized to its hint), so nothing overlaps.
    constexpr int formMinimumWidth = 450;
    if (!layout())
        return;
    // With side margins of 9 each, the form asks for 450 - 18 = 432: a tab bar of 400 gives
    // max(432, 408) = 432, one of 500 gives 508.
    const int floor = qMax(formMinimumWidth - margins.left() - margins.right(), bar->sizeHint().width() + 8);
    m_widthFloorWanted = floor;
    // Made once and owned by the layout; later calls resize it, since a new spacer for each
    // language change would pile up.
    if (!m_widthFloor) {
        m_widthFloor = new QSpacerItem(floor, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout()->addItem(m_widthFloor);
        layout()->setSizeConstraint(QLayout::SetMinimumSize);
    }
    m_widthFloor->changeSize(floor, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout()->invalidate();
}

void ZSettingsDialog::retranslateUi()
{
    if (!ui)
        return;
    ui->retranslateUi(this);
    // Comes after the form's own texts, so that the ones set in code replace them on shared
    // widgets and the tab bar is measured with the new titles.
    setTranslatedTexts();
}
