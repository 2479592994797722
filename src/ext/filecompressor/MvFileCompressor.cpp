/*
 * Packs one file into a gzip file or a one-entry zip archive, and unpacks zip archives into a flat
 * folder. Gzip is built by hand around a raw zlib stream: header, deflated data, then a footer
 * with the CRC and length gathered while reading. Zip goes through minizip, where the entry is
 * closed before the archive. Unpacking walks the archive twice: the first pass checks names and
 * claimed sizes, the second writes into a temporary folder, from which the files are renamed into
 * the target. The methods share no state and report by return code and printed messages.
 */
#include "MvFileCompressor.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtDebug>

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

const char kZipSeparators[] = "\\/:";
// General-purpose bit 11 of a zip entry, which tells readers that the name is UTF-8.
constexpr uLong kUtf8NameFlag = 1u << 11;

// The texts go through "%s", so a percent sign in a file name is printed as it is. Flushing after
// each line keeps progress visible when the stream is a pipe.
void printLine(std::FILE *stream, const char *text, const QString &detail = QString())
{
    std::fprintf(stream, "%s%s\n", text, detail.toUtf8().constData());
    std::fflush(stream);
}

// minizip has no error texts of its own; its codes are zlib's and a few more.
QString zipErrorText(int code)
{
    // Serves reading and writing alike, because minizip gives its UNZ_ and ZIP_ codes the same
    // values: UNZ_BADZIPFILE lands in the ZIP_BADZIPFILE case. For ZIP_ERRNO the text comes from
    // errno, so call this before anything else can change it.
    switch (code) {
    case ZIP_ERRNO:
        return QString::fromLocal8Bit(std::strerror(errno));
    case ZIP_PARAMERROR:
        return QStringLiteral("invalid parameter");
    case ZIP_BADZIPFILE:
        return QStringLiteral("not a zip archive or a damaged one");
    case ZIP_INTERNALERROR:
        return QStringLiteral("internal error of the zip library");
    case UNZ_CRCERROR:
        return QStringLiteral("CRC-32 check failed");
    default:
        return QStringLiteral("zip library error %1").arg(code);
    }
}

// A short write counts as a failure, just like the -1 of a device error.
bool writeAll(QIODevice &file, const char *data, qint64 size)
{
    return file.write(data, size) == size;
}

// Modification time of the file in DOS fields, as zip entries store it.
zip_fileinfo zipInfoFor(const QFileInfo &source)
{
    zip_fileinfo info;
    // A zeroed dosDate makes minizip take the time from tmz_date.
    std::memset(&info, 0, sizeof info);
    const QDateTime t = source.lastModified();
    info.tmz_date.tm_sec = uInt(t.time().second());
    info.tmz_date.tm_min = uInt(t.time().minute());
    info.tmz_date.tm_hour = uInt(t.time().hour());
    info.tmz_date.tm_mday = uInt(t.date().day());
    // minizip counts months from 0 and Qt from 1: March is 3 in Qt and 2 here. The year is passed
    // in full.
    info.tmz_date.tm_mon = uInt(t.date().month() - 1);
    info.tmz_date.tm_year = uInt(t.date().year());
    return info;
}

