#include "ZSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// File name of the program this scope belongs to.
const char deliverableFileName[] = "zcti4";
const char applicationVersion[] = "4.5.23-r331ba3e";
const char settingsFileName[] = "zcti.ini";

struct State
{
    QString longName = QStringLiteral("Zeltrona CTI 4");
    QString settingsDirOverride;
    QString defaultSettingsDir;
    int fontSizeIncrement = 0;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

namespace ZSETTINGS {

QString getLongApplicationName()
{
    return state().longName;
}

void setLongApplicationName(const QString &name)
{
    state().longName = name;
}

QString getShortApplicationName()
{
    QString name = QString::fromLatin1(deliverableFileName);
    name.remove(QStringLiteral(".exe"));
    name.remove(QLatin1Char(' '));
    return name.toUpper();
}

QString getApplicationVersion()
{
    return QString::fromLatin1(applicationVersion);
}

void setSettingsDirPath(const QString &path)
{
    if (path.isEmpty()) {
        state().settingsDirOverride.clear();
        return;
    }
    state().settingsDirOverride = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString getSettingsDirPath()
{
    State &s = state();
    if (!s.settingsDirOverride.isEmpty())
        return s.settingsDirOverride;
    if (s.defaultSettingsDir.isEmpty())
        s.defaultSettingsDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               + QDir::separator();
    return s.defaultSettingsDir;
}

QString getSettingsConfigFile()
{
    return getSettingsDirPath() + QLatin1String(settingsFileName);
}

void setFontSizeIncrement(int increment)
{
    state().fontSizeIncrement = increment;
}

int getFontSizeIncrement()
{
    return state().fontSizeIncrement;
}

} // namespace ZSETTINGS
