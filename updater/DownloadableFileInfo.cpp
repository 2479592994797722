/*
 * Turns a reply of the update server into a record of one file, and copies and prints such
 * records. fromXml reads each tag on its own and leaves checks of names, addresses and digests to
 * the users of the record.
 */
#include "DownloadableFileInfo.h"

#include "MufwXmlTags.h"
#include "SimpleXmlParser.h"

#include <QtCore/QDebug>

DownloadableFileInfo::DownloadableFileInfo(const DownloadableFileInfo &other)
{
    init(other);
}

DownloadableFileInfo &DownloadableFileInfo::operator=(const DownloadableFileInfo &other)
{
    if (this != &other)
        init(other);
    return *this;
}

// Shared by the copy constructor and the assignment. A new field has to be added here as well, or
// copies silently lose it.
void DownloadableFileInfo::init(const DownloadableFileInfo &other)
{
    valid = other.valid;
    fileName = other.fileName;
    url = other.url;
    md5 = other.md5;
    sha1 = other.sha1;
    size = other.size;
    zipped = other.zipped;
    appVersion = other.appVersion;
    exeToStart = other.exeToStart;
}

DownloadableFileInfo DownloadableFileInfo::fromXml(const QString &xml)
{
    using namespace MUFW::XMLTAGS;
    const auto value = [&xml](const char *tag) {
        return SimpleXmlParser::getDecodedTagValue(xml, QLatin1String(tag), 0, QString());
    };
    DownloadableFileInfo info;
    info.fileName = value(FileName);
    info.url = value(URL);
    info.md5 = value(MD5);
    info.sha1 = value(SHA1);
    bool ok = false;
    const qint64 size = value(FileSize).toLongLong(&ok, 10);
    // Text that is not a whole decimal number, such as "12 MB", gives 0, which FileXferManager
    // treats as a size not announced.
    info.size = ok ? size : 0;
    // Spaces around the word and its case do not matter, so " TRUE " counts; other text, "1"
    // included, means not zipped.
    info.zipped = value(FileIsZipped).trimmed().toLower() == QLatin1String("true");
    info.appVersion = value(AppVersion);
    info.exeToStart = value(AppExecutable);
    return info;
}

QString DownloadableFileInfo::getDumpInfo() const
{
    const auto flag = [](bool on) {
        return on ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QStringLiteral("Filename:") + fileName + QLatin1Char('\n') + QStringLiteral("Zipped:") + flag(zipped)
        + QLatin1Char('\n') + QStringLiteral("Valid:") + flag(valid) + QLatin1Char('\n') + QStringLiteral("APP v.:")
        + appVersion + QLatin1Char('\n') + QStringLiteral("URL:") + url + QLatin1Char('\n') + QStringLiteral("MD5:")
        + md5 + QLatin1Char('\n') + QStringLiteral("SHA1:") + sha1 + QLatin1Char('\n') + QStringLiteral("Size:")
        + QString::number(size) + QLatin1Char('\n') + QStringLiteral("Exe2Start:") + exeToStart + QLatin1Char('\n');
}

void DownloadableFileInfo::dump() const
{
    // noquote() keeps the line breaks; a quoted string would be printed with them escaped, on one
    // line.
    qDebug().noquote() << getDumpInfo();
}
