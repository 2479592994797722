/*
 * Judges the names, addresses and versions that reach the update client, and builds its requests
 * and failure texts. The functions do not depend on one another and can be called in any order;
 * the one thing kept between calls is a pair of compiled patterns for splitting versions. A
 * refusal is a plain result, false or an empty string, on which the caller has to act.
 */
#include "BaseUpdaterUtils.h"

#include "UpdaterTexts.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QUrl>
#include <QtNetwork/QSslConfiguration>

namespace BaseUpdaterUtils
{

// The ".." test looks anywhere in the name, so "a..b.exe" is refused too, while "setup-1.2.exe"
// passes: a dash counts against a name just at its start, where a command line could take it for
// an option.
bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."))
        && !name.startsWith(QLatin1Char('-')) && !name.contains(QChar(0));
}

// An empty serverHost refuses every address; without that test it would equal the empty host of an
// address that names none. Hosts must be equal apart from case, so a subdomain is refused.
bool isAllowedDownloadUrl(const QUrl &url, const QString &serverHost)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !serverHost.isEmpty() && url.host().compare(serverHost, Qt::CaseInsensitive) == 0
        && url.userInfo().isEmpty();
}

QNetworkRequest updateRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // sslConfiguration() hands out a copy, so the changed copy has to be set on the request again.
    QSslConfiguration tls = request.sslConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    request.setSslConfiguration(tls);
    return request;
}

QString userDownloadFolder(const QString &programName)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QString() : cache + QLatin1Char('/') + programName + QLatin1String("Updates");
}

VersionOrder compareAppVersions(const QString &local, const QString &remote)
{
    // Letters are stripped from remote parts but not from local ones, so without this test "1.2b"
    // against itself would compare 0 with 2 and look older.
    if (local == remote)
        return VersionOrder::LocalNotOlder;
    static const QRegularExpression separators(QStringLiteral("[.,-]"));
    static const QRegularExpression nonDigits(QStringLiteral("[^0-9]"));
    const QStringList localParts = local.split(separators);
    const QStringList remoteParts = remote.split(separators);
    const int count = qMax(localParts.size(), remoteParts.size());
    for (int i = 0; i < count; ++i) {
        qlonglong remoteValue = 0;
        if (i < remoteParts.size()) {
            QString cleaned = remoteParts.at(i);
            cleaned.remove(nonDigits);
            if (cleaned.isEmpty())
                continue;
            remoteValue = cleaned.toLongLong();
        }
        // Past the end, value(i) gives an empty string, which converts to 0: "1.2" against "1.2.1"
        // compares 0 with 1 in the third round and is older.
        const qlonglong localValue = localParts.value(i).toLongLong();
        if (localValue > remoteValue)
            return VersionOrder::LocalNewer;
        if (localValue < remoteValue)
            return VersionOrder::LocalOlder;
    }
    return VersionOrder::LocalNotOlder;
}

QString signerKeyringFromSettings(const QString &settingsFile, const QString &defaultKeyring)
{
    const QSettings settings(settingsFile, QSettings::IniFormat);
    return settings.value(QLatin1String(signerKeyringKey), defaultKeyring).toString();
}

QString replyError(QNetworkReply::NetworkError code)
{
    const char *text = UpdaterTexts::netOther;
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        text = UpdaterTexts::netRefused;
        break;
    case QNetworkReply::RemoteHostClosedError:
        text = UpdaterTexts::netClosed;
        break;
    case QNetworkReply::HostNotFoundError:
        text = UpdaterTexts::netHostNotFound;
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        text = UpdaterTexts::netTimedOut;
        break;
    case QNetworkReply::SslHandshakeFailedError:
        text = UpdaterTexts::netTls;
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        text = UpdaterTexts::netUnreachable;
        break;
    case QNetworkReply::ContentNotFoundError:
        text = UpdaterTexts::netNotFound;
        break;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::AuthenticationRequiredError:
        text = UpdaterTexts::netDenied;
        break;
    default:
        // Codes without a case of their own are sorted by range: ServiceUnavailableError, 403,
        // lies between 401 and 499 and gives netServer.
        if (code >= QNetworkReply::ProxyConnectionRefusedError && code <= QNetworkReply::UnknownProxyError)
            text = UpdaterTexts::netProxy;
        else if (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError)
            text = UpdaterTexts::netServer;
        break;
    }
    // This compares addresses, not contents; the fallback text alone is given the code number.
    return text == UpdaterTexts::netOther ? UpdaterTexts::updater(text).arg(int(code)) : UpdaterTexts::updater(text);
}

} // namespace BaseUpdaterUtils
