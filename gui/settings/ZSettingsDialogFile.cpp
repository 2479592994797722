// ZSettingsDialog: reading and writing zcti.ini.
#include "ZSettingsDialog.h"

#include "SimpleObfuscator.h"
#include "Tracewell.h"
#include "ZCredentialStore.h"
#include "ZSettings.h"
#include "ZSettingsDialogTexts.h"
#include "ZctiLogger.h"
#include "ui_ZSettingsDialog.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTreeView>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZSettingsDialogTexts;

namespace
{

// Reads the settings file into the dialog's members and writes them back, with the password kept
// in the credential store where that works. writeOverrides must run before init: it records
// whether the file existed, which init uses to recognise a first run. Reading goes group by group.
// saveParameters makes m_edited the values in force and rewrites the main groups, while volumes,
// layouts, report and favourites have savers of their own. A write goes through a SettingsFile
// opened for it and ends with commit, which sets the file mode and reports failures.
const quint16 defaultContactsRefresh = 600;
const quint16 defaultCdrRefresh = 90;
const quint16 defaultCodecOrderRefresh = 30;
const quint16 defaultIdentitiesRefresh = 300;
const quint16 defaultQueueStatsRefresh = 300;
// Ten low bits set, used both as the default and as the mask for the stored filter.
const uint allCdrFilters = 1023;

// Opens the settings file afresh for one operation.
class SettingsFile : public QSettings
{
public:
    SettingsFile()
        : QSettings(ZSETTINGS::getSettingsConfigFile(), QSettings::IniFormat)
    {
    }
};

QString key(const char *k)
{
    return QLatin1String(k);
}

// Sets k unless the file holds it with that text already (read back from the
// file, or as set earlier in this process).
void setIfDifferent(QSettings &s, const QString &k, const QVariant &value)
{
    // Compared as text because the ini format stores text: true set as a bool reads back as "true"
    // and counts as equal.
    const QVariant stored = s.value(k);
    // A text with commas reads back as a list, whose text is empty.
    if (!s.contains(k) || stored.userType() == QMetaType::QStringList || stored.toString() != value.toString())
        s.setValue(k, value);
}

// A missing key gives def; a stored text other than empty, 0 or false counts as true.
bool readFlag(QSettings &s, const char *k, bool def)
{
    return s.value(key(k), int(def)).toBool();
}

// An integer within [low, high], or fallback when the text is no integer or out of range.
int readBounded(QSettings &s, const char *k, int def, int low, int high, int fallback)
{
    bool ok = false;
    // def answers a missing key and fallback an unusable value, and they can differ: for the
    // language, a missing key keeps the caller's value while a stored 7 gives 0.
    const int v = s.value(key(k), def).toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
}

} // namespace

namespace
{

// A log record made before the logger exists, held until flushPendingLog can write it.
struct PendingRecord {
    int priority;
    QStringList items;
};

// A static inside the function is built on first use, so records can be queued even during static
// initialisation. flushPendingLog and logItems share this one list.
QList<PendingRecord> &pendingLog()
{
    static QList<PendingRecord> records;
    return records;
}

// Dereferences logger without a test; the callers check it first.
void writeRecord(int priority, const QStringList &items)
{
    LogRecord record = *logger << priority;
    for (const QString &item : items)
        record << item;
    record << TRWL::endl;
}

} // namespace

void ZSettingsDialog::flushPendingLog()
{
    if (!logger)
        return;
    // The list is emptied before writing, so a record is written once even if this method is
    // entered again meanwhile.
    const QList<PendingRecord> records = std::exchange(pendingLog(), {});
    for (const PendingRecord &record : records)
        writeRecord(record.priority, record.items);
}

void ZSettingsDialog::logItems(int priority, const QStringList &items)
{
    if (!logger) {
        // Records beyond maxPendingLogRecords are dropped, so the earliest are the ones kept and
        // the list stays bounded.
        if (pendingLog().size() < maxPendingLogRecords)
            pendingLog().append({priority, items});
        return;
    }
    // Older records go out first to keep the log in order.
    flushPendingLog();
    writeRecord(priority, items);
}

// The key contains the name of the settings file, so configurations with different files keep
// separate passwords.
ZCredentialStore ZSettingsDialog::credentialStore() const
{
    return ZCredentialStore(ZSETTINGS::getApplicationName(),
                            QLatin1String(credentialKeyPrefix) + ZSETTINGS::getSettingsConfigFile());
}

