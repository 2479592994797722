#pragma once

#include <QString>

// Settings scope of the program.
namespace ZSETTINGS {

// Application mode of the client, stored as its integer value.
enum AppMode {
    AppModeCtiOnly = 0,
    AppModeDeskPhone = 1,
    AppModeSoftphone = 2
};

// Long product name shown to users; rebranding may replace it.
QString getLongApplicationName();
void setLongApplicationName(const QString &name);
// The deliverable's file name without ".exe" and blanks, upper-cased ("ZCTI4").
QString getShortApplicationName();
QString getApplicationVersion();

// A non-empty path overrides the settings directory ("/" appended when
// missing); an empty one restores the default.
void setSettingsDirPath(const QString &path);
// The override, or the writable application-data location with a trailing
// separator, decided on first use. Not created here.
QString getSettingsDirPath();
// The settings directory followed by "zcti.ini".
QString getSettingsConfigFile();

void setFontSizeIncrement(int increment);
int getFontSizeIncrement();

} // namespace ZSETTINGS