// ASCII bytes read the same in UTF-8 and in the old zip code page, so the UTF-8 flag is needed
// only once a byte reaches 0x80, as in "é", stored as C3 A9.
bool isAscii(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

struct ZipEntry {
    QByteArray storedName;
    quint64 size = 0;
    bool directory = false;
    QString fileName; // last element of the stored name; empty when the name is refused
};

// Describes the entry the archive is positioned on, without moving on. *readable reports whether
// its header could be read; a refused name still counts as readable and shows as an empty
// fileName, which the caller has to test.
ZipEntry currentEntry(unzFile archive, bool *readable)
{
    ZipEntry entry;
    unz_file_info64 info;
    *readable = unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    if (!*readable)
        return entry;
    // The first call only gave the name's length. The extra byte leaves room for the terminating
    // zero, which truncate() cuts off again.
    QByteArray name(int(info.size_filename) + 1, '\0');
    *readable =
        unzGetCurrentFileInfo64(archive, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) == UNZ_OK;
    name.truncate(int(info.size_filename));
    entry.storedName = name;
    entry.size = info.uncompressed_size;
    entry.directory = name.endsWith('/') || (info.external_fa & 0x10) != 0; // DOS directory bit

    // Only the last element is used; a name that could still point elsewhere,
    // or that a terminal or a log would show as something else, is refused.
    if (name.isEmpty() || name.contains('\0'))
        return entry;
    const QString decoded = QString::fromUtf8(name);
    for (const QChar c : decoded) {
        if (c.category() == QChar::Other_Control)
            return entry;
    }
    // Both slashes separate, whatever the platform: "docs/a.txt" and "docs\a.txt" both give
    // "a.txt". A ".." refuses the name wherever it stands, so "a/../b.txt" is refused although its
    // last element is harmless.
    const QStringList parts = decoded.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (parts.contains(QStringLiteral("..")))
        return entry;
    // Empty when the name ends in a backslash, and left unset for "."; both count as refused.
    const QString last = parts.last();
    if (last != QLatin1String("."))
        entry.fileName = last;
    return entry;
}

} // namespace

// For example "C:\docs/a.txt" becomes "C__docs_a.txt". Different paths can end up with the same
// name: "a/b" and "a_b" both give "a_b".
QString calculateNameCompliantWithZipAlgoMiniZ(const QString &name)
{
    QString out = name;
    for (const char *c = kZipSeparators; *c; ++c)
        out.replace(QLatin1Char(*c), QLatin1Char('_'));
    return out;
}

// The failure codes differ by format, -1 or -3 for gzip and 1 for zip, so test the result against
// 0 and not for its sign.
int MvFileCompressor::fileCompress(const QString &path, compressedFileFormatEnum format, int level)
{
    if (format == Gzip)
        return compressGzipFile(path, level);
    return compressZipFile(path, level);
}

// Gzip keeps the folder of the path, while Zip folds it into the name: "/tmp/a.txt" gives
// "/tmp/a.txt.gz" or "_tmp_a.txt.zip". A value outside the enum returns the path unchanged.
QString MvFileCompressor::getCompressedFilename(const QString &path, compressedFileFormatEnum format)
{
    switch (format) {
    case Gzip:
        return path + QStringLiteral(".gz");
    case Zip:
        return calculateNameCompliantWithZipAlgoMiniZ(path) + QStringLiteral(".zip");
    }
    return path;
}

// For 0x12345678, index 0 gives 0x78 and index 3 gives 0x12. The header and footer ask for indices
// 0 to 3 in turn, which makes their numbers little-endian on any processor.
quint8 MvFileCompressor::getByte(quint32 value, int index)
{
    switch (index) {
    case 1:
        return quint8(value >> 8);
    case 2:
        return quint8(value >> 16);
    case 3:
        return quint8(value >> 24);
    default:
        return quint8(value);
    }
}

// Ten fixed bytes. The flag byte after the method is zero, so no optional fields such as a file
// name follow and the deflated data starts right behind them.
bool MvFileCompressor::writeGzipHeader(QIODevice &file, quint32 modificationTime)
{
    const char header[10] = {'\x1f',
                             '\x8b',
                             '\x08',
                             '\x00',
                             char(getByte(modificationTime, 0)),
                             char(getByte(modificationTime, 1)),
                             char(getByte(modificationTime, 2)),
                             char(getByte(modificationTime, 3)),
                             '\x00',
                             '\x03'};
    return writeAll(file, header, sizeof header);
}

// The CRC comes first and then the length, both of the uncompressed data.
bool MvFileCompressor::writeGzipFooter(QIODevice &file, quint32 crc, quint32 size)
{
    const char footer[8] = {char(getByte(crc, 0)),
                            char(getByte(crc, 1)),
                            char(getByte(crc, 2)),
                            char(getByte(crc, 3)),
                            char(getByte(size, 0)),
                            char(getByte(size, 1)),
                            char(getByte(size, 2)),
                            char(getByte(size, 3))};
    return writeAll(file, footer, sizeof footer);
}

