#pragma once

#include <QtCore/QString>

// Where the program's per-user files live and what the product is called.
// GUI thread only.
namespace ZSETTINGS
{

// Application mode of the client, stored as its integer value.
enum AppMode { AppModeCtiOnly = 0, AppModeDeskPhone = 1, AppModeSoftphone = 2 };

// The writable application-data location followed by a separator.
QString getDefaultSettingsDirPath();
// The settings directory, ending with a separator; the default when none was set.
QString getSettingsDirPath();
// An empty path restores the default; "/" is appended when missing.
void setSettingsDirPath(const QString &path);
// The settings directory followed by "zcti.ini".
QString getSettingsConfigFile();

// Subdirectories of the settings directory, created (one level) on demand.
QString getCertsDirPath();
QString getRebrandingDirPath();
QString getRebrandingPackFile();
QString getRebrandingFilePath(const QString &name);

// The "sounds" folder of the bundle's Resources folder beside the executable.
QString getSoundsDirPath();
// Starts playing a file of the sounds folder; false when there is no such file.
bool playSound(QString name);

QString getDefaultLongApplicationName();
// Product name shown to users; rebranding may replace it.
QString getLongApplicationName();
// An empty name restores the default.
void setLongApplicationName(const QString &name);
QString getApplicationType();
// The product's support mail address.
QString getSupportMailAddress();
QString getApplicationName();
// The deliverable's file name without ".exe" and blanks, upper-cased ("ZCTI4").
QString getShortApplicationName();
QString getApplicationVersion();

int getFontSizeIncrement();
void setFontSizeIncrement(int increment);

} // namespace ZSETTINGS
