// Replies of the server's file downloads, a GSM voicemail file made by sox,
// and the checks of what a download leaves on disk.
#pragma once

#include "FakeCtiServer.h"
#include "SimpleXmlParser.h"
#include "TestTools.h"
#include "Utils.h"

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

namespace DownloadTest
{

inline QString element(const QString &name, const QString &value)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, SimpleXmlParser::encodeEntities(value));
}

// Payload fields as the server writes them; a test spoils one to see it refused.
struct Payload {
    explicit Payload(const QByteArray &bytes, const QString &digestText = QString(), int sizeValue = -1)
        : data(bytes)
        , md5(digestText)
        , size(sizeValue)
    {
    }

    QByteArray data;
    QString md5; // empty: the right digest
    int size = -1; // -1: the right size
    bool noDigest = false;

    QString digest() const
    {
        return noDigest ? QString() : md5.isEmpty() ? Utils::md5sum(data) : md5;
    }
    QString sizeText() const
    {
        return QString::number(size < 0 ? data.size() : size);
    }
    QString dataText() const
    {
        return QString::fromLatin1(Utils::dataToBase64Compressed(data));
    }
};

inline QString voicemailReply(const QString &id, const QString &msgId, const Payload &p)
{
    return FakeCtiServer::envelope(
        QStringLiteral("<VoicemailMessageAudio>") + element(QStringLiteral("ID"), id)
        + element(QStringLiteral("MsgID"), msgId) + element(QStringLiteral("Filename"), QStringLiteral("msg0001.wav"))
        + element(QStringLiteral("Format"), QStringLiteral("wav49")) + element(QStringLiteral("Size"), p.sizeText())
        + element(QStringLiteral("Md5"), p.digest()) + element(QStringLiteral("Data"), p.dataText())
        + QStringLiteral("</VoicemailMessageAudio>"));
}

inline QString rebrandingReply(const Payload &p)
{
    return FakeCtiServer::envelope(
        QStringLiteral("<RebrandingPack><FileBinaryData>")
        + element(QStringLiteral("Filename"), QStringLiteral("assets.zip"))
        + element(QStringLiteral("Format"), QStringLiteral("zip")) + element(QStringLiteral("Size"), p.sizeText())
        + element(QStringLiteral("Md5"), p.digest()) + element(QStringLiteral("Data"), p.dataText())
        + QStringLiteral("</FileBinaryData></RebrandingPack>"));
}

inline QString noPackageReply()
{
    return FakeCtiServer::envelope(QStringLiteral("<RebrandingPack/>"));
}

inline bool haveSox()
{
    return TestTools::available(QStringLiteral("sox")) && TestTools::available(QStringLiteral("soxi"));
}

// A GSM 06.10 WAV file (Microsoft layout, 60-byte header) of a tone, by sox.
inline QByteArray soxGsmFile(const QString &dir, double seconds)
{
    const QString path = dir + QStringLiteral("/tone-gsm.wav");
    const TestTools::Result r = TestTools::run(QStringLiteral("sox"),
                                               {QStringLiteral("-n"),
                                                QStringLiteral("-r"),
                                                QStringLiteral("8000"),
                                                QStringLiteral("-c"),
                                                QStringLiteral("1"),
                                                QStringLiteral("-e"),
                                                QStringLiteral("gsm-full-rate"),
                                                path,
                                                QStringLiteral("synth"),
                                                QString::number(seconds),
                                                QStringLiteral("sine"),
                                                QStringLiteral("300-900")});
    return r.ok() ? TestTools::readFile(path) : QByteArray();
}

// One soxi field ("-t", "-r", "-c", "-b", "-s", "-e") of a file, trimmed.
inline QString soxi(const QString &option, const QString &path)
{
    const TestTools::Result r = TestTools::run(QStringLiteral("soxi"), {option, path});
    return r.ok() ? QString::fromUtf8(r.out).trimmed() : QStringLiteral("soxi failed: ") + QString::fromUtf8(r.err);
}

inline QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Files larger than `bytes` cannot be written while it lives: a full disk for
// this process. SIGXFSZ is ignored, so a write fails with EFBIG instead.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
    }
    bool ok() const
    {
        return m_ok;
    }

private:
    rlimit m_old{};
    bool m_ok = false;
};

} // namespace DownloadTest