int MvFileCompressor::compressGzipFile(const QString &path, int level)
{
    qDebug() << "Compressing (GZIP) file" << path;
    QFile source(path);
    QFile target(getCompressedFilename(path, Gzip));
    // The source is opened first, and a failure there skips the second open, so a missing source
    // does not truncate an existing target.
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;

    const quint32 mtime = quint32(QFileInfo(source).lastModified().toMSecsSinceEpoch() / 1000);
    if (!writeGzipHeader(target, mtime)) {
        printLine(stderr, "Failed writing to output file!");
        return -3;
    }

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // Negative window bits select raw deflate, without zlib's own header and checksum, since the
    // gzip ones are written here.
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        printLine(stderr, "deflateInit2() failed!");
        return -3;
    }
    // Frees the zlib state on the early returns below. The normal path sets ended and calls
    // deflateEnd() itself in order to see its status.
    struct StreamGuard {
        z_stream *s;
        bool ended = false;
        ~StreamGuard()
        {
            if (!ended)
                deflateEnd(s);
        }
    } guard{&stream};

    std::vector<Bytef> in(bufferSize);
    std::vector<Bytef> out(bufferSize);
    // Fixed before the loop: data appended to the file later is not read, and a file that shrinks
    // ends in the short-read error.
    quint64 remaining = quint64(source.size());
    quint64 total = 0;
    uLong crc = crc32(0, Z_NULL, 0);
    // Makes the first round read even when the file is empty: n is 0, the CRC stays at its start
    // value and deflate() is told to finish at once.
    bool inputRead = false;
    stream.next_out = out.data();
    stream.avail_out = uInt(bufferSize);

    for (;;) {
        // Refill only once deflate() has used up the previous block, because next_in points into
        // the same buffer. A file of 2500000 bytes is read as 1048576, 1048576 and 402848.
        if (stream.avail_in == 0 && (!inputRead || remaining > 0)) {
            const qint64 n = qint64(qMin<quint64>(remaining, bufferSize));
            if (source.read(reinterpret_cast<char *>(in.data()), n) != n) {
                printLine(stderr, "Failed reading from input file!");
                return -3;
            }
            crc = crc32(crc, in.data(), uInt(n));
            stream.next_in = in.data();
            stream.avail_in = uInt(n);
            remaining -= quint64(n);
            total += quint64(n);
            inputRead = true;
            printLine(stdout, "Input bytes remaining: ", QString::number(remaining));
        }
        // Z_FINISH starts as soon as the last block has been read, and is repeated until
        // Z_STREAM_END, as the remaining output may need several buffers.
        const int status = deflate(&stream, remaining > 0 ? Z_NO_FLUSH : Z_FINISH);
        // Output is written only when the buffer is full or the stream has ended; until then it
        // collects over several rounds.
        if (status == Z_STREAM_END || stream.avail_out == 0) {
            const qint64 n = bufferSize - stream.avail_out;
            if (!writeAll(target, reinterpret_cast<const char *>(out.data()), n)) {
                printLine(stderr, "Failed writing to output file!");
                return -3;
            }
            stream.next_out = out.data();
            stream.avail_out = uInt(bufferSize);
        }
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK) {
            printLine(stderr, "deflate() failed with status: ", QString::number(status));
            return -3;
        }
    }

    // Set before the call, so the guard does not end the stream a second time on either path.
    guard.ended = true;
    if (deflateEnd(&stream) != Z_OK) {
        printLine(stderr, "deflateEnd() failed!");
        return -3;
    }
    // The length is stored modulo 2^32, as gzip defines it: 5368709120 bytes are stored as
    // 1073741824. flush() is checked because QFile buffers writes and close() returns no result.
    if (!writeGzipFooter(target, quint32(crc), quint32(total)) || !target.flush()) {
        printLine(stderr, "Failed writing to output file!");
        return -3;
    }
    source.close();
    target.close();
    return 0;
}

