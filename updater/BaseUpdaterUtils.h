#pragma once

#include <QtCore/QString>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

class QUrl;

// Checks the update client applies to what the update server sends.
namespace BaseUpdaterUtils
{

// A plain file name: not empty, no folder part, no "..", no leading "-".
bool isBareFileName(const QString &name);

// Downloads come only over https from the update server's own host.
bool isAllowedDownloadUrl(const QUrl &url, const QString &serverHost);

enum class VersionOrder { LocalOlder, LocalNotOlder, LocalNewer };

// The running version against the one an installer brings: dot, dash and comma
// separate parts; a remote part without digits is skipped; a missing part counts
// as 0; a local part that is not a plain number counts as 0.
VersionOrder compareAppVersions(const QString &local, const QString &remote);

// A request to the update server or for a download: TLS 1.2 or later,
// whatever the system's OpenSSL policy allows.
QNetworkRequest updateRequest(const QUrl &url);

// The user's own folder for the downloads of the named program, in the
// user's cache folder; empty when there is none (a fresh private folder is
// then made for each download).
QString userDownloadFolder(const QString &programName);

// Keyring of the installers' signers, a setting of the settings file.
QString signerKeyringFromSettings(const QString &settingsFile, const QString &defaultKeyring);

// A network failure in words chosen from its code; Qt's text is English and
// goes only to the log. A transfer stopped by its timer ends as canceled.
QString replyError(QNetworkReply::NetworkError code);

inline constexpr char signerKeyringKey[] = "Updates/SignerKeyring";

} // namespace BaseUpdaterUtils
