/*
 * Keeps the program's settings and shows them in a modal form. The values live in m_config and
 * m_inForce, with m_edited as the working copy, so many setters and getters work before any widget
 * exists. ensureForm() builds the form when it is first needed and then replays what was stored in
 * the meantime; code that touches ui has to call it first or return when ui is null.
 * restoreParameters() copies the stored values into the form, and editableFromForm() reads the
 * form back. At each show fitToScreen() limits the tab pages to the free screen area.
 */
#include "ZSettingsDialog.h"

#include "SystemShortcut.h"
#include "Tracewell.h"
#include "ZSettings.h"
#include "ZSettingsDialogTexts.h"
#include "ZctiLogger.h"
#include "ui_ZSettingsDialog.h"
#include "wdgAccountItem.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QScreen>
#include <QtGui/QStandardItemModel>
#include <QtGui/QWindow>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>

#include <algorithm>

using namespace ZSettingsDialogTexts;

namespace
{

// An IPv4 address or a dotted host name, with an optional port.
const char addressPattern[] =
    "^((?:(?:[0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])\\.){3}(?:[0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])"
    "|(?:(?:[a-zA-Z]|[a-zA-Z][a-zA-Z0-9\\-]*[a-zA-Z0-9])\\.)+(?:[A-Za-z]|[A-Za-z][A-Za-z0-9\\-]*[A-Za-z0-9]))"
    "(:\\d+)?$";

// The incrsize rules take effect through the dynamic property that construct() sets on the dialog
// from the font size increment, and they match the value 1 alone.
const char dialogStyleSheet[] =
    "QWidget { font-family: \"Roboto\"; font-size: 9pt; font-weight: bold; }\n"
    "*[incrsize=\"1\"], *[incrsize=\"1\"] * { font-size: 13pt; }\n"
    "#lstAccounts, #lstAccounts * { font-size: 8pt; }\n"
    "*[incrsize=\"1\"] #lstAccounts, *[incrsize=\"1\"] #lstAccounts * { font-size: 12pt; }\n"
    "#lblAccount_2, #lblDevice_2, #lblUserAgent_2 { font-size: 9pt; }\n"
    "*[incrsize=\"1\"] #lblAccount_2, *[incrsize=\"1\"] #lblDevice_2, *[incrsize=\"1\"] #lblUserAgent_2 "
    "{ font-size: 13pt; }\n";

const int defaultUpdateMinutes = 60;

// For an unknown text findText() gives -1, and setCurrentIndex(-1) leaves the box without a
// selection rather than on a wrong entry.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

// A tab page in a scroll area that asks for the whole page, so the dialog
// keeps its size wherever it fits; only a cap set for a small screen lets the
// page scroll.
class ZPageScroller : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override
    {
        return widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + chrome() : QSize();
    }
    // The page's minimum, cut down to the cap but not below what a bare scroll area needs: a
    // 500x700 page with a cap of 500x550 asks for 500x550 and scrolls the rest.
    QSize minimumSizeHint() const override
    {
        const QSize page = widget() ? widget()->minimumSizeHint() + chrome() : QSize();
        return page.boundedTo(cap).expandedTo(QScrollArea::minimumSizeHint());
    }
    // Wrapped texts ask for the height their width needs, as the bare page did.
    bool hasHeightForWidth() const override
    {
        // Off while the height is capped, because the layout would otherwise ask for the page's
        // full height again and defeat the cap.
        return widget() && widget()->hasHeightForWidth() && cap.height() == QWIDGETSIZE_MAX;
    }
    int heightForWidth(int width) const override
    {
        const int frame = chrome().height();
        return hasHeightForWidth() ? widget()->heightForWidth(width - frame) + frame : -1;
    }
    void setCap(const QSize &size)
    {
        cap = size;
        // Also after a change of the page alone: a hidden page (the tab
        // widget hides all but one) passes no change of its hints on.
        updateGeometry();
        if (parentWidget())
            parentWidget()->updateGeometry();
    }
    // Leaves the cap out, so that fitToScreen() can subtract the overflow from the page's real
    // need.
    QSize pageMinimum() const
    {
        return widget() ? widget()->minimumSizeHint() + chrome() : QSize();
    }

    QSize cap{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};

private:
    QSize chrome() const
    {
        const int frame = 2 * frameWidth();
        return QSize(frame, frame);
    }
};

ZSettingsDialog::ZSettingsDialog(const ZctiConfig &config, QWidget *parent)
    : ZSettingsDialog(config, nullptr, parent)
{
}