int MvFileCompressor::compressZipFile(const QString &path, int level)
{
    printLine(stdout, "Compressing (ZIP) file ", path);
    const QString archiveName = getCompressedFilename(path, Zip);

    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        printLine(stderr, "Error while adding a zip file to zip archive: ", source.errorString());
        return 1;
    }
    zipFile archive = zipOpen64(QFile::encodeName(archiveName).constData(), APPEND_STATUS_CREATE);
    if (!archive) {
        // zipOpen64() gives no error code, only a null handle, so errno is all there is to report.
        printLine(stderr, "", zipErrorText(ZIP_ERRNO));
        return 1;
    }

    const QByteArray entryName = archiveName.toUtf8();
    const zip_fileinfo info = zipInfoFor(QFileInfo(source));
    // The choice of 64-bit size fields has to be made before any data is written. It falls on 1
    // from 4294967295 bytes upward, the value that 32-bit fields reserve as a marker.
    const int zip64 = source.size() >= 0xffffffffLL ? 1 : 0;
    // A null password means no encryption. Negative window bits give the raw deflate stream that
    // zip entries hold.
    int status = zipOpenNewFileInZip4_64(archive,
                                         entryName.constData(),
                                         &info,
                                         nullptr,
                                         0,
                                         nullptr,
                                         0,
                                         zipEntryComment,
                                         Z_DEFLATED,
                                         level,
                                         0,
                                         -MAX_WBITS,
                                         DEF_MEM_LEVEL,
                                         Z_DEFAULT_STRATEGY,
                                         nullptr,
                                         0,
                                         0,
                                         isAscii(entryName) ? 0 : kUtf8NameFlag,
                                         zip64);
    QString failure;
    if (status == ZIP_OK) {
        std::vector<char> buffer(bufferSize);
        while (status == ZIP_OK && !source.atEnd()) {
            const qint64 n = source.read(buffer.data(), bufferSize);
            // A read error leaves status at ZIP_OK, so the failure text alone carries it to the
            // checks below.
            if (n < 0) {
                failure = source.errorString();
                break;
            }
            status = zipWriteInFileInZip(archive, buffer.data(), unsigned(n));
        }
        // The entry is closed even after a failed read or write, before the archive itself. The
        // close status counts only if nothing failed earlier, so the first error is the one
        // reported.
        const int closeStatus = zipCloseFileInZip(archive);
        if (status == ZIP_OK)
            status = closeStatus;
    }
    if (status != ZIP_OK && failure.isEmpty())
        failure = zipErrorText(status);
    if (!failure.isEmpty()) {
        printLine(stderr, "Error while adding a zip file to zip archive: ", failure);
        zipClose(archive, nullptr);
        return 1;
    }
    // This writes the central directory, without which readers cannot list the entry, so its
    // status decides the result as well.
    status = zipClose(archive, nullptr);
    if (status != ZIP_OK) {
        printLine(stderr, "Error while finalizing zip archive: ", zipErrorText(status));
        return 1;
    }
    return 0;
}

