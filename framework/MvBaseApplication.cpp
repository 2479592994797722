#include "MvBaseApplication.h"

#include "ProcessSingleton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

QString MvBaseApplication::applicationDataPath;
QString MvBaseApplication::winDumpNameWithFullPath;

MvBaseApplication::MvBaseApplication(MvBaseAppConfig config)
    : m_config(config)
{
    if (!m_config.appName.isEmpty())
        QCoreApplication::setApplicationName(m_config.appName);
    if (m_config.appDataPath.isEmpty())
        m_config.appDataPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    applicationDataPath = m_config.appDataPath;

    if (m_config.winDumpFilePath.isEmpty())
        m_config.winDumpFilePath = m_config.appDataPath;
    if (m_config.winDumpFileName.isEmpty())
        m_config.winDumpFileName = QCoreApplication::applicationName().remove(QStringLiteral(".exe"));
    winDumpNameWithFullPath =
        QDir::toNativeSeparators(m_config.winDumpFilePath + QLatin1Char('/') + m_config.winDumpFileName);

    m_defaultSingleAppMessage =
        QStringLiteral("FATAL: There is already an app running with UNIQUE appkey: ") + m_config.singleAppKey;

    qDebug() << "MvBaseApplication::MvBaseApplication(MvBaseAppConfig)" << config.toString();
    removeExtraDumpFiles();
}

MvBaseApplication::~MvBaseApplication() = default;

QString MvBaseApplication::getSingleAppErrorMessage() const
{
    return m_config.singleAppFailMessage.isEmpty() ? m_defaultSingleAppMessage : m_config.singleAppFailMessage;
}

void MvBaseApplication::removeExtraDumpFiles()
{
    qDebug() << "void MvBaseApplication::removeExtraDumpFiles()";
    QDir dir(m_config.winDumpFilePath);
    const QStringList filters{m_config.winDumpFileName + QStringLiteral("*.dmp"), QStringLiteral(".*.dmp")};
    const QStringList files = dir.entryList(filters, QDir::Files, QDir::Name | QDir::Reversed);
    qDebug() << files;
    for (int i = qMax(0, m_config.winDumpMaxFiles); i < files.size(); ++i) {
        if (!QFile::remove(dir.filePath(files.at(i))))
            qDebug() << "Could not delete old dump file:" << files.at(i);
    }
}

void MvBaseApplication::createProcessSingleton()
{
    m_singleton = std::make_unique<ProcessSingleton>(m_config.singleAppKey);
}