ZSettingsDialog::ZSettingsDialog(const ZctiConfig &config, QWidget *shortcutWidget, QWidget *parent)
    : QDialog(parent)
    , m_config(config)
{
    construct(shortcutWidget);
}

// Stays in the source file: the unique_ptr in ui can only destroy a complete Ui::ZSettingsDialog,
// which comes from the include above.
ZSettingsDialog::~ZSettingsDialog()
{
    delete m_rapidCallShortcut;
}

void ZSettingsDialog::construct(QWidget *shortcutWidget)
{
    if (ZSETTINGS::getFontSizeIncrement() > 0)
        setProperty("incrsize", ZSETTINGS::getFontSizeIncrement());
    // Flags and style sheet before the form: set afterwards, each would
    // restyle every widget of the dialog once more.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QLatin1String(dialogStyleSheet));

    // Only a mode from 0 to modeCount - 1 is taken over; getSelectedAppMode() lets it override the
    // one chosen in the form.
    if (m_config.requestedMode >= 0 && m_config.requestedMode < modeCount)
        m_requestedMode = m_config.requestedMode;
    m_firstRun = false;
    m_layoutLocked = false;
    m_visuallyImpaired = false;
    m_playTones = false;
    m_supervisor = false;
    m_systemShortcutsEnabled = false;

    m_actionModel = new QStandardItemModel(this);
    initActionModel(m_actionModel);

    m_inForce = formDefaults();
    m_edited = m_inForce;
    m_config.sipTos = quint8(0);
    m_config.audioTos = quint8(0);
    m_clientApiServerLocalPort = 5039;
    m_answeredThresholds = QList<int>{unsetThreshold, unsetThreshold, unsetThreshold, unsetThreshold, unsetThreshold};
    m_lostThresholds = m_answeredThresholds;
    m_x = 200;
    m_y = 100;
    m_width = 508;
    m_height = 604;

    m_rapidCallShortcut = new SystemShortcut(shortcutWidget, this);
    connect(m_rapidCallShortcut, &SystemShortcut::triggered, this, &ZSettingsDialog::sigRapidCallRequested);

    writeOverrides();
}

ZSettingsDialog::Editable ZSettingsDialog::formDefaults()
{
    Editable e;
    e.popupCall = true;
    e.checkUpdatesAtStartup = true;
    e.checkUpdatesMinutes = defaultUpdateMinutes;
    e.maxCdrViewDays = 30;
    e.rapidCallMods = QStringLiteral("CTRL");
    e.rapidCallKey = QStringLiteral("1");
    return e;
}

// Builds the form when it is first needed and returns at once afterwards. The stored state is
// applied near the end, because setters called earlier found no widgets and only recorded their
// values.
void ZSettingsDialog::ensureForm()
{
    if (ui)
        return;
    ui = std::make_unique<Ui::ZSettingsDialog>();
    ui->setupUi(this);
    // The index in this box is used directly as the application mode, so its entries have to match
    // the modes in number and order.
    Q_ASSERT(ui->cbLicense->count() == modeCount);

    // Hidden before the pages are first measured (the scrollers measure
    // them): the dialog shows in the same call, before a layout request
    // posted by a later hide could correct the pages' sizes.
    ui->pbSaveAction->hide();
    ui->cbOutlookImport->hide();
    if (m_systemShortcutsEnabled)
        ui->chkCopy2CallEnabled->hide();
    else
        ui->grpShortcuts->hide();
    ui->txtSipProxyAddress->hide();
    ui->lblSipProxyAddress->hide();
    wrapPagesInScrollers();

    ui->cbRapidCallModifier->setCurrentIndex(0);
    ui->leRapidCallKey->setText(QStringLiteral("1"));
    for (const auto &p : ZctiAction::placeHolders())
        ui->cbPlaceHolder->addItem(QCoreApplication::translate("ZctiAction", p.first), QLatin1String(p.second));
    ui->cbOutlookImport->setChecked(false);
    if (m_systemShortcutsEnabled)
        ui->chkCopy2CallEnabled->setChecked(false);

    const QRegularExpression address{QString::fromLatin1(addressPattern)};
    for (QLineEdit *field : {ui->txtZAddress, ui->txtSipAddress, ui->txtSipProxyAddress})
        field->setValidator(new QRegularExpressionValidator(address, field));

    // removeTab() takes the page out of the tabs but does not delete it, so the widgets on it stay
    // valid for the code that fills them.
    ui->tabWidget->removeTab(ui->tabWidget->indexOf(ui->tabAccounts));
    ui->lblVersion->setText(tr(textVersion).arg(ZSETTINGS::getApplicationName(), ZSETTINGS::getApplicationVersion()));

    ui->cbSipProto->addItems({QStringLiteral("UDP"), QStringLiteral("TLS")});
    setButtonTexts();
    connectForm();

    // What was loaded, then what the main window told the store while there
    // was no form, in the order it tells it after login.
    if (m_currentAppMode >= 0)
        applyAppModeToForm();
    restoreParameters();
    // Filling selects the row of the previous account; selectAccountRows() then replaces that with
    // the current one, for which the rows have to exist.
    fillAccountRows();
    selectAccountRows();
    ui->chkPauseOnLogoff->setEnabled(m_pauseSettingsEnabled);
    ui->chkPauseOnQueueAnswer->setEnabled(m_pauseSettingsEnabled);
    if (m_devicesKnown)
        fillAudioDevices();
    if (m_codecsKnown)
        ui->txtCodec->setText(m_codecsText);
    setTranslatedTexts();
}