void ZSettingsDialog::commit(QSettings &settings) const
{
    // The file may hold the scrambled password: for its owner only, from its
    // first byte on. A rewrite keeps the mode of the file it replaces, so a
    // missing file is first made empty and owner-only.
    const QByteArray native = QFile::encodeName(settings.fileName());
    // Without keys there is nothing to write and no file is made. The directory comes first
    // because open creates just the file itself.
    if (!QFile::exists(settings.fileName()) && !settings.allKeys().isEmpty()) {
        QDir().mkpath(QFileInfo(settings.fileName()).absolutePath());
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    // Also covers a file that was there before with wider rights, and must precede sync, which
    // writes the values.
    if (QFile::exists(settings.fileName()))
        ::chmod(native.constData(), 0600);
    settings.sync();
    // A failed write is reported but not returned: callers go on, and the members keep the new
    // values.
    if (settings.status() != QSettings::NoError) {
        qWarning() << logWriteFailed << settings.fileName() << settings.status();
        logItems(TRWL::PRIO_ERROR,
                 {QLatin1String(logWriteFailed), settings.fileName(), QString::number(int(settings.status()))});
    }
}

// Merges the values already marked as set in m_config into the file before it is read, so that
// readCtiGroup then finds them there like ordinary stored settings.
void ZSettingsDialog::writeOverrides()
{
    // Asked before commit, which may create the file; init depends on the answer.
    m_fileExisted = QFile::exists(ZSETTINGS::getSettingsConfigFile());
    SettingsFile settings;
    settings.beginGroup(key(groupCti));
    // What the file already holds is not set again: a start that changes
    // nothing then leaves the file alone, and its rewrite, which waits for
    // the disk, does not hold up the window.
    const auto put = [&settings](const char *k, const QVariant &value) {
        setIfDifferent(settings, key(k), value);
    };
    const auto writeIfSet = [&put](const char *k, const TrackedSetting<QString> &s) {
        if (s.isSet)
            put(k, s.value);
    };
    writeIfSet(keyZaddress, m_config.ctiAddress);
    writeIfSet(keyUser, m_config.user);
    // At this point the password in m_config is still in scrambled form, which is why it is
    // revealed for the first argument and passed unchanged as the second. After readPassword the
    // same field holds clear text.
    if (m_config.password.isSet)
        writePassword(settings, SimpleObfuscator::reveal(m_config.password.value), m_config.password.value);
    if (m_config.appMode.isSet)
        put(keyLicense, m_config.appMode.value);
    writeIfSet(keySIPProxyAddress, m_config.sipProxyAddress);
    writeIfSet(keySIPRegistrarAddress, m_config.sipRegistrarAddress);
    writeIfSet(keyAccount, m_config.account);
    put(keyEulaOk, true);

    // 0, the form's first language, unless the file names another.
    m_config.language = m_fileExisted ? readLanguage(settings, 0) : 0;
    settings.endGroup();
    commit(settings);
}

int ZSettingsDialog::readLanguage(QSettings &settings, int fallback) const
{
    return readBounded(settings, keyLanguage, fallback, 0, 2, 0);
}

// Keeps the password in one place at a time. When the store takes it, the key is removed from the
// file, because readPassword would prefer the file's copy; when the store fails, the scrambled
// text goes into the file instead. An empty password removes the store's entry and leaves an empty
// key in the file. The caller must have the cti group open, since the key is relative to it.
void ZSettingsDialog::writePassword(QSettings &settings, const QString &clearPassword, const QString &scrambled)
{
    ZCredentialStore store = credentialStore();
    if (clearPassword.isEmpty()) {
        setIfDifferent(settings, key(keyPassword), QString());
        store.remove();
        return;
    }
    if (store.write(clearPassword)) {
        if (settings.contains(key(keyPassword)))
            settings.remove(key(keyPassword));
        return;
    }
    logItems(TRWL::PRIO_WARNING, {QLatin1String(logCredentialStore), store.lastError()});
    setIfDifferent(settings, key(keyPassword), scrambled);
}

void ZSettingsDialog::readPassword(QSettings &settings)
{
    // A password in the file is newer than one in the credential store: it is
    // written there only while the store cannot be reached.
    if (settings.contains(key(keyPassword))) {
        m_config.password = SimpleObfuscator::reveal(settings.value(key(keyPassword)).toString());
        return;
    }
    ZCredentialStore store = credentialStore();
    QString password;
    // A missing entry is normal, for example before a password was first saved, and is not logged;
    // other failures are.
    if (!store.read(password) && !store.notFound())
        logItems(TRWL::PRIO_WARNING, {QLatin1String(logCredentialStore), store.lastError()});
    m_config.password = password;
}

// Runs in three steps: read the file, let the user fill in a first run, then restore parameters
// and texts once more, as the dialog may have changed them. The inner block closes the settings
// object before the dialog opens, so that a save made from the dialog works on its own object.
void ZSettingsDialog::init()
{
    restoreParameters();
    {
        // The first run reads the file the constructor has just begun like any
        // later start: what the user does not enter takes the loader's
        // defaults, so the first save writes what a later one would.
        SettingsFile settings;
        readCtiGroup(settings);
        m_dumpLinkoraMessages = readFlag(settings, keyDumpLinkoraMessages, false);
        readFavourites(settings);
        readActions(settings);
        // Without a file the window keeps its in-memory place and size.
        if (m_fileExisted)
            readGuiGroup(settings);
        readReportGroup(settings);
        // Reading may have changed the settings: readCtiGroup moves an old registrar key to its
        // new name.
        commit(settings);
    }
    if (!m_fileExisted) {
        m_firstRun = true;
        restoreParameters();
        setTranslatedTexts();
        const QString name = ZSETTINGS::getLongApplicationName();
        QMessageBox::information(this,
                                 name,
                                 tr(textFirstRun).arg(name, QLatin1String(serverProductName)),
                                 QMessageBox::Ok);
        // While this is set, onChangeSettings stores the first run's data without asking for a
        // restart.
        m_startingUp = true;
        openDialog();
        m_startingUp = false;
    }
    restoreParameters();
    setTranslatedTexts();
    emit sigCopy2CallToggled(m_inForce.copyToCall);
}

void ZSettingsDialog::readCtiGroup(QSettings &s)
{
    s.beginGroup(key(groupCti));
    m_config.ctiAddress = s.value(key(keyZaddress)).toString();
    m_config.user = s.value(key(keyUser)).toString();
    readPassword(s);
    m_config.account = s.value(key(keyAccount)).toString();
    // Each value missing from the file keeps the one in force (what the form shows).
    m_inForce.appMode = readBounded(s, keyLicense, m_inForce.appMode, 0, modeCount - 1, 0);
    m_config.appMode = m_inForce.appMode;

    // Older files name the registrar "SIPaddress".
    if (!s.contains(key(keySIPRegistrarAddress))) {
        // When the new key is missing, the old one is removed and its value moved, so the next
        // read finds just the new name. An empty old value is not carried over, and the fallback
        // below applies.
        const QString old = s.value(key(keySIPaddress)).toString();
        s.remove(key(keySIPaddress));
        if (!old.isEmpty())
            s.setValue(key(keySIPRegistrarAddress), old);
    }
    m_config.sipProtocol = s.value(key(keySIPProtocol), QStringLiteral("UDP")).toString();
    // With a missing or empty registrar key, the server address serves as the registrar too.
    if (!s.value(key(keySIPRegistrarAddress)).toString().isEmpty())
        m_config.sipRegistrarAddress = s.value(key(keySIPRegistrarAddress), m_config.ctiAddress.value).toString();
    else
        m_config.sipRegistrarAddress = m_config.ctiAddress.value;
    // The save writes the proxy of the configuration: keep the two in step.
    m_inForce.sipProxy = s.value(key(keySIPProxyAddress)).toString();
    m_config.sipProxyAddress = m_inForce.sipProxy;

    m_config.spkDevice = s.value(key(keySpkdevice)).toString();
    m_config.ringDevice = s.value(key(keyRingdevice)).toString();
    m_config.micDevice = s.value(key(keyMicdevice)).toString();
    m_config.micVol = readBounded(s, keyMicVol, 100, 0, 100, 100);
    m_config.spkVol = readBounded(s, keySpkVol, 100, 0, 100, 100);
    m_config.sipTos = quint8(s.value(key(keySipTos), 0).toUInt());
    m_config.audioTos = quint8(s.value(key(keyAudioTos), 0).toUInt());
    // Bits outside the known filters are cut off: 5000 & 1023 gives 904. A missing key selects all
    // of them.
    m_config.cdrFilterValue =
        ZctiConfig::ZCdrFilterFlags(int(s.value(key(keyCdrFilterValue), allCdrFilters).toUInt() & allCdrFilters));
    m_config.minJitterBufferMillis = quint16(s.value(key(keyMinJitterBufferMillis), 0).toUInt());
    m_config.sipMessageTrace = s.value(key(keySipMessageTrace), false).toBool();
    m_config.maxJitterBufferMillis = quint16(s.value(key(keyMaxJitterBufferMillis), 0).toUInt());
    m_config.secondsWithoutMediaBeforeHangup = quint8(s.value(key(keySecondsWithoutMediaBeforeHangup), 0).toUInt());

    m_inForce.startMinimized = readFlag(s, keyStartMinimized, m_inForce.startMinimized);
    m_inForce.outlookImport = readFlag(s, keyImportOutlookContacts, m_inForce.outlookImport);
    m_inForce.extenActions = readFlag(s, keyActionsToExten, m_inForce.extenActions);
    m_inForce.outboundActions = readFlag(s, keyOutboundActions, m_inForce.outboundActions);
    m_inForce.c2cActions = readFlag(s, keyActionsOnC2c, m_inForce.c2cActions);
    m_inForce.copyToCall = readFlag(s, keyCopyToCall, m_inForce.copyToCall);
    m_inForce.popupCall = readFlag(s, keyPopupCall, m_inForce.popupCall);
    m_inForce.checkUpdatesAtStartup = readFlag(s, keyCheckUpdatesAtStartup, m_inForce.checkUpdatesAtStartup);
    bool ok = false;
    const int minutes = s.value(key(keyCheckUpdatesTimeoutMins), 60).toInt(&ok);
    // A valid count is held between 10 and 1440, so 5 becomes 10 and 2000 becomes 1440. A negative
    // number or a text that is no integer becomes -1, which writeCtiGroup stores and this line
    // reads back as -1.
    m_inForce.checkUpdatesMinutes = ok && minutes >= 0 ? qBound(10, minutes, 1440) : -1;
    // The value in force is clamped first because it serves as the default and as the answer to
    // unreadable text. With 7 in force, a stored 45 gives 30 and a stored abc gives 7.
    const int shownDays = qBound(1, m_inForce.maxCdrViewDays, 30);
    const int days = s.value(key(keyMaxCdrViewDays), shownDays).toInt(&ok);
    m_inForce.maxCdrViewDays = ok ? qBound(1, days, 30) : shownDays;
    m_config.language = readLanguage(s, m_config.language.value);
    m_inForce.pauseOnLogoff = readFlag(s, keyPauseOnLogoff, m_inForce.pauseOnLogoff);
    m_inForce.pauseOnQueueCall = readFlag(s, keyPauseOnIncomingCall, m_inForce.pauseOnQueueCall);
    // Before the form exists only its first modifier can be in force.
    const int modifier = ui ? ui->cbRapidCallModifier->currentIndex() : 0;
    m_inForce.rapidCallMods = s.value(key(keyRapidCallMods), QString::number(modifier)).toString();
    m_inForce.rapidCallKey = s.value(key(keyRapidCallKey), QStringLiteral("1")).toString();
    if (m_systemShortcutsEnabled)
        registerRapidCallKey(m_inForce.rapidCallMods + QLatin1Char('+') + m_inForce.rapidCallKey);
    m_useLocalSipRegistrar = s.value(key(keyUseLocalSipRegistrar), false).toBool();

    m_config.queueNames = s.value(key(keyQueueNames)).toString();
    m_config.contactsRefreshTimeoutSecs =
        quint16(s.value(key(keyContactsRefreshTimeoutSecs), defaultContactsRefresh).toUInt());
    m_config.cdrRefreshTimeoutSecs = quint16(s.value(key(keyCdrRefreshTimeoutSecs), defaultCdrRefresh).toUInt());
    m_config.codecOrderRefreshTimeoutSecs =
        quint16(s.value(key(keyCodecOrderRefreshTimeoutSecs), defaultCodecOrderRefresh).toUInt());
    m_config.identitiesRefreshTimeoutSecs =
        quint16(s.value(key(keyIdentitiesRefreshTimeoutSecs), defaultIdentitiesRefresh).toUInt());
    m_config.queueStatsRefreshTimeoutSecs =
        quint16(s.value(key(keyQueueStatsRefreshTimeoutSecs), defaultQueueStatsRefresh).toUInt());
    const QString folders = s.value(key(keyExcludedOutlookFolders)).toString();
    // Splitting an empty text would give a list with one empty folder name, hence the test.
    m_config.excludedOutlookFolders = folders.isEmpty() ? QStringList() : folders.split(QLatin1Char(';'));
    m_config.chatKeepAliveSendIntervalSecs = s.value(key(keyChatKeepAliveSendIntervalSecs), 120).toInt();
    // The comparisons decide what a missing key means: the canceller and the suppressor are on
    // unless the file says off, the LMS filter is off unless it says on. The texts are compared
    // with case.
    m_config.echoCanceller = s.value(key(keyEchoCanceller)).toString() != QLatin1String("off");
    m_config.echoCancellerLmsFilter = s.value(key(keyEchoCancellerLmsFilter)).toString() == QLatin1String("on");
    m_config.echoSuppressor = s.value(key(keyEchoSuppressor)).toString() != QLatin1String("off");
    m_config.suppressorLowerThreshold = s.value(key(keySuppressorLowerThreshold), 10.0).toDouble();
    m_config.suppressorUpperThreshold = s.value(key(keySuppressorUpperThreshold), 40.0).toDouble();
    m_config.suppressorDivider = s.value(key(keySuppressorDivider), 15).toInt();
    m_config.suppressorConvergenceMillis = s.value(key(keySuppressorConvergenceMillis), 4000).toInt();
    s.endGroup();
}

void ZSettingsDialog::readFavourites(QSettings &s)
{
    m_favourites.clear();
    s.beginGroup(key(groupFavourites));
    // The entries must be numbered from 1 without gaps, as writeFavourites leaves them, because
    // the number of child groups is the highest index read. With groups 1 and 3 the loop would
    // read 1 and 2, and 2 would give an empty contact.
    const int count = s.childGroups().size();
    for (int i = 1; i <= count; ++i)
        m_favourites << s.value(QStringLiteral("%1/%2").arg(i).arg(key(keyContact))).toString();
    s.endGroup();
}

void ZSettingsDialog::readActions(QSettings &s)
{
    m_actions.clear();
    s.beginGroup(key(groupActions));
    const int count = s.childGroups().size();
    for (int i = 1; i <= count; ++i) {
        const QString entry = QString::number(i) + QLatin1Char('/');
        const ZctiAction action(s.value(entry + QLatin1String(keyEvent), 0).toInt(),
                                s.value(entry + QLatin1String(keyActionType), 0).toInt(),
                                s.value(entry + QLatin1String(keyActionText)).toString());
        // The key is taken from the action itself, so an entry edited in place gets a matching key
        // again here.
        m_actions.insert(action.key(), action);
    }
    s.endGroup();
}

void ZSettingsDialog::readGuiGroup(QSettings &s)
{
    s.beginGroup(key(groupGui));
    m_x = s.value(key(keyX), 0).toInt();
    m_y = s.value(key(keyY), 0).toInt();
    m_width = s.value(key(keyWidth), 0).toInt();
    m_height = s.value(key(keyHeight), 0).toInt();
    m_slimMode = s.value(key(keySlimMode), 0).toInt();
    m_keypad = s.value(key(keyKeypad), 1).toInt();
    m_volumes = s.value(key(keyVolumes), 1).toInt();
    m_qcallsCount = s.value(key(keyQcallsCount), 0).toInt();
    m_funcButtons = s.value(key(keyFuncButtons), 1).toInt();
    m_layoutLocked = readFlag(s, keyLayoutLock, false);
    m_visuallyImpaired = s.value(key(keyVisuallyImpaired), 0).toInt() != 0;
    m_playTones = s.value(key(keyPlayTones), 0).toInt() != 0;
    s.endGroup();
}

void ZSettingsDialog::readReportGroup(QSettings &s)
{
    // Always five entries; the stored size is not consulted.
    const auto readThresholds = [&s](const char *array, QList<int> &list) {
        list.clear();
        // Builds the path that QSettings arrays use, with entries counted from 1, so it matches
        // what saveReportParameters writes. Missing entries become unsetThreshold, which keeps the
        // list at five.
        for (int i = 1; i <= 5; ++i)
            list << s.value(QStringLiteral("%1/%2/%3").arg(key(array)).arg(i).arg(key(keyThreshold)), unsetThreshold)
                        .toInt();
    };
    readThresholds(arrayAnswered, m_answeredThresholds);
    readThresholds(arrayLost, m_lostThresholds);
    s.beginGroup(key(groupReport));
    m_reportPeriod = LINKORA::periodTypeFromString(s.value(key(keyPeriod), QStringLiteral("TODAY")).toString());
    m_reportFileName = s.value(key(keyOutputFileName)).toString();
    s.endGroup();
}

void ZSettingsDialog::saveParameters()
{
    // Comes first because writeCtiGroup takes many of its values from m_inForce; the signals that
    // onChangeSettings emits afterwards rely on it too.
    m_inForce = m_edited;
    SettingsFile settings;
    writeCtiGroup(settings);
    settings.setValue(key(keyDumpLinkoraMessages), int(m_dumpLinkoraMessages));
    writeActions(settings);

    // This group is not cleared, as it also holds the layout lock and the splitter and header
    // states that other methods write.
    settings.beginGroup(key(groupGui));
    settings.setValue(key(keyX), m_x);
    settings.setValue(key(keyY), m_y);
    settings.setValue(key(keyWidth), m_width);
    settings.setValue(key(keyHeight), m_height);
    settings.setValue(key(keySlimMode), m_slimMode);
    settings.setValue(key(keyKeypad), m_keypad);
    settings.setValue(key(keyVolumes), m_volumes);
    settings.setValue(key(keyQcallsCount), m_qcallsCount);
    settings.setValue(key(keyFuncButtons), m_funcButtons);
    settings.setValue(key(keyVisuallyImpaired), int(m_visuallyImpaired));
    settings.setValue(key(keyPlayTones), int(m_playTones));
    settings.endGroup();
    commit(settings);
}

// Expects m_inForce to be up to date. Keys that are read but not set here, such as the volumes,
// TOS values and echo settings, keep what the file holds, because the group is not cleared first.
void ZSettingsDialog::writeCtiGroup(QSettings &s)
{
    s.beginGroup(key(groupCti));
    s.setValue(key(keyZaddress), m_config.ctiAddress.value);
    s.setValue(key(keyUser), m_config.user.value);
    s.setValue(key(keyUtf8pwd), true);
    // m_config.password is clear text here, so the scrambled form is made for the case that the
    // store fails.
    writePassword(s, m_config.password.value, SimpleObfuscator::hide(m_config.password.value));
    s.setValue(key(keyAccount), m_config.account.value);
    s.setValue(key(keyLicense), m_inForce.appMode);
    s.setValue(key(keySIPRegistrarAddress), m_config.sipRegistrarAddress.value);
    s.setValue(key(keySIPProxyAddress), m_config.sipProxyAddress.value);
    s.setValue(key(keySIPProtocol), m_config.sipProtocol.value);
    s.setValue(key(keySpkdevice), m_config.spkDevice.value);
    s.setValue(key(keyMicdevice), m_config.micDevice.value);
    s.setValue(key(keyRingdevice), m_config.ringDevice.value);
    s.setValue(key(keyCdrFilterValue), uint(m_config.cdrFilterValue));
    s.setValue(key(keyStartMinimized), int(m_inForce.startMinimized));
    s.setValue(key(keyPauseOnLogoff), int(m_inForce.pauseOnLogoff));
    s.setValue(key(keyPauseOnIncomingCall), int(m_inForce.pauseOnQueueCall));
    s.setValue(key(keyCopyToCall), int(m_inForce.copyToCall));
    s.setValue(key(keyPopupCall), int(m_inForce.popupCall));
    s.setValue(key(keyLanguage), m_config.language.value);
    s.setValue(key(keyActionsToExten), int(m_inForce.extenActions));
    s.setValue(key(keyOutboundActions), int(m_inForce.outboundActions));
    s.setValue(key(keyActionsOnC2c), int(m_inForce.c2cActions));
    s.setValue(key(keyImportOutlookContacts), int(m_inForce.outlookImport));
    s.setValue(key(keyCheckUpdatesAtStartup), int(m_inForce.checkUpdatesAtStartup));
    s.setValue(key(keyCheckUpdatesTimeoutMins), m_inForce.checkUpdatesMinutes);
    s.setValue(key(keyMaxCdrViewDays), m_inForce.maxCdrViewDays);
    s.setValue(key(keyRapidCallMods), m_inForce.rapidCallMods);
    s.setValue(key(keyRapidCallKey), m_inForce.rapidCallKey);
    s.setValue(key(keyUseLocalSipRegistrar), m_useLocalSipRegistrar);
    s.setValue(key(keyMinJitterBufferMillis), uint(m_config.minJitterBufferMillis));
    s.setValue(key(keySipMessageTrace), m_config.sipMessageTrace);
    s.setValue(key(keyMaxJitterBufferMillis), uint(m_config.maxJitterBufferMillis));
    s.setValue(key(keySecondsWithoutMediaBeforeHangup), uint(m_config.secondsWithoutMediaBeforeHangup));
    if (!m_config.queueNames.isEmpty())
        s.setValue(key(keyQueueNames), m_config.queueNames);
    // Keeps defaults out of a file that does not have them: a contacts refresh of 600 is not set,
    // one of 601 is.
    const auto writeIfNotDefault = [&s](const char *k, quint16 value, quint16 def) {
        if (value != def)
            s.setValue(key(k), uint(value));
    };
    writeIfNotDefault(keyContactsRefreshTimeoutSecs, m_config.contactsRefreshTimeoutSecs, defaultContactsRefresh);
    writeIfNotDefault(keyCdrRefreshTimeoutSecs, m_config.cdrRefreshTimeoutSecs, defaultCdrRefresh);
    writeIfNotDefault(keyCodecOrderRefreshTimeoutSecs, m_config.codecOrderRefreshTimeoutSecs, defaultCodecOrderRefresh);
    writeIfNotDefault(keyIdentitiesRefreshTimeoutSecs, m_config.identitiesRefreshTimeoutSecs, defaultIdentitiesRefresh);
    writeIfNotDefault(keyQueueStatsRefreshTimeoutSecs, m_config.queueStatsRefreshTimeoutSecs, defaultQueueStatsRefresh);
    if (!m_config.excludedOutlookFolders.isEmpty())
        s.setValue(key(keyExcludedOutlookFolders), m_config.excludedOutlookFolders.join(QLatin1Char(';')));
    s.endGroup();
}

void ZSettingsDialog::writeActions(QSettings &s)
{
    s.beginGroup(key(groupActions));
    // Empties the current group, so that a deleted action leaves no old entry behind. The rest is
    // numbered anew: after deleting the second of three, the file holds 1 and 2, the gapless form
    // that readActions counts on.
    s.remove(QString());
    int i = 0;
    for (const ZctiAction &action : qAsConst(m_actions)) {
        const QString entry = QString::number(++i) + QLatin1Char('/');
        s.setValue(entry + QLatin1String(keyEvent), action.event);
        s.setValue(entry + QLatin1String(keyActionType), action.actionType);
        s.setValue(entry + QLatin1String(keyActionText), action.text);
    }
    s.endGroup();
}

void ZSettingsDialog::saveAudioVolumes(int mic, int speaker)
{
    m_config.micVol = mic;
    m_config.spkVol = speaker;
    SettingsFile settings;
    // Goes straight to the file because writeCtiGroup leaves the volumes out; the full path stands
    // in for opening the group.
    settings.setValue(QStringLiteral("%1/%2").arg(key(groupCti), key(keyMicVol)), mic);
    settings.setValue(QStringLiteral("%1/%2").arg(key(groupCti), key(keySpkVol)), speaker);
    commit(settings);
}

void ZSettingsDialog::saveReportParameters(LINKORA::PeriodType period,
                                           QList<int> answered,
                                           QList<int> lost,
                                           QString fileName)
{
    m_reportPeriod = period;
    m_answeredThresholds = answered;
    m_lostThresholds = lost;
    m_reportFileName = fileName;
    SettingsFile settings;
    settings.beginGroup(key(groupReport));
    settings.setValue(key(keyPeriod), LINKORA::periodTypeToString(period));
    settings.setValue(key(keyOutputFileName), fileName);
    settings.endGroup();
    const auto writeArray = [&settings](const char *array, const QList<int> &list) {
        // Removing the array first keeps entries of a longer old list from surviving: with five
        // old thresholds and three new ones, 4 and 5 would otherwise remain, and readReportGroup
        // reads them whatever the stored size.
        settings.remove(key(array));
        settings.beginWriteArray(key(array), list.size());
        for (int i = 0; i < list.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue(key(keyThreshold), list.at(i));
        }
        settings.endArray();
    };
    writeArray(arrayAnswered, answered);
    writeArray(arrayLost, lost);
    commit(settings);
}

void ZSettingsDialog::saveLayoutsLock(bool locked)
{
    m_layoutLocked = locked;
    SettingsFile settings;
    settings.setValue(QStringLiteral("%1/%2").arg(key(groupGui), key(keyLayoutLock)), int(locked));
    commit(settings);
}

void ZSettingsDialog::saveLayouts(QByteArray mainState, QByteArray linesState)
{
    SettingsFile settings;
    settings.beginGroup(key(groupGui));
    settings.setValue(key(keyMainSplitterState), mainState);
    settings.setValue(key(keyLinesSplitterState), linesState);
    settings.endGroup();
    commit(settings);
}

void ZSettingsDialog::restoreLayouts(QSplitter *mainSplitter, QSplitter *linesSplitter)
{
    SettingsFile settings;
    settings.beginGroup(key(groupGui));
    const QByteArray mainState = settings.value(key(keyMainSplitterState)).toByteArray();
    const QByteArray linesState = settings.value(key(keyLinesSplitterState)).toByteArray();
    settings.endGroup();
    // A null splitter or a state not yet saved leaves the current layout alone.
    if (mainSplitter && !mainState.isEmpty())
        mainSplitter->restoreState(mainState);
    if (linesSplitter && !linesState.isEmpty())
        linesSplitter->restoreState(linesState);
}

void ZSettingsDialog::saveTablesHeaders(QByteArray fav, QByteArray ext, QByteArray cont, QByteArray cdr)
{
    SettingsFile settings;
    settings.beginGroup(key(groupGui));
    settings.setValue(key(keyFavTabState), fav);
    settings.setValue(key(keyExtTabState), ext);
    settings.setValue(key(keyContTabState), cont);
    settings.setValue(key(keyCdrTabState), cdr);
    settings.endGroup();
    commit(settings);
}

// Returns true when the saved header state has been applied. The view is recognised by its object
// name, so renaming one of the four in the form would cut it off from its stored state.
bool ZSettingsDialog::restoreTableHeaders(QTreeView *view)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("tvFavourites"), key(keyFavTabState)},
        {QStringLiteral("tvExtensions"), key(keyExtTabState)},
        {QStringLiteral("tvContacts"), key(keyContTabState)},
        {QStringLiteral("tvCdr"), key(keyCdrTabState)},
    };
    const QString name = view ? view->objectName() : QString();
    const QString stateKey = keys.value(name);
    // Also catches a null view, whose empty name has no entry, before view is used below.
    if (stateKey.isEmpty())
        return false;
    const QByteArray saved = SettingsFile().value(QStringLiteral("%1/%2").arg(key(groupGui), stateKey)).toByteArray();

    QHeaderView *header = view->header();
    const int columns = header->count();
    qDebug() << debugColumnCount << columns;
    // Taken before the attempt, since a state from another column layout may be accepted and then
    // has to be undone.
    const QByteArray kept = header->saveState();
    const bool applied = header->restoreState(saved);
    qDebug() << debugRestoredColumnCount << header->count();
    // A state that changes the number of columns is refused: with 6 columns before and 5 after
    // restoring, the old header is put back.
    if (applied && header->count() == columns) {
        qDebug() << debugHeaderRestored;
        return true;
    }
    logItems(TRWL::PRIO_WARNING,
             {QLatin1String(logRestoreHeaders), QLatin1String(logRestoreFailed), name, QLatin1String(logReverting)});
    if (!header->restoreState(kept))
        logItems(TRWL::PRIO_ERROR,
                 {QLatin1String(logRestoreHeaders),
                  QLatin1String(logRevertFailed),
                  name,
                  QLatin1String(logRevertFailedTail)});
    // The saved state was not applied, whether or not the revert worked.
    return false;
}

void ZSettingsDialog::addFavourites(QString contact)
{
    m_favourites << contact;
    writeFavourites();
}

void ZSettingsDialog::removeFavourites(QString contact)
{
    // Removes one occurrence: addFavourites does not test for duplicates, so a contact added twice
    // stays once.
    m_favourites.removeOne(contact);
    writeFavourites();
}

void ZSettingsDialog::updateFavouritesList()
{
    writeFavourites();
}

void ZSettingsDialog::writeFavourites()
{
    SettingsFile settings;
    settings.beginGroup(key(groupFavourites));
    // Clears the group, so a shorter list leaves no old contacts, and the loop numbers from 1 for
    // readFavourites.
    settings.remove(QString());
    for (int i = 0; i < m_favourites.size(); ++i)
        settings.setValue(QStringLiteral("%1/%2").arg(i + 1).arg(key(keyContact)), m_favourites.at(i));
    settings.endGroup();
    commit(settings);
}
