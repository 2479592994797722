#pragma once

#include "DownloadableFileInfo.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslError>

class QFile;
class QNetworkAccessManager;

// One download: the record, where it goes and whether its digests are checked.
struct XferConfig {
    DownloadableFileInfo fileInfo;
    QString destinationDir;
    QString tempFileName;
    bool hashCheckEnabled = false;
};

// Downloads files into a temporary name, checks their digests and moves them
// to their final name.
class FileXferManager : public QObject
{
    Q_OBJECT
public:
    explicit FileXferManager(QObject *parent = nullptr);
    ~FileXferManager() override;

    static bool checkHashes(const QString &path, const DownloadableFileInfo &record);
    static bool moveTempFile2Final(const XferConfig &config);
    static QString tempPath(const XferConfig &config);
    static QString finalPath(const XferConfig &config);

    // The sending reply when it is a download under way, else null.
    QNetworkReply *findXferDataFromSender(const QObject *sender) const;
    // A download that receives nothing for this long fails.
    void setStallTimeout(int millis)
    {
        m_stallTimeout = millis;
    }
    int transfersUnderWay() const
    {
        return m_transfers.size();
    }
    // Why the last download failed.
    QString lastError() const
    {
        return m_lastError;
    }

public slots:
    void transfer(const XferConfig &config);
    void cancelTransfer();

signals:
    void fileXferSucceed(const DownloadableFileInfo &config);
    void fileXferFailed(const DownloadableFileInfo &config);
    void bytesReceived(qint64 received, qint64 total);
    void sigCancelRequested_private();

private slots:
    void onXferFinished();
    void onBytesReceived(qint64 received, qint64 total);
    void onError(QNetworkReply::NetworkError code);
    void onSslError(const QList<QSslError> &errors);
    void onReadyRead();

private:
    struct Transfer {
        XferConfig config;
        QFile *file = nullptr;
        qint64 written = 0;
        QString error;
    };
    void fail(const DownloadableFileInfo &info, const QString &why);

    QNetworkAccessManager *m_network;
    QHash<const QObject *, Transfer> m_transfers;
    QString m_lastError;
    int m_stallTimeout = 30000;
};