// The form is made before the base class shows the dialog, as showEvent() already needs ui in
// fitToScreen(). Hiding a dialog that was never shown builds nothing.
void ZSettingsDialog::setVisible(bool visible)
{
    if (visible)
        ensureForm();
    QDialog::setVisible(visible);
}

// Reads the widgets without a check for ui, so the form has to exist. Nothing is stored here; the
// caller gets a new Editable.
ZSettingsDialog::Editable ZSettingsDialog::editableFromForm() const
{
    Editable e;
    e.appMode = ui->cbLicense->currentIndex();
    e.startMinimized = ui->cbStartMinimized->isChecked();
    e.outlookImport = ui->cbOutlookImport->isChecked();
    e.extenActions = ui->cbExtenAction->isChecked();
    e.outboundActions = ui->cbOutboundAction->isChecked();
    e.c2cActions = ui->cbC2cAction->isChecked();
    e.copyToCall = ui->chkCopy2CallEnabled->isChecked();
    e.popupCall = ui->chkPopup->isChecked();
    e.pauseOnLogoff = ui->chkPauseOnLogoff->isChecked();
    e.pauseOnQueueCall = ui->chkPauseOnQueueAnswer->isChecked();
    e.checkUpdatesAtStartup = ui->chkCheckUpdatesAtStartup->isChecked();
    // The timed check has no flag of its own: unchecked is -1, and restoreParameters() treats
    // anything above 0 as checked. With 90 minutes the result is 90; unchecked it is -1, and once
    // that is in force the spin box is restored to 60.
    e.checkUpdatesMinutes = ui->chkCheckUpdatesAtTimer->isChecked() ? ui->spinCheckUpdatesMinutes->value() : -1;
    e.maxCdrViewDays = ui->spinMaxCdrViewDays->value();
    e.rapidCallMods = ui->cbRapidCallModifier->currentText();
    e.rapidCallKey = ui->leRapidCallKey->text();
    e.sipProxy = ui->txtSipProxyAddress->text();
    return e;
}

void ZSettingsDialog::setButtonTexts()
{
    ui->buttonBox->button(QDialogButtonBox::Save)->setText(tr(textSave));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr(textCancel));
}

void ZSettingsDialog::setCtiUsername(QString user)
{
    m_config.user = user;
}

void ZSettingsDialog::setCtiPassword(QString password)
{
    m_config.password = password;
}

void ZSettingsDialog::getAudioVolumes(int &mic, int &speaker) const
{
    mic = m_config.micVol.value;
    speaker = m_config.spkVol.value;
}

void ZSettingsDialog::setZPhoneSipAccount(QString displayName, QString user, QString password)
{
    m_config.sipDisplayName = displayName;
    m_config.sipUser = user;
    m_config.sipPassword = password;
}

