/*
 * Points the settings code at a temporary directory and the global logger at a memory writer, so a
 * test can prepare values, run the code and inspect both the INI file and the log. Both
 * redirections reach beyond the object, so one fixture should live at a time; the destructor
 * undoes them while the directory and the logger still exist.
 */
#include "SettingsFixture.h"

#include "Tracewell.h"
#include "ZSettings.h"
#include "ZSettingsDialog.h"
#include "ZctiLogger.h"

#include <QtCore/QFile>

SettingsFixture::SettingsFixture()
    : m_memory(std::make_shared<MemoryWriter>())
{
    ZSETTINGS::setSettingsDirPath(dir.path());
    m_logger.reset(Tracewell::instance(QStringLiteral("tst_settings"))->createLogger(QStringLiteral("settings")));
    m_logger->addWriter(m_memory);
    m_logger->setVerbosityAcceptedLevel(TRWL::PRIO_TRACE);
    logger = m_logger.get();
}

SettingsFixture::~SettingsFixture()
{
    // Members are destroyed after this body, so the global must let go of the logger before
    // m_logger deletes it.
    logger = nullptr;
    ZSETTINGS::setSettingsDirPath(QString());
}

QString SettingsFixture::file() const
{
    return ZSETTINGS::getSettingsConfigFile();
}

void SettingsFixture::write(const QMap<QString, QVariant> &values) const
{
    QSettings s(file(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
}

QVariant SettingsFixture::read(const QString &key) const
{
    return QSettings(file(), QSettings::IniFormat).value(key);
}

bool SettingsFixture::contains(const QString &key) const
{
    return QSettings(file(), QSettings::IniFormat).contains(key);
}

QString SettingsFixture::text() const
{
    QFile f(file());
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

QStringList SettingsFixture::logLines() const
{
    QStringList out;
    for (const LogEntry &e : m_memory->entries())
        out << QString::number(e.priority) + QLatin1Char(' ') + e.text;
    return out;
}

void ZSettingsDialogTest::buildForm(ZSettingsDialog &dialog)
{
    dialog.ensureForm();
}

bool ZSettingsDialogTest::hasForm(const ZSettingsDialog &dialog)
{
    return dialog.ui != nullptr;
}
