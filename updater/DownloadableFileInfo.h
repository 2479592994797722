#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// The update server's record of one downloadable file.
class DownloadableFileInfo
{
public:
    DownloadableFileInfo() = default;
    DownloadableFileInfo(const DownloadableFileInfo &other);
    DownloadableFileInfo &operator=(const DownloadableFileInfo &other);

    // A record read from one reply message; valid stays false.
    static DownloadableFileInfo fromXml(const QString &xml);

    QString getDumpInfo() const;
    void dump() const;

    bool valid = false;
    QString fileName;
    QString url;
    QString md5;
    QString sha1;
    qint64 size = 0;
    bool zipped = false;
    QString appVersion;
    QString exeToStart;

private:
    void init(const DownloadableFileInfo &other);
};

Q_DECLARE_METATYPE(DownloadableFileInfo)