// Without a registrar host the CTI address serves as registrar. A locally chosen registrar is left
// untouched, while the proxy is replaced in either case.
void ZSettingsDialog::setZPhoneSipSettings(QString /*protocol*/,
                                           QString registrarHost,
                                           unsigned short registrarPort,
                                           QString proxyHost,
                                           unsigned short proxyPort)
{
    if (logger)
        *logger << TRWL::PRIO_INFO << QString::fromLatin1(logSipSettings).arg(registrarHost, proxyHost) << TRWL::endl;
    // Port 0 means that no port was given: host "pbx" with 5061 becomes "pbx:5061", with 0 it
    // stays "pbx".
    const auto withPort = [](const QString &host, unsigned short port) {
        return port != 0 ? host + QStringLiteral(":%1").arg(port) : host;
    };
    if (!m_useLocalSipRegistrar) {
        if (registrarHost.isEmpty())
            m_config.sipRegistrarAddress = TrackedSetting<QString>(m_config.ctiAddress);
        else
            m_config.sipRegistrarAddress = withPort(registrarHost, registrarPort);
    }
    m_inForce.sipProxy = withPort(proxyHost, proxyPort);
    // Resets m_edited and the form to the values in force, so edits not yet taken over are
    // dropped.
    restoreParameters();
}

int ZSettingsDialog::getSelectedAppMode() const
{
    if (m_requestedMode >= 0 && m_requestedMode < modeCount)
        return m_requestedMode;
    return m_edited.appMode;
}

// The stored choice counts only while the pause settings are enabled; disabling them does not
// change it, so it applies again once they are enabled.
bool ZSettingsDialog::isPauseOnLogoffRequired() const
{
    return m_inForce.pauseOnLogoff && m_pauseSettingsEnabled;
}

bool ZSettingsDialog::isPauseOnInQueueCallRequired() const
{
    return m_inForce.pauseOnQueueCall && m_pauseSettingsEnabled;
}

void ZSettingsDialog::setPauseSettingsEnabled(bool enabled)
{
    m_pauseSettingsEnabled = enabled;
    if (!ui)
        return;
    ui->chkPauseOnLogoff->setEnabled(enabled);
    ui->chkPauseOnQueueAnswer->setEnabled(enabled);
}

void ZSettingsDialog::savePos(int x, int y)
{
    m_x = x;
    m_y = y;
}

void ZSettingsDialog::saveDimension(int width, int height)
{
    m_width = width;
    m_height = height;
}

// Removes the unset marks from the member itself, not just from the returned copy: {10, unset, 30,
// unset, unset} is {10, 30} from this call on.
QList<int> ZSettingsDialog::getAnswCallsTimeThresholdList()
{
    m_answeredThresholds.removeAll(unsetThreshold);
    return m_answeredThresholds;
}

QList<int> ZSettingsDialog::getLostCallsTimeThresholdList()
{
    m_lostThresholds.removeAll(unsetThreshold);
    return m_lostThresholds;
}

void ZSettingsDialog::checkThresholds()
{
    std::sort(m_answeredThresholds.begin(), m_answeredThresholds.end());
    std::sort(m_lostThresholds.begin(), m_lostThresholds.end());
    emit sigChangeThresholds();
}

void ZSettingsDialog::setAccountList(IdentityList list)
{
    m_accounts = list;
    if (ui)
        fillAccountRows();
}

void ZSettingsDialog::fillAccountRows()
{
    ui->lstAccounts->clear();
    for (const IdentityEntry &identity : qAsConst(m_accounts)) {
        auto *row = new wdgAccountItem(identity);
        // The list as parent appends the item at once, which keeps row i in step with
        // m_accounts.at(i); selectAccountRows() relies on that.
        auto *item = new QListWidgetItem(ui->lstAccounts);
        // An item does not take over the size of its widget by itself; without this the rows would
        // get the list's default height.
        item->setSizeHint(row->sizeHint());
        ui->lstAccounts->setItemWidget(item, row);
        if (identity.name == m_config.account.previous)
            item->setSelected(true);
    }
}

void ZSettingsDialog::setSelectedAccount(QString name)
{
    m_config.account = name;
    selectAccountRows();
}

void ZSettingsDialog::selectAccountRows()
{
    if (!ui)
        return;
    // Cleared first, so that a name without a matching account leaves no row selected instead of
    // the old one.
    ui->lstAccounts->clearSelection();
    // With equal names the last row wins.
    for (int i = m_accounts.size() - 1; i >= 0; --i) {
        if (m_accounts.at(i).name == m_config.account.value) {
            if (QListWidgetItem *item = ui->lstAccounts->item(i))
                item->setSelected(true);
            break;
        }
    }
}

bool ZSettingsDialog::isActionRequested(int event) const
{
    return std::any_of(m_actions.cbegin(), m_actions.cend(), [event](const ZctiAction &a) {
        return a.event == event;
    });
}

