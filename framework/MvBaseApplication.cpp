/*
 * Completes the start-up settings, publishes the resulting paths in static members and prunes old
 * dump files, all in the constructor. The single-instance guard is not created there: a derived
 * class calls createProcessSingleton() and handles its exception.
 */
#include "MvBaseApplication.h"

#include "MvApplicationTexts.h"
#include "ProcessSingleton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

using namespace MvApplicationTexts;

// Shared by the whole process; each constructed application object overwrites both.
QString MvBaseApplication::applicationDataPath;
QString MvBaseApplication::winDumpNameWithFullPath;

MvBaseApplication::MvBaseApplication(MvBaseAppConfig config)
    : m_config(config)
{
    // Must come before the path lookup, because AppDataLocation contains the application name.
    if (!m_config.appName.isEmpty())
        QCoreApplication::setApplicationName(m_config.appName);
    if (m_config.appDataPath.isEmpty())
        m_config.appDataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    applicationDataPath = m_config.appDataPath;

    // Depends on appDataPath being filled above. With the path "/data" and the name "app" the
    // result is "/data/app" in native separators.
    if (m_config.winDumpFilePath.isEmpty())
        m_config.winDumpFilePath = m_config.appDataPath;
    if (m_config.winDumpFileName.isEmpty())
        m_config.winDumpFileName = QCoreApplication::applicationName().remove(QLatin1String(executableSuffix));
    winDumpNameWithFullPath =
        QDir::toNativeSeparators(m_config.winDumpFilePath + QLatin1Char('/') + m_config.winDumpFileName);

    m_defaultSingleAppMessage = QLatin1String(alreadyRunning) + m_config.singleAppKey;

    qDebug() << sigBaseApplication << config.toString();
    removeExtraDumpFiles();
}

// Defined here, where ProcessSingleton is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
MvBaseApplication::~MvBaseApplication() = default;

QString MvBaseApplication::getSingleAppErrorMessage() const
{
    return m_config.singleAppFailMessage.isEmpty() ? m_defaultSingleAppMessage : m_config.singleAppFailMessage;
}

void MvBaseApplication::removeExtraDumpFiles()
{
    qDebug() << sigRemoveDumps;
    QDir dir(m_config.winDumpFilePath);
    const QStringList filters{m_config.winDumpFileName + QLatin1String(dumpFilter), QLatin1String(hiddenDumpFilter)};
    const QStringList files = dir.entryList(filters, QDir::Files, QDir::Name | QDir::Reversed);
    qDebug() << files;
    // The list is sorted by name in descending order, so the names that sort last are kept. With a
    // maximum of 5 and 7 files, indexes 5 and 6 are deleted. qMax keeps a negative maximum from
    // becoming a negative index.
    for (int i = qMax(0, m_config.winDumpMaxFiles); i < files.size(); ++i) {
        if (!QFile::remove(dir.filePath(files.at(i))))
            qDebug() << dumpNotDeleted << files.at(i);
    }
}

void MvBaseApplication::createProcessSingleton()
{
    m_singleton = std::make_unique<ProcessSingleton>(m_config.singleAppKey);
}
