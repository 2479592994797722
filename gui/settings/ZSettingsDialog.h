#pragma once

#include "IdentityEntry.h"
#include "LinkoraEnums.h"
#include "ZSettings.h"
#include "ZctiAction.h"
#include "ZctiConfig.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <memory>

class QFileDialog;
class QSettings;
class QSplitter;
class QSpacerItem;
class QStandardItemModel;
class QTreeView;
class SystemShortcut;
class ZCredentialStore;
class ZPageScroller;

namespace Ui
{
class ZSettingsDialog;
}

// The settings store of the program over zcti.ini, and the dialog that edits
// it. Built once by the main window; GUI thread only. The store answers from
// its own values: the dialog's form is built when the dialog is first shown
// or edited, not while the main window starts.
class ZSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // Without a widget for the global hot key.
    explicit ZSettingsDialog(const ZctiConfig &config, QWidget *parent = nullptr);
    // shortcutWidget receives the global rapid-call hot key.
    ZSettingsDialog(const ZctiConfig &config, QWidget *shortcutWidget, QWidget *parent);
    ~ZSettingsDialog() override;

    // Records made while the program's log did not exist yet (reading the
    // settings comes first at start-up), written to it once it does.
    static constexpr int maxPendingLogRecords = 100;
    static void flushPendingLog();

    // Configuration and credentials.
    ZctiConfig getConfig() const
    {
        return m_config;
    }
    QString getZUsername() const
    {
        return m_config.user.value;
    }
    QString getZPassword() const
    {
        return m_config.password.value;
    }
    QString getZAddress() const
    {
        return m_config.ctiAddress.value;
    }
    QString getSipRegistrarAddress() const
    {
        return m_config.sipRegistrarAddress.value;
    }
    QString getSipProxyAddress() const
    {
        return m_config.sipProxyAddress.value;
    }
    void setCtiUsername(QString user);
    void setCtiPassword(QString password);
    int getLanguageId() const
    {
        return m_config.language.value;
    }
    void getAudioVolumes(int &mic, int &speaker) const;
    void saveAudioVolumes(int mic, int speaker);
    ZctiConfig::ZCdrFilterFlags getCdrFilterValue() const
    {
        return m_config.cdrFilterValue;
    }
    void setCdrFilterValue(ZctiConfig::ZCdrFilterFlags flags)
    {
        m_config.cdrFilterValue = flags;
    }
    int getChatKeepAliveSendIntervalSecs() const
    {
        return m_config.chatKeepAliveSendIntervalSecs;
    }
    quint16 getClientApiServerLocalPort() const
    {
        return m_clientApiServerLocalPort;
    }
    void setZPhoneSipAccount(QString displayName, QString user, QString password);
    void setZPhoneSipSettings(QString protocol,
                              QString registrarHost,
                              unsigned short registrarPort,
                              QString proxyHost,
                              unsigned short proxyPort);
    int getSelectedAppMode() const;
    // The mode asked by the start-up configuration, or -1.
    int getRequestedMode() const
    {
        return m_requestedMode;
    }
    void setSupervisorMode(bool supervisor)
    {
        m_supervisor = supervisor;
    }
    bool isFirstRun() const
    {
        return m_firstRun;
    }
    // Told by the main window: saved connection data restart it only
    // without a question while it has no session.
    void setCtiConnected(bool connected)
    {
        m_ctiConnected = connected;
    }

    // Services and switches (values in force).
    bool isStartMinimizedSet() const
    {
        return m_inForce.startMinimized;
    }
    bool isOutlookImportRequested() const
    {
        return m_inForce.outlookImport;
    }
    bool isPopupCallEnabled() const
    {
        return m_inForce.popupCall;
    }
    bool isCopyToCallEnabled() const
    {
        return !m_systemShortcutsEnabled && m_inForce.copyToCall;
    }
    bool isSystemShortcutsEnabled() const
    {
        return m_systemShortcutsEnabled;
    }
    bool isCheckUpdatesAtStartupEnabled() const
    {
        return m_inForce.checkUpdatesAtStartup;
    }
    int checkUpdatesTimeoutMinutes() const
    {
        return m_inForce.checkUpdatesMinutes;
    }
    int getMaxCdrViewDays() const
    {
        return m_inForce.maxCdrViewDays;
    }
    bool isLinkoraMessagesDumpEnabled() const
    {
        return m_dumpLinkoraMessages;
    }
    bool isExtenActionsEnabled() const
    {
        return m_inForce.extenActions;
    }
    bool isOutboundActionsEnabled() const
    {
        return m_inForce.outboundActions;
    }
    bool isC2cActionsEnabled() const
    {
        return m_inForce.c2cActions;
    }
    bool isPauseOnLogoffRequired() const;
    bool isPauseOnInQueueCallRequired() const;
    void setPauseSettingsEnabled(bool enabled);

    // Window state.
    void savePos(int x, int y);
    QPoint getSavedPosition() const
    {
        return QPoint(m_x, m_y);
    }
    void saveDimension(int width, int height);
    int getSavedWidth() const
    {
        return m_width;
    }
    int getSavedHeigth() const
    {
        return m_height;
    }
    void setSlimMode(bool on)
    {
        m_slimMode = on ? 1 : 0;
    }
    bool isSlimMode() const
    {
        return m_slimMode != 0;
    }
    void setKeyPadVisible(bool on)
    {
        m_keypad = on ? 1 : 0;
    }
    bool isKeyPadVisible() const
    {
        return m_keypad != 0;
    }
    void setFuncButtonsVisible(bool on)
    {
        m_funcButtons = on ? 1 : 0;
    }
    bool isFuncButtonsFrameVisible() const
    {
        return m_funcButtons != 0;
    }
    void setVolumesVisible(bool on)
    {
        m_volumes = on ? 1 : 0;
    }
    bool isVolumesFrameVisible() const
    {
        return m_volumes != 0;
    }
    void setQCallsCountVisible(bool on)
    {
        m_qcallsCount = on ? 1 : 0;
    }
    bool isQCallsCountVisible() const
    {
        return m_qcallsCount != 0;
    }
    void setVisuallyImpaired(bool on)
    {
        m_visuallyImpaired = on;
    }
    bool isVisuallyImpaired() const
    {
        return m_visuallyImpaired;
    }
    void setPlayTonesEnabled(bool on)
    {
        m_playTones = on;
    }
    bool isPlayTonesEnabled() const
    {
        return m_playTones;
    }
    void saveLayoutsLock(bool locked);
    bool isLayoutLocked() const
    {
        return m_layoutLocked;
    }
    void saveLayouts(QByteArray mainState, QByteArray linesState);
    void restoreLayouts(QSplitter *mainSplitter, QSplitter *linesSplitter);
    void saveTablesHeaders(QByteArray fav, QByteArray ext, QByteArray cont, QByteArray cdr);
    // False when the saved state could not be applied (the former one is put back).
    bool restoreTableHeaders(QTreeView *view);

    // Call-centre report.
    void saveReportParameters(LINKORA::PeriodType period, QList<int> answered, QList<int> lost, QString fileName);
    LINKORA::PeriodType getLastReportPeriod() const
    {
        return m_reportPeriod;
    }
    QString getLastReportFileName() const
    {
        return m_reportFileName;
    }
    QList<int> getAnswCallsTimeThresholdList();
    QList<int> getLostCallsTimeThresholdList();
    void checkThresholds();

    // Accounts.
    void setAccountList(IdentityList list);
    IdentityList getAccountList() const
    {
        return m_accounts;
    }
    QString getSelectedAccount() const
    {
        return m_config.account.value;
    }
    void setSelectedAccount(QString name);

    // Favourites, written at once.
    void addFavourites(QString contact);
    void removeFavourites(QString contact);
    bool isContactFavourite(QString contact) const
    {
        return m_favourites.contains(contact);
    }
    void updateFavouritesList();

    // Automatic actions.
    bool isActionRequested(int event) const;
    QList<ZctiAction> getEventActions(int event) const;
    quint32 getActionKey(ZctiAction *action) const;

    // Automatic actions editor.
    void initActionModel(QStandardItemModel *model);
    void refreshActionsTable();

    void saveParameters();
    void restoreParameters();

    int exec() override;
    // After each login: the tabs and boxes that the mode offers.
    void updateAppMode(ZSETTINGS::AppMode mode);
    void populateAudioDevices(QStringList inputs, QStringList outputs);
    void updateDisplayedCodecs(QStringList const &codecs);
    void resetHotKeys();
    void retranslateUi();

    static constexpr int unsetThreshold = 99999999;

    // Item data roles of the actions table.
    static constexpr int roleValue = 1001;
    static constexpr int roleKey = 1102;

