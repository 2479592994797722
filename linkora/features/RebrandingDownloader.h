// Downloads the rebranding package and stores it as "assets.zip", or
// removes that file when the server has no package.
#pragma once

#include "ZctisDownloader.h"

struct RebrandingPack;

class RebrandingDownloader : public ZctisDownloader
{
    Q_OBJECT
public:
    static constexpr char packageFileName[] = "assets.zip";
    static constexpr char invalidPackage[] = "Invalid rebranding package download";
    static constexpr char errorRemoveFile[] = "Unable to remove file %1";

    RebrandingDownloader(const QString &apiVersion, Logger *logger, QObject *parent = nullptr);
    ~RebrandingDownloader() override;

    QString getRequestMsg() override;
    void handleResponseMsg(const QString &message) override;
    void savePackageFile(const RebrandingPack &pack);

    // Lower-case hexadecimal MD5 of the package the caller holds; may be empty.
    QString lastMd5;
};
