#include "BaseUpdaterUtils.h"
#include "DownloadableFileInfo.h"
#include "GetFileInfoReqMsg.h"
#include "MufwXmlTags.h"

#include <QtCore/QUrl>
#include <QtTest/QtTest>

using BaseUpdaterUtils::VersionOrder;
Q_DECLARE_METATYPE(BaseUpdaterUtils::VersionOrder)

class TestUpdateProtocol : public QObject
{
    Q_OBJECT

private slots:
    void tagTable()
    {
        QCOMPARE(int(std::size(MUFW::XMLTAGS::all)), 37);
        QCOMPARE(QLatin1String(MUFW::XMLTAGS::all[0]), QLatin1String("SUFKEY"));
        QCOMPARE(QLatin1String(MUFW::XMLTAGS::all[17]), QLatin1String("FileInfoRoot"));
        QCOMPARE(QLatin1String(MUFW::XMLTAGS::all[36]), QLatin1String("Login"));
    }

    void request_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("xml");
        QTest::newRow("with version")
            << "ZCTI4"
            << "4.5.23"
            << "<MVUPFW><API>1.1</API><Request><GetFileInfo><AppUniqueId>ZCTI4</AppUniqueId>"
               "<FileInfoType>1</FileInfoType><Platform>1</Platform><ProductBranch>2</ProductBranch>"
               "<AppVersion>4.5.23</AppVersion></GetFileInfo></Request></MVUPFW>";
        QTest::newRow("no version")
            << "ZCTI4"
            << ""
            << "<MVUPFW><API>1.1</API><Request><GetFileInfo><AppUniqueId>ZCTI4</AppUniqueId>"
               "<FileInfoType>1</FileInfoType><Platform>1</Platform><ProductBranch>2</ProductBranch>"
               "</GetFileInfo></Request></MVUPFW>";
        // Values cannot change the document; non-ASCII survives the Latin-1 transport.
        QTest::newRow("escaped")
            << "a<b>&c"
            << "4.5-\u00e8\u20ac"
            << "<MVUPFW><API>1.1</API><Request><GetFileInfo><AppUniqueId>a&lt;b&gt;&amp;c</AppUniqueId>"
               "<FileInfoType>1</FileInfoType><Platform>1</Platform><ProductBranch>2</ProductBranch>"
               "<AppVersion>4.5-&#xe8;&#x20ac;</AppVersion></GetFileInfo></Request></MVUPFW>";
    }
    void request()
    {
        QFETCH(QString, key);
        QFETCH(QString, version);
        QFETCH(QString, xml);
        MUFW::XMLMSG::GetFileInfoReqMsg message;
        message.appUniqueId = key;
        message.appVersion = version;
        message.productBranch = 2;
        QCOMPARE(message.toXml(), xml);
        QCOMPARE(QString::fromLatin1(message.toXml().toLatin1()), xml);
    }

    void record_data()
    {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<QString>("url");
        QTest::newRow("big size") << "<FileSize>3000000000</FileSize>" << qint64(3000000000LL) << false << "";
        QTest::newRow("negative size") << "<FileSize>-5</FileSize>" << qint64(-5) << false << "";
        QTest::newRow("bad size") << "<FileSize>12x</FileSize>" << qint64(0) << false << "";
        QTest::newRow("TRUE blanks") << "<FileIsZipped>  TRUE </FileIsZipped>" << qint64(0) << true << "";
        QTest::newRow("True") << "<FileIsZipped>True</FileIsZipped>" << qint64(0) << true << "";
        QTest::newRow("1") << "<FileIsZipped>1</FileIsZipped>" << qint64(0) << false << "";
        QTest::newRow("yes") << "<FileIsZipped>yes</FileIsZipped>" << qint64(0) << false << "";
        QTest::newRow("empty") << "<FileIsZipped></FileIsZipped>" << qint64(0) << false << "";
        QTest::newRow("first wins") << "<URL>https://a/x?p=1&amp;q=2</URL><URL>https://b/</URL>" << qint64(0) << false
                                    << "https://a/x?p=1&q=2";
    }
    void record()
    {
        QFETCH(QString, inner);
        QFETCH(qint64, size);
        QFETCH(bool, zipped);
        QFETCH(QString, url);
        const DownloadableFileInfo info = DownloadableFileInfo::fromXml(
            QStringLiteral("<MVUPFW><FileInfoRoot>%1</FileInfoRoot></MVUPFW>").arg(inner));
        QCOMPARE(info.size, size);
        QCOMPARE(info.zipped, zipped);
        QCOMPARE(info.url, url);
        QVERIFY(!info.valid);
    }

    void recordFieldsAndDump()
    {
        DownloadableFileInfo info = DownloadableFileInfo::fromXml(QStringLiteral(
            "<MVUPFW><Response><FileInfoRoot><AppExecutable>setup.sh</AppExecutable><MD5>aa</MD5><SHA1>bb</SHA1>"
            "<FileName>pkg.zip</FileName><AppVersion>4.6</AppVersion><URL>https://h/pkg.zip</URL>"
            "<FileSize>12</FileSize><FileIsZipped>true</FileIsZipped></FileInfoRoot></Response></MVUPFW>"));
        info.valid = true;
        const DownloadableFileInfo copy(info);
        QCOMPARE(copy.getDumpInfo(),
                 QStringLiteral("Filename:pkg.zip\nZipped:true\nValid:true\nAPP v.:4.6\nURL:https://h/pkg.zip\n"
                                "MD5:aa\nSHA1:bb\nSize:12\nExe2Start:setup.sh\n"));
        QCOMPARE(
            DownloadableFileInfo().getDumpInfo(),
            QStringLiteral("Filename:\nZipped:false\nValid:false\nAPP v.:\nURL:\nMD5:\nSHA1:\nSize:0\nExe2Start:\n"));
    }

    void versions_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<VersionOrder>("order");
        QTest::newRow("4.9 < 4.10") << "4.9"
                                    << "4.10" << VersionOrder::LocalOlder;
        QTest::newRow("4.2 < 4.2.1") << "4.2"
                                     << "4.2.1" << VersionOrder::LocalOlder;
        QTest::newRow("4.2.1 > 4.2") << "4.2.1"
                                     << "4.2" << VersionOrder::LocalNewer;
        QTest::newRow("4.2 = 4.2.0") << "4.2"
                                     << "4.2.0" << VersionOrder::LocalNotOlder;
        QTest::newRow("beta dropped") << "4.2.1"
                                      << "4.2.1-beta" << VersionOrder::LocalNotOlder;
        QTest::newRow("r4 is 0") << "r4.2"
                                 << "4.2" << VersionOrder::LocalOlder;
        QTest::newRow("x skipped") << "4.2.3"
                                   << "4.x.3" << VersionOrder::LocalNotOlder;
        QTest::newRow("x skipped, later part") << "4.2.3"
                                               << "4.x.4" << VersionOrder::LocalOlder;
        QTest::newRow("10.0 > 4.5") << "10.0"
                                    << "4.5" << VersionOrder::LocalNewer;
        QTest::newRow("revision suffix") << "4.5.23-r331ba3e"
                                         << "4.5.24" << VersionOrder::LocalOlder;
        QTest::newRow("equal text") << "abc"
                                    << "abc" << VersionOrder::LocalNotOlder;
    }
    void versions()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(VersionOrder, order);
        QCOMPARE(BaseUpdaterUtils::compareAppVersions(local, remote), order);
    }

    void bareNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("plain") << "zcti4-setup.zip" << true;
        QTest::newRow("inner dots") << "a.b.c" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dotdot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("up") << "x..y" << false;
        QTest::newRow("option") << "-rf" << false;
    }
    void bareNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(BaseUpdaterUtils::isBareFileName(name), bare);
    }

    void downloadUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https same host") << "https://updates.example/f/x.zip" << true;
        QTest::newRow("upper-case scheme and host") << "HTTPS://UPDATES.example:8443/x" << true;
        QTest::newRow("http") << "http://updates.example/x.zip" << false;
        QTest::newRow("other host") << "https://evil.example/x.zip" << false;
        QTest::newRow("host suffix") << "https://updates.example.evil.example/x" << false;
        QTest::newRow("user info") << "https://u:p@updates.example/x" << false;
        QTest::newRow("file") << "file:///tmp/x" << false;
        QTest::newRow("relative") << "/x.zip" << false;
    }
    void downloadUrls()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(BaseUpdaterUtils::isAllowedDownloadUrl(QUrl(url), QStringLiteral("updates.example")), allowed);
    }
};

QTEST_MAIN(TestUpdateProtocol)
#include "tst_updateprotocol.moc"