signals:
    void sigRestartRequested(bool restart);
    void sigSipSettingsChanged();
    void sigGuiLanguageChanged(int language);
    void sigAudioDeviceChanged();
    void sigZctiServicesChanged();
    void sigUpdatesSettingsChanged();
    void sigCdrSettingsChanged();
    void sigChangeThresholds();
    void sigRapidCallRequested();
    void sigCopy2CallToggled(bool enabled);

public slots:
    void enableShowPassCheckbox(QString text);
    void showPassChars();
    void onChangeSettings();
    void addPlaceHolder();
    void resetActionsTable();
    void onCancelRequested();
    void onNewActionSelected(QModelIndex index);
    void onActionEditRequest();
    void onActionDeleteRequest();
    void onActionAddRequest();
    void onUpdateActionRequest();
    void onCertificateLoadRequest();
    void chooseAccount();
    void openDialog();
    void init();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class ZSettingsDialogTest;

    // Settings the dialog edits outside ZctiConfig: one copy in force, one edited.
    struct Editable {
        int appMode = 0;
        bool startMinimized = false;
        bool outlookImport = false;
        bool extenActions = false;
        bool outboundActions = false;
        bool c2cActions = false;
        bool copyToCall = false;
        bool popupCall = false;
        bool pauseOnLogoff = false;
        bool pauseOnQueueCall = false;
        bool checkUpdatesAtStartup = false;
        int checkUpdatesMinutes = -1;
        int maxCdrViewDays = 30;
        QString rapidCallMods;
        QString rapidCallKey;
        QString sipProxy;
    };

    // The entries of the form's mode box.
    static constexpr int modeCount = 3;

    void construct(QWidget *shortcutWidget);
    // Builds the form once and shows in it what the store holds.
    void ensureForm();
    // What the form shows before anything is loaded.
    static Editable formDefaults();
    Editable editableFromForm() const;
    void applyAppModeToForm();
    void fillAccountRows();
    void fillAudioDevices();
    void writeOverrides();
    int readLanguage(QSettings &settings, int fallback) const;
    void readCtiGroup(QSettings &settings);
    void readPassword(QSettings &settings);
    // Into the credential store, or scrambled into the file when the store cannot be reached.
    void writePassword(QSettings &settings, const QString &clearPassword, const QString &scrambled);
    void registerRapidCallKey(const QString &sequence);
    void readFavourites(QSettings &settings);
    void readActions(QSettings &settings);
    void readGuiGroup(QSettings &settings);
    void readReportGroup(QSettings &settings);
    void writeFavourites();
    void writeCtiGroup(QSettings &settings);
    void writeActions(QSettings &settings);
    void setButtonTexts();
    void setTranslatedTexts();
    void fitTabBar();
    void connectForm();
    void setActionButtonsEnabled(bool enabled);
    void showTab(QWidget *tab, int position, const char *title);
    void selectAccountRows();
    // One record of the program's log; kept for flushPendingLog while there is none.
    static void logItems(int priority, const QStringList &items);
    // Ends a write: flushes, logs a failure, keeps the file for its owner only.
    void commit(QSettings &settings) const;
    ZCredentialStore credentialStore() const;

    std::unique_ptr<Ui::ZSettingsDialog> ui;
    // The dialog's least width, as a layout item so the rows' own needs still add up.
    QSpacerItem *m_widthFloor = nullptr;
    int m_widthFloorWanted = 0;
    // The tab pages, each in a scroll area that gives way only on a screen too small for the page.
    QList<ZPageScroller *> m_pageScrollers;
    void wrapPagesInScrollers();
    void fitToScreen();
    ZctiConfig m_config;
    Editable m_inForce;
    Editable m_edited;
    int m_requestedMode = -1;
    int m_currentAppMode = -1;
    bool m_fileExisted = false;
    bool m_firstRun = false;
    // While init() runs, before the main window has started.
    bool m_startingUp = false;
    bool m_ctiConnected = false;
    bool m_systemShortcutsEnabled = false;
    bool m_supervisor = false;
    bool m_useLocalSipRegistrar = false;
    bool m_dumpLinkoraMessages = false;
    // Kept for the form, which may not exist yet.
    bool m_pauseSettingsEnabled = false;
    bool m_devicesKnown = false;
    QStringList m_inputDevices;
    QStringList m_outputDevices;
    bool m_codecsKnown = false;
    QString m_codecsText;
    quint16 m_clientApiServerLocalPort = 5039;

    int m_x = 200;
    int m_y = 100;
    int m_width = 508;
    int m_height = 604;
    int m_slimMode = 0;
    int m_keypad = 1;
    int m_funcButtons = 1;
    int m_qcallsCount = 0;
    int m_volumes = 1;
    bool m_visuallyImpaired = false;
    bool m_playTones = false;
    bool m_layoutLocked = false;

    QList<int> m_answeredThresholds;
    QList<int> m_lostThresholds;
    LINKORA::PeriodType m_reportPeriod = LINKORA::PERIOD_TODAY;
    QString m_reportFileName;
    QStringList m_favourites;
    IdentityList m_accounts;
    QMap<ZctiAction::Key, ZctiAction> m_actions;

    bool m_actionEditMode = false;

    QFileDialog *m_certDialog = nullptr;
    QStandardItemModel *m_actionModel = nullptr;
    SystemShortcut *m_rapidCallShortcut = nullptr;
};
