#include "ZPGui.h"

#include "GuiUtils.h"
#include "ZSettingsDialog.h"

#include <QDebug>
#include <QTimer>

void ZPGui::setupUpdates()
{
    if (m_settingsDialog && m_settingsDialog->isCheckUpdatesAtStartupEnabled())
        emit sigCheckUpdates();
}

void ZPGui::onUpdatesAvailable(const QString &version)
{
    qDebug() << "void ZPGui::onUpdatesAvailable(QString)" << version;
}

void ZPGui::onNoUpdatesFound()
{
    qDebug() << "void ZPGui::onNoUpdatesFound()";
}

void ZPGui::onUpdatesCanceled()
{
    qDebug() << "void ZPGui::onUpdatesCanceled()";
}

void ZPGui::onUpdatesError(const QString &message)
{
    qDebug() << "void ZPGui::onUpdatesError(QString)" << message;
}

void ZPGui::checkUpdates()
{
    startCheckUpdatesTimer();
    emit sigCheckUpdates();
}

void ZPGui::startCheckUpdatesTimer()
{
    m_checkUpdatesTimer->stop();
    const int minutes = m_settingsDialog ? m_settingsDialog->checkUpdatesTimeoutMinutes() : 60;
    if (minutes <= 0)
        return;
    m_checkUpdatesTimer->start(GuiUtils::randomValue(minutes * 60000, 300000));
}

void ZPGui::onRebrandingDownloadCompleted(const QString &)
{
}

void ZPGui::refreshRebrandingPackAfterAWhile()
{
}
