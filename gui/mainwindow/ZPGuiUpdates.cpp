#include "ZPGui.h"

#include "ZSettingsDialog.h"

#include <QDebug>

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