int MvFileCompressor::uncompressZipFile(const QString &archivePath, const QString &targetDir)
{
    printLine(stdout, "Uncompressing (ZIP) file ", archivePath);
    const char *extractError = "Error while extracting file from zip archive: ";
    if (targetDir.isEmpty() || !QFileInfo(targetDir).isDir()) {
        printLine(stderr, extractError, QStringLiteral("no target folder"));
        return 1;
    }
    unzFile archive = unzOpen64(QFile::encodeName(archivePath).constData());
    if (!archive) {
        printLine(stderr, "", QStringLiteral("cannot open zip archive ") + archivePath);
        return 1;
    }
    // Closes the archive on every return below, the failing ones included.
    struct ArchiveGuard {
        unzFile a;
        ~ArchiveGuard()
        {
            unzClose(a);
        }
    } guard{archive};
    auto fail = [&](const QString &why) {
        printLine(stderr, extractError, why);
        return 1;
    };

    // Everything is checked before the first file is written.
    unz_global_info64 global;
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK)
        return fail(zipErrorText(UNZ_BADZIPFILE));
    if (global.number_entry > maxEntryCount)
        return fail(QStringLiteral("more than %1 entries").arg(maxEntryCount));
    quint64 claimed = 0;
    QSet<QString> names;
    // On a file system that ignores case, names that differ only by it are one file.
    QSet<QString> folded;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        bool readable = false;
        const ZipEntry entry = currentEntry(archive, &readable);
        if (!readable || entry.directory)
            continue;
        // Percent-encoded for the message, because a refused name may hold control characters:
        // byte 0x1B prints as %1B.
        if (entry.fileName.isEmpty())
            return fail(QStringLiteral("refused entry name ")
                        + QString::fromUtf8(entry.storedName.toPercentEncoding()));
        // Flattened, two entries would overwrite each other.
        if (folded.contains(entry.fileName.toCaseFolded()))
            return fail(QStringLiteral("two entries named ") + entry.fileName);
        // names keeps the spelling for the renames at the end, while folded serves only the
        // comparison: "Readme.txt" and "README.TXT" clash.
        names.insert(entry.fileName);
        folded.insert(entry.fileName.toCaseFolded());
        // Written as a subtraction because claimed + entry.size could overflow. claimed never
        // exceeds the limit, so the difference cannot wrap. With 500000000 of 536870912 bytes
        // claimed, 36870912 are left and an entry of 40000000 is refused.
        if (entry.size > maxUnpackedSize - claimed)
            return fail(QStringLiteral("more than %1 bytes to unpack").arg(maxUnpackedSize));
        claimed += entry.size;
    }
    for (const QString &name : qAsConst(names)) {
        const QFileInfo existing(targetDir + QLatin1Char('/') + name);
        // rename() cannot put a file over a folder, so this is found out before anything is
        // unpacked. A link to a folder may stay, as the rename replaces the link itself.
        if (existing.isDir() && !existing.isSymLink())
            return fail(QStringLiteral("a folder stands in the way: ") + existing.filePath());
    }

    // Unpacked beside the target and moved in only once every entry is whole,
    // so a failure part-way leaves the target as it was.
    const QFileInfo target(targetDir);
    // rename() does not work across file systems, hence a folder near the target and not the
    // system's temporary one. QTemporaryDir deletes it with its contents on every return.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                          + QStringLiteral(".unpack-XXXXXX"));
    if (!staging.isValid())
        return fail(staging.errorString());
    quint64 written = 0;
    std::vector<char> buffer(64 * 1024);
    // Skips the same entries as the first pass, so each file staged here has its name in names.
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        bool readable = false;
        const ZipEntry entry = currentEntry(archive, &readable);
        if (!readable || entry.directory)
            continue;
        QFile out(staging.filePath(entry.fileName));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(out.errorString());
        if (unzOpenCurrentFile(archive) != UNZ_OK)
            return fail(zipErrorText(UNZ_BADZIPFILE));
        int n = 0;
        while ((n = unzReadCurrentFile(archive, buffer.data(), unsigned(buffer.size()))) > 0) {
            // Counts the bytes that really come out, since the sizes added up in the first pass
            // are only what the headers claim. The check precedes the write, so no more than the
            // limit reaches the disk.
            written += quint64(n);
            if (written > maxUnpackedSize) {
                unzCloseCurrentFile(archive);
                return fail(QStringLiteral("more than %1 bytes to unpack").arg(maxUnpackedSize));
            }
            if (!writeAll(out, buffer.data(), n)) {
                unzCloseCurrentFile(archive);
                return fail(out.errorString());
            }
        }
        // Closing is what compares the CRC once the entry has been read to its end. It happens
        // before n is examined so that the entry is closed after a failed read too; a negative n
        // is the read's own error code and is reported first.
        const int closeStatus = unzCloseCurrentFile(archive);
        if (n < 0)
            return fail(zipErrorText(n));
        if (closeStatus != UNZ_OK)
            return fail(zipErrorText(closeStatus));
        // Brings out write errors still held back by QFile's buffer, before any file is moved into
        // the target.
        if (!out.flush())
            return fail(out.errorString());
    }
    // rename() replaces a file, or a link, in one step and never follows a link.
    for (const QString &name : qAsConst(names)) {
        const QByteArray from = QFile::encodeName(staging.filePath(name));
        const QByteArray to = QFile::encodeName(targetDir + QLatin1Char('/') + name);
        if (std::rename(from.constData(), to.constData()) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return 0;
}