QList<ZctiAction> ZSettingsDialog::getEventActions(int event) const
{
    QList<ZctiAction> list;
    for (const ZctiAction &a : m_actions) {
        if (a.event == event)
            list << a;
    }
    return list;
}

quint32 ZSettingsDialog::getActionKey(ZctiAction *action) const
{
    return action ? action->hashKey() : 0;
}

// Puts the values in force into the working copy, then into the widgets. The first part also
// happens without a form, so getSelectedAppMode() can read m_edited before the first show.
void ZSettingsDialog::restoreParameters()
{
    m_edited = m_inForce;
    if (!ui)
        return;
    ui->txtUsername->setText(m_config.user.value);
    ui->txtZAddress->setText(m_config.ctiAddress.value);
    // The stored password is not put into the field; a placeholder tells that there is one.
    ui->txtPwd->clear();
    const QString hint = m_config.password.value.isEmpty() ? QString() : tr(textPasswordPlaceholder);
    ui->txtPwd->setPlaceholderText(hint);
    // The hint is all an empty field says: the field is wide enough to show it whole.
    const int frame = 2 * (ui->txtPwd->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2);
    const QMargins text = ui->txtPwd->textMargins();
    // With a default frame width of 2, frame is 8, so a hint 180 pixels wide and no text margins
    // give 180 + 8 + 4 = 192; an empty hint gives the floor of 150.
    ui->txtPwd->setMinimumWidth(
        qMax(150, ui->txtPwd->fontMetrics().horizontalAdvance(hint) + frame + text.left() + text.right() + 4));
    selectAccountRows();

    ui->chkPauseOnQueueAnswer->setChecked(m_inForce.pauseOnQueueCall);
    ui->chkPopup->setChecked(m_inForce.popupCall);
    ui->cbOutlookImport->setChecked(m_inForce.outlookImport);
    ui->chkPauseOnLogoff->setChecked(m_inForce.pauseOnLogoff);
    ui->cbStartMinimized->setChecked(m_inForce.startMinimized);
    ui->cbExtenAction->setChecked(m_inForce.extenActions);
    ui->cbOutboundAction->setChecked(m_inForce.outboundActions);
    ui->cbC2cAction->setChecked(m_inForce.c2cActions);
    ui->cbLanguage->setCurrentIndex(m_config.language.value);
    ui->cbLicense->setCurrentIndex(m_inForce.appMode);
    ui->chkCopy2CallEnabled->setChecked(m_inForce.copyToCall);
    ui->cbUseLocalSIPRegistrar->setChecked(m_useLocalSipRegistrar);
    ui->chkCheckUpdatesAtStartup->setChecked(m_inForce.checkUpdatesAtStartup);
    ui->chkCheckUpdatesAtTimer->setChecked(m_inForce.checkUpdatesMinutes > 0);
    ui->spinCheckUpdatesMinutes->setValue(m_inForce.checkUpdatesMinutes > 0 ? m_inForce.checkUpdatesMinutes
                                                                            : defaultUpdateMinutes);
    ui->spinMaxCdrViewDays->setValue(m_inForce.maxCdrViewDays);
    const int modifier =
        ui->cbRapidCallModifier->findText(m_inForce.rapidCallMods, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An unknown modifier falls back to the first entry, unlike the boxes set by selectText(),
    // which are left without a selection.
    ui->cbRapidCallModifier->setCurrentIndex(modifier < 0 ? 0 : modifier);
    ui->leRapidCallKey->setText(m_inForce.rapidCallKey);
    refreshActionsTable();

    ui->txtSipAddress->setText(m_config.sipRegistrarAddress.value);
    ui->txtSipProxyAddress->setText(m_inForce.sipProxy);
    selectText(ui->cbSipProto, m_config.sipProtocol.value);
    selectText(ui->cbMicDev, m_config.micDevice.value);
    selectText(ui->cbSpkDev, m_config.spkDevice.value);
    selectText(ui->cbRingDev, m_config.ringDevice.value);
}

void ZSettingsDialog::registerRapidCallKey(const QString &sequence)
{
    m_rapidCallShortcut->setShortcut(QKeySequence(sequence));
}

void ZSettingsDialog::openDialog()
{
    ensureForm();
    ui->tabWidget->setCurrentIndex(0);
    // Typing starts in the first field of the connection data.
    ui->txtZAddress->setFocus();
    exec();
}

void ZSettingsDialog::wrapPagesInScrollers()
{
    // The page keeps its name, its layout and its place in the tab widget
    // (the translations find it there); its contents move into the scroller.
    for (int i = 0; i < ui->tabWidget->count(); ++i) {
        QWidget *page = ui->tabWidget->widget(i);
        QLayout *contents = page->layout();
        if (!contents)
            continue;
        auto *scroller = new ZPageScroller(page);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        // Made in its place: each move of the page's widgets under another
        // parent restyles all of them once more.
        auto *inner = new QWidget(scroller->viewport());
        // Takes the layout away from the page together with its widgets. This has to precede the
        // new QVBoxLayout(page), since a widget accepts only one layout.
        inner->setLayout(contents);
        scroller->setWidget(inner);
        // QScrollArea::setWidget() turns background filling on, so it is switched off after that
        // call and the page's own background shows through.
        inner->setAutoFillBackground(false);
        scroller->viewport()->setAutoFillBackground(false);
        auto *around = new QVBoxLayout(page);
        around->setContentsMargins(0, 0, 0, 0);
        around->addWidget(scroller);
        m_pageScrollers << scroller;
    }
}

void ZSettingsDialog::showEvent(QShowEvent *event)
{
    // The first pass settles the size, so that the base class centres the dialog with its final
    // dimensions.
    fitToScreen();
    // The dialog centres itself over its parent here; it is kept within the screen after that.
    QDialog::showEvent(event);
    fitToScreen();
}

// Measures the dialog without caps, takes any overflow beyond the free area off the pages and then
// moves the window frame inside that area. Lifting the caps each time lets a dialog that was
// squeezed on a small screen regain its full minimum on a larger one.
void ZSettingsDialog::fitToScreen()
{
    // Never larger than the screen's free area and placed within it: on a
    // small screen the pages scroll and the buttons stay in sight.
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    // The dialog may have no native window yet; the parent's screen is then the next choice and
    // the primary screen the last resort.
    if (!screen && parentWidget() && parentWidget()->window()->windowHandle())
        screen = parentWidget()->window()->windowHandle()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || !layout())
        return;
    // Applies the style sheet's fonts now; the sizes measured below could otherwise be those of
    // unstyled widgets.
    ensurePolished();
    const QRect area = screen->availableGeometry();
    QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (margins.isNull())
        // Not yet framed by the window manager: room for a title bar.
        margins.setTop(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QSize room = area.marginsRemoved(margins).size();

    for (ZPageScroller *scroller : qAsConst(m_pageScrollers))
        scroller->setCap(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The spacer goes back to its wanted width, so that an earlier reduction does not distort the
    // measurement.
    if (m_widthFloor)
        m_widthFloor->changeSize(m_widthFloorWanted, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->tabWidget->updateGeometry();
    // Layout changes are normally worked off later by the event loop; this makes the new minimum
    // available to the next line.
    layout()->invalidate();
    layout()->activate();
    const QSize least = layout()->totalMinimumSize();
    // Not negative in either direction: a least size of 520x760 in a room of 1366x700 gives 0x60.
    const QSize over = (least - room).expandedTo(QSize(0, 0));
    if (over.width() > 0 || over.height() > 0) {
        // Each page gives up the whole overflow, as only one is visible at a time: with 0x60 over,
        // a page needing 500x600 is capped at 500x540.
        for (ZPageScroller *scroller : qAsConst(m_pageScrollers))
            scroller->setCap(scroller->pageMinimum() - over);
        if (m_widthFloor && over.width() > 0)
            m_widthFloor->changeSize(qMax(0, m_widthFloorWanted - over.width()),
                                     0,
                                     QSizePolicy::Fixed,
                                     QSizePolicy::Fixed);
        ui->tabWidget->updateGeometry();
        layout()->invalidate();
        layout()->activate();
        resize(size().boundedTo(room).expandedTo(minimumSize()));
    }
    // A window's position is its frame's.
    QRect frame(pos(), size().grownBy(margins));
    const QRect inside = frame;
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    // Left and top come after right and bottom, so a frame larger than the area keeps its top-left
    // corner, and with it the title bar, in sight.
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    if (frame != inside)
        move(frame.topLeft());
}

// Each opening starts with the password hidden and the stored account selected again, whatever was
// left in the form the last time.
int ZSettingsDialog::exec()
{
    ensureForm();
    ui->chkShowPass->setChecked(false);
    ui->chkShowPass->setEnabled(false);
    setSelectedAccount(m_config.account.value);
    return QDialog::exec();
}
