#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class QIODevice;

// The name with every '\', '/' and ':' made into '_', so a whole path can name one zip entry.
QString calculateNameCompliantWithZipAlgoMiniZ(const QString &name);

// Compresses one file into a gzip file or a one-entry zip archive, and unpacks zip archives.
class MvFileCompressor
{
public:
    enum compressedFileFormatEnum { Gzip = 1, Zip = 2 };

    static constexpr qint64 bufferSize = 1048576;
    static constexpr char zipEntryComment[] = "Zipped with MvFileCompressor! Invalid chars replaced with _";
    // Unpacking stops at these: an archive may claim or hold far more than it weighs.
    static constexpr quint64 maxUnpackedSize = 512ull * 1024 * 1024;
    static constexpr quint64 maxEntryCount = 10000;

    // Gzip: compressGzipFile; anything else: compressZipFile.
    static int fileCompress(const QString &path, compressedFileFormatEnum format, int level);
    // Writes path + ".gz". 0 on success; -1 when a file does not open; -3 on a later failure.
    static int compressGzipFile(const QString &path, int level);
    // Writes getCompressedFilename(path, Zip), relative to the current folder. 0 or 1.
    static int compressZipFile(const QString &path, int level);
    // Every file of the archive, flattened into targetDir. 0 or 1.
    static int uncompressZipFile(const QString &archivePath, const QString &targetDir);

    static QString getCompressedFilename(const QString &path, compressedFileFormatEnum format);

    static bool writeGzipHeader(QIODevice &file, quint32 modificationTime);
    static bool writeGzipFooter(QIODevice &file, quint32 crc, quint32 size);
    // Byte index of value, little-endian; 0 and any other index give the lowest byte.
    static quint8 getByte(quint32 value, int index);

    MvFileCompressor() = delete;
};
