/*
 * Builds the program's paths and product names from fixed texts and a small state that can be
 * overridden at run time. The settings directory is worked out on first use; the configuration
 * file and the certificate and rebranding directories lie below it, so setSettingsDirPath() has to
 * run before their paths are handed out. Sounds are looked up beside the executable instead and do
 * not depend on it.
 */
#include "ZSettings.h"

#include "MediaBackend.h"
#include "MediaModule.h"
#include "ZSettingsTexts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

using namespace ZSettingsTexts;

namespace
{

struct State {
    QString appSettingsPath;
    QString longApplicationName = QStringLiteral("%1").arg(QLatin1String(defaultLongName));
    QString rebrandingPackFile = QLatin1String(rebrandingPackFileName);
    int fontSizeIncrement = 0;
};

State &state()
{
    // Made at the first call, so it is ready even for code that runs during static initialisation.
    static State s;
    return s;
}

// The settings directory holds a trailing separator, so the result holds a
// doubled one; file operations read it as one.
QString subDirPath(const char *name)
{
    const QString base = ZSETTINGS::getSettingsDirPath();
    QDir dir(base);
    // Only the last level is made; when the settings directory itself is missing nothing is
    // created, and the path is returned all the same.
    if (dir.exists() && !dir.exists(QLatin1String(name)))
        dir.mkdir(QLatin1String(name));
    return QStringLiteral("%1/%2").arg(base, QLatin1String(name));
}

} // namespace

namespace ZSETTINGS
{

QString getDefaultSettingsDirPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::separator();
}

QString getSettingsDirPath()
{
    State &s = state();
    if (s.appSettingsPath.isEmpty())
        s.appSettingsPath = getDefaultSettingsDirPath();
    return s.appSettingsPath;
}

// File names are appended directly to the stored path, so the separator is needed: "/data/x" is
// kept as "/data/x/", as "zcti.ini" would otherwise give "/data/xzcti.ini".
void setSettingsDirPath(const QString &path)
{
    State &s = state();
    if (path.isEmpty())
        s.appSettingsPath = getDefaultSettingsDirPath();
    else if (path.endsWith(QLatin1Char('/')))
        s.appSettingsPath = path;
    else
        s.appSettingsPath = path + QLatin1Char('/');
}

QString getSettingsConfigFile()
{
    return getSettingsDirPath() + QLatin1String(settingsFileName);
}

QString getCertsDirPath()
{
    return subDirPath(certsDirName);
}

QString getRebrandingDirPath()
{
    return subDirPath(rebrandingDirName);
}

QString getRebrandingPackFile()
{
    return QStringLiteral("%1/%2").arg(getRebrandingDirPath(), state().rebrandingPackFile);
}

QString getRebrandingFilePath(const QString &name)
{
    return QStringLiteral("%1/%2").arg(getRebrandingDirPath(), name);
}

QString getSoundsDirPath()
{
    const QString resources =
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QLatin1String(resourcesDirName));
    return QStringLiteral("%1/%2").arg(resources, QLatin1String(soundsDirName));
}

// True says that the file exists, not that it is heard: without a media backend nothing is played.
bool playSound(QString name)
{
    const QString path = QDir(getSoundsDirPath()).filePath(name);
    if (!QFile::exists(path))
        return false;
    if (MediaBackend *media = MediaModule::backend())
        media->playSound(path);
    return true;
}

QString getDefaultLongApplicationName()
{
    return QStringLiteral("%1").arg(QLatin1String(defaultLongName));
}

QString getLongApplicationName()
{
    return state().longApplicationName;
}

void setLongApplicationName(const QString &name)
{
    state().longApplicationName = name.isEmpty() ? getDefaultLongApplicationName() : name;
}

QString getSupportMailAddress()
{
    return QLatin1String(supportMailAddress);
}

QString getApplicationType()
{
    return QLatin1String(applicationType);
}

QString getApplicationName()
{
    return QStringLiteral("%1").arg(QLatin1String(applicationName));
}

// With the suffix ".exe", a file name such as "Abc 4.exe" becomes "Abc 4", then "Abc4" and finally
// "ABC4".
QString getShortApplicationName()
{
    QString name = QStringLiteral("%1").arg(QLatin1String(deliverableFileName));
    name.remove(QLatin1String(executableSuffix));
    name.remove(QLatin1Char(' '));
    return name.toUpper();
}

QString getApplicationVersion()
{
    return QStringLiteral("%1").arg(QLatin1String(applicationVersion));
}

int getFontSizeIncrement()
{
    return state().fontSizeIncrement;
}

void setFontSizeIncrement(int increment)
{
    state().fontSizeIncrement = increment;
}

} // namespace ZSETTINGS
