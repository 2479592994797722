// Shows the update dialogs in their states one after the other against the
// test update server, for the screenshots under Xvfb:
//   updatershots CLASS:STATE...
// CLASS is "check" or "updater"; STATE one of checking, downloading,
// refused-unsigned, refused-digests, refused-name. Each dialog's title is
// "updater-CLASS-STATE"; "ready TITLE" is printed once it shows its state
// (a refusal: its note), "closed TITLE" once the user closed it, and the next
// one comes.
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

namespace
{

// Takes the cases one at a time: serve() prepares the replies that lead a dialog into the wanted
// state, and next() builds the dialog, connects it and starts its check. A polling timer in main()
// compares the dialog's visibility with the flags that next() and the dialog's signals set, prints
// the progress lines and queues next() again. When no case is left, next() ends the application.
const QByteArray payload(400000, 'u');

// Both replies are built afresh for each case. "refused-unsigned" has no branch of its own: it
// gets matching digests, a plain file name and an unpaced download, as does a state that is not
// known here.
void serve(TestUpdateServer &server, const QString &state)
{
    QString md5 = QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Md5).toHex());
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Sha1).toHex());
    // 32 digits is the length of an MD5 in hex, so the value is well formed but does not match the
    // payload. The SHA-1 stays correct.
    if (state == QLatin1String("refused-digests"))
        md5 = QString(32, QLatin1Char('0'));
    // Only the announced name climbs out of the download folder; the URL below stays the same, so
    // the name alone sets this case apart.
    const QString name =
        state == QLatin1String("refused-name") ? QStringLiteral("../../bin/zcti4") : QStringLiteral("zcti4-setup.zip");
    TestUpdateServer::Reply check = TestUpdateServer::Reply::xml(TestUpdateServer::fileInfoReply(
        {{QStringLiteral("FileName"), name},
         {QStringLiteral("FileSize"), QString::number(payload.size())},
         {QStringLiteral("FileIsZipped"), QStringLiteral("true")},
         {QStringLiteral("URL"), server.url(QStringLiteral("/files/zcti4-setup.zip")).toString()},
         {QStringLiteral("MD5"), md5},
         {QStringLiteral("SHA1"), sha1},
         {QStringLiteral("AppVersion"), QStringLiteral("4.6.0")},
         {QStringLiteral("AppExecutable"), QStringLiteral("setup.sh")}}));
    // Only the checking case sets this: the dialog has to stay in that state long enough to be
    // captured.
    check.stall = state == QLatin1String("checking");
    server.setReply("POST", QStringLiteral("/updates/RestController.php"), check);
    TestUpdateServer::Reply file = TestUpdateServer::Reply::file(payload);
    if (state == QLatin1String("downloading")) {
        // 400000 bytes in chunks of 4000 make 100 chunks, and at 200 ms each the download lasts
        // about 20 seconds, time enough to capture it half done.
        file.chunkSize = 4000;
        file.chunkIntervalMs = 200;
    }
    server.setReply("GET", QStringLiteral("/files/zcti4-setup.zip"), file);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Options that Qt handles itself, such as -platform, are already gone from this list, so past
    // the program name only the cases remain.
    QStringList cases = app.arguments().mid(1);
    if (cases.isEmpty()) {
        QTextStream(stderr) << "usage: updatershots CLASS:STATE...\n";
        return 2;
    }
    TestUpdateServer server;
    if (!server.start()) {
        QTextStream(stderr) << server.errorString() << '\n';
        return 1;
    }
    QTemporaryDir dir;
    // Declared after the server and the folder and therefore destroyed before them, so a dialog
    // never outlives what it works with.
    std::unique_ptr<CheckUpdateDlg> updater;
    QString title;
    bool refusal = false;
    // Set once "ready" is printed for the current dialog; "ended" is set when the dialog reports
    // an error, a cancel or no new version.
    bool ready = false;
    bool ended = false;

    const auto next = [&] {
        // The previous dialog goes first, before the flags are cleared and the server gets the
        // replies of the next case.
        updater.reset();
        ready = ended = false;
        if (cases.isEmpty()) {
            app.quit();
            return;
        }
        // "updater:refused-name" splits into the class "updater" and the state "refused-name".
        // Without a colon the state is empty.
        const QString kind = cases.first().section(QLatin1Char(':'), 0, 0);
        const QString state = cases.takeFirst().section(QLatin1Char(':'), 1);
        title = QStringLiteral("updater-%1-%2").arg(kind, state);
        refusal = state.startsWith(QLatin1String("refused"));
        serve(server, state);
        // The argument only carries the dialog's type; the null pointer is never dereferenced.
        // Both classes must therefore accept the same constructor arguments.
        const auto make = [&](auto *type) -> std::unique_ptr<CheckUpdateDlg> {
            using Dialog = std::remove_pointer_t<decltype(type)>;
            return std::make_unique<Dialog>(QStringLiteral("ZCTI4"),
                                            MUFW::ProductBranch::Production,
                                            QStringLiteral("Zeltrona CTI 4"),
                                            QStringLiteral("4.5.23"),
                                            server.url(QStringLiteral("/updates")),
                                            dir.filePath(QStringLiteral("dl-") + state),
                                            QStringLiteral("ZCTI4"),
                                            dir.path(),
                                            WriterConfig());
        };
        updater = kind == QLatin1String("updater") ? make(static_cast<UpdaterDlg *>(nullptr))
                                                   : make(static_cast<CheckUpdateDlg *>(nullptr));
        updater->progressDialog()->setWindowTitle(title);
        updater->setModalDialog(false);
        updater->setHiddenCheck(false);
        CheckUpdateDlg *current = updater.get();
        // The download starts from the event loop, after the signal's emission has returned. With
        // the dialog as context, the pending call is dropped if the dialog is destroyed first.
        QObject::connect(current, &CheckUpdateDlg::newVersionAvailable, current, [current] {
            QTimer::singleShot(0, current, &CheckUpdateDlg::startDownload);
        });
        // connect() keeps a copy of this closure, and the flag it sets belongs to main(), so it
        // still works after next() has returned.
        const auto end = [&] {
            ended = true;
        };
        QObject::connect(current, &CheckUpdateDlg::error, current, end);
        QObject::connect(current, &CheckUpdateDlg::canceled, current, end);
        QObject::connect(current, &CheckUpdateDlg::noNewVersionAvailable, current, end);
        current->checkUpdates();
    };

    // The next case once the dialog showed its state and the user closed it.
    QTimer watch;
    // Between two cases neither branch applies, because "ready" is false and the old dialog is
    // hidden.
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!updater)
            return;
        const bool visible = updater->progressDialog()->isVisible();
        // A refusal counts as shown only after the dialog has reported its end, since it is
        // already visible while checking or downloading. The other states are ready at the first
        // tick that finds the dialog visible.
        if (!ready && visible && (!refusal || ended)) {
            ready = true;
            QTextStream(stdout) << "ready " << title << Qt::endl;
        } else if (ready && !visible && ended) {
            // A hidden dialog alone is not enough: it must also have reported its end.
            QTextStream(stdout) << "closed " << title << Qt::endl;
            // No further signal of the old dialog may set "ended" once its case is finished.
            // Clearing "ready" below keeps "closed" from being printed twice.
            updater->disconnect();
            QTimer::singleShot(0, &app, next);
            ready = false;
        }
    });
    watch.start(100);
    QTimer::singleShot(0, &app, next);
    return app.exec();
}
