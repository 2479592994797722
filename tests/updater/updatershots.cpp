// Shows the update dialog in one state against the test update server, for
// the screenshots under Xvfb: updatershots CLASS STATE TITLE, CLASS "check" or
// "updater", STATE one of checking, downloading, refused-unsigned,
// refused-digests, refused-name. Prints "closed" and ends when the user closes
// the dialog after it came up.
#include "TestUpdateServer.h"
#include "Tracewell.h"
#include "UpdaterDlg.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: updatershots check|updater STATE TITLE\n";
        return 2;
    }
    const QString state = args.at(2);
    TestUpdateServer server;
    if (!server.start()) {
        QTextStream(stderr) << server.errorString() << '\n';
        return 1;
    }
    const QByteArray data(400000, 'u');
    QString md5 = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    if (state == QLatin1String("refused-digests"))
        md5 = QString(32, QLatin1Char('0'));
    const QString name =
        state == QLatin1String("refused-name") ? QStringLiteral("../../bin/zcti4") : QStringLiteral("zcti4-setup.zip");
    TestUpdateServer::Reply check = TestUpdateServer::Reply::xml(TestUpdateServer::fileInfoReply(
        {{QStringLiteral("FileName"), name},
         {QStringLiteral("FileSize"), QString::number(data.size())},
         {QStringLiteral("FileIsZipped"), QStringLiteral("true")},
         {QStringLiteral("URL"), server.url(QStringLiteral("/files/zcti4-setup.zip")).toString()},
         {QStringLiteral("MD5"), md5},
         {QStringLiteral("SHA1"), sha1},
         {QStringLiteral("AppVersion"), QStringLiteral("4.6.0")},
         {QStringLiteral("AppExecutable"), QStringLiteral("setup.sh")}}));
    check.stall = state == QLatin1String("checking");
    server.setReply("POST", QStringLiteral("/updates/RestController.php"), check);
    TestUpdateServer::Reply file = TestUpdateServer::Reply::file(data);
    if (state == QLatin1String("downloading")) {
        file.chunkSize = 4000;
        file.chunkIntervalMs = 100;
    }
    server.setReply("GET", QStringLiteral("/files/zcti4-setup.zip"), file);

    QTemporaryDir dir;
    const QUrl url = server.url(QStringLiteral("/updates"));
    const auto branch = MUFW::ProductBranch::Production;
    const auto make = [&](auto *type) -> std::unique_ptr<CheckUpdateDlg> {
        using Dialog = std::remove_pointer_t<decltype(type)>;
        return std::make_unique<Dialog>(QStringLiteral("ZCTI4"),
                                        branch,
                                        QStringLiteral("Zeltrona CTI 4"),
                                        QStringLiteral("4.5.23"),
                                        url,
                                        dir.filePath(QStringLiteral("dl")),
                                        QStringLiteral("ZCTI4"),
                                        dir.path(),
                                        WriterConfig());
    };
    std::unique_ptr<CheckUpdateDlg> updater = args.at(1) == QLatin1String("updater")
        ? make(static_cast<UpdaterDlg *>(nullptr))
        : make(static_cast<CheckUpdateDlg *>(nullptr));
    QProgressDialog *dialog = updater->progressDialog();
    dialog->setWindowTitle(args.at(3));
    updater->setModalDialog(false);
    updater->setHiddenCheck(false);
    QObject::connect(updater.get(), &CheckUpdateDlg::newVersionAvailable, updater.get(), [&] {
        QTimer::singleShot(0, updater.get(), &CheckUpdateDlg::startDownload);
    });
    // Ends once the dialog was up and then went away.
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (dialog->isVisible()) {
            seen = true;
        } else if (seen && state.startsWith(QLatin1String("refused"))) {
            QTextStream(stdout) << "closed\n";
            app.quit();
        }
    });
    watch.start(100);
    updater->checkUpdates();
    return app.exec();
}
