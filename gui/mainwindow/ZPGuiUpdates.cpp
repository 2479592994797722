/*
 * Schedules the update checks, tells the user how they ended and installs a downloaded rebranding
 * pack. Checks and upgrades are requested by emitting signals, and the slots here receive the
 * outcome. Each check arms the timer for the next one with a new random delay, so the chain keeps
 * itself going as long as the interval is positive. A rebranding download ends in
 * reloadRebrandedAssets whether or not the pack could be unpacked.
 */
#include "ZPGui.h"

#include "CheckUpdateDlg.h"
#include "GuiUtils.h"
#include "MvFileCompressor.h"
#include "Tracewell.h"
#include "ZPGuiPrompt.h"
#include "ZPGuiTexts.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"
#include "wdgBalloonMessage.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>

namespace
{
// Without a settings dialog the interval is an hour. Zero or a negative value turns the periodic
// check off, which the callers test before they start the timer.
int updateMinutes(const ZSettingsDialog *settings)
{
    return settings ? settings->checkUpdatesTimeoutMinutes() : 60;
}

int periodicDelay(int minutes)
{
    // Converts to milliseconds, so 60 minutes become 3600000. The product is an int and holds up
    // to 35791 minutes.
    return GuiUtils::randomValue(minutes * 60000, 300000);
}
} // namespace

void ZPGui::setupUpdates()
{
    if (m_settingsDialog && m_settingsDialog->isCheckUpdatesAtStartupEnabled()) {
        // The first check arms the periodic one.
        defer(GuiUtils::randomValue(5000, 10000), [this] {
            checkUpdates();
        });
        return;
    }
    m_checkUpdatesTimer->stop();
    const int minutes = updateMinutes(m_settingsDialog);
    if (minutes > 0)
        m_checkUpdatesTimer->start(periodicDelay(minutes));
}

void ZPGui::startCheckUpdatesTimer()
{
    m_checkUpdatesTimer->stop();
    const int minutes = updateMinutes(m_settingsDialog);
    if (minutes > 0)
        m_checkUpdatesTimer->start(periodicDelay(minutes));
}

void ZPGui::checkUpdates()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigCheckUpdatesSlot << ZPGuiTexts::logCheckingUpdates << TRWL::endl;
    emit sigCheckUpdates();
    m_checkUpdatesTimer->stop();
    // The interval is read again at each check, so a changed setting takes effect without a
    // restart of the program.
    const int minutes = updateMinutes(m_settingsDialog);
    if (minutes >= 1)
        m_checkUpdatesTimer->start(periodicDelay(minutes));
}

void ZPGui::onUpdatesAvailable(const QString &version)
{
    qDebug() << ZPGuiTexts::logUpdateAvailable << version;
    Balloon::UpdatesBaloonInfo info;
    info.newVersion = version;
    // The question heads the balloon and the news, which may wrap, is its
    // message, so both show whole: as one wrapped message its last line,
    // the question, was cut to the message's height.
    const QString text = tr(ZPGuiTexts::balloonUpdate).arg(version);
    const int lineBreak = text.indexOf(QLatin1Char('\n'));
    // A translation without a line break goes into the heading whole.
    if (lineBreak < 0) {
        openBalloon(text, info);
        return;
    }
    // The text after the break becomes the message, without the break itself: "Install?\nNews"
    // gives "Install?" and "News". openBalloon can return null, in which case there is nothing to
    // add to.
    if (wdgBalloonMessage *balloon = openBalloon(text.left(lineBreak), info))
        balloon->setAdditionalInfo(QString(), text.mid(lineBreak + 1));
}

void ZPGui::startUpgrade(const QString &newVersion)
{
    qDebug() << ZPGuiTexts::logStartingUpgrade << newVersion;
    emit sigStartUpgrade();
}

void ZPGui::onNoUpdatesFound()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigNoUpdates << ZPGuiTexts::logNoUpdates << TRWL::endl;
}

void ZPGui::onUpdatesCanceled()
{
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigUpdatesCanceled << ZPGuiTexts::logUpdateCanceled << TRWL::endl;
}

void ZPGui::onUpdatesError(const QString &message)
{
    if (logger)
        *logger << TRWL::PRIO_ERROR << ZPGuiTexts::sigUpdatesError << ZPGuiTexts::logUpdateError << message
                << TRWL::endl;
    // The two known messages are recognised by their exact text and replaced by translated ones;
    // others are shown as they came. The log above keeps the original wording.
    QString told = message;
    if (message == QLatin1String(CheckUpdateDlg::downloadFailedText))
        told = tr(ZPGuiTexts::updateDownloadFailed);
    else if (message == QLatin1String(CheckUpdateDlg::stage2FailedText))
        told = tr(ZPGuiTexts::updateInstallFailed);
    if (m_prompt)
        m_prompt->inform(this,
                         m_guiModeString + QStringLiteral(" - ") + tr(ZPGuiTexts::updateFailedTitle),
                         tr(ZPGuiTexts::updateFailedText).arg(ZSETTINGS::getLongApplicationName(), told));
}

void ZPGui::onRebrandingDownloadCompleted(const QString &filePath)
{
    const QString pack = ZSETTINGS::getRebrandingPackFile();
    const QString dir = ZSETTINGS::getRebrandingDirPath();
    // When the download already lies at the final path it must not be removed. Otherwise the old
    // pack goes first, because QFile::rename does not overwrite an existing file.
    if (filePath != pack) {
        QFile::remove(pack);
        QFile::rename(filePath, pack);
    }
    bool unpacked = false;
    // No pack at this point means that the rebranding was withdrawn, which is logged as
    // information and not as an error.
    if (QFile::exists(pack)) {
        if (logger)
            *logger << TRWL::PRIO_DETAIL << ZPGuiTexts::sigRebranding << ZPGuiTexts::logRebrandingUnzipping
                    << TRWL::endl;
        if (MvFileCompressor::uncompressZipFile(pack, dir) == 0) {
            unpacked = true;
            if (logger)
                *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigRebranding << ZPGuiTexts::logRebrandingUnzipped
                        << TRWL::endl;
        } else {
            qCritical() << ZPGuiTexts::logRebrandingUnzipFailed << pack << ZPGuiTexts::logRebrandingInto << dir;
            if (logger)
                *logger << TRWL::PRIO_ERROR << ZPGuiTexts::sigRebranding << ZPGuiTexts::logRebrandingUnzipFailed << pack
                        << ZPGuiTexts::logRebrandingInto << dir << TRWL::endl;
        }
    } else if (logger) {
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigRebranding << ZPGuiTexts::logRebrandingRemoved << TRWL::endl;
    }
    // Reached both without a pack and after a failed unpacking, so that files of an earlier or
    // half unpacked brand do not stay in use.
    if (!unpacked) {
        if (logger)
            *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigRebranding << ZPGuiTexts::logDroppingAssets << TRWL::endl;
        // Plain files only: the built-in assets take over again.
        const QDir folder(dir);
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(folder.filePath(name));
    }
    qDebug() << ZPGuiTexts::logReloadingAssets;
    if (logger)
        *logger << TRWL::PRIO_INFO << ZPGuiTexts::sigRebranding << ZPGuiTexts::logReloadingAssets << TRWL::endl;
    reloadRebrandedAssets();
}

// The icons are created before updateTrayIcon, which then chooses its picture from the new set.
void ZPGui::reloadRebrandedAssets()
{
    updateStrings();
    createIcons();
    updateTrayIcon();
    reloadBackgroundImage();
}

void ZPGui::refreshRebrandingPackAfterAWhile()
{
}
