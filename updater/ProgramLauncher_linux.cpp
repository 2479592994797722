/*
 * Checks a download by running gpgv on the file and its detached signature, and starts installers
 * as detached processes. Results go through finish, which emits verified: straight from verify
 * when the keyring or signature file is unusable, otherwise once gpgv ends, cannot start or is
 * killed by the timer. m_process is set while a check runs and cleared by finish. The keyring has
 * to be set before verify, as an empty path yields NoTrustedSigners. The folder functions and
 * start are static and share none of this state.
 */
#include "ProgramLauncher.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <sys/stat.h>
#include <unistd.h>

ProgramLauncher::ProgramLauncher(QObject *parent)
    : QObject(parent)
{
}

ProgramLauncher::~ProgramLauncher()
{
    // Disconnecting comes first, so that killing gpgv does not call finish on an object being
    // destroyed. The process goes before m_home, the folder it was given as its home.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
        delete m_process;
    }
    delete m_home;
}

void ProgramLauncher::setSignerKeyring(const QString &path)
{
    m_keyring = path;
}

bool ProgramLauncher::usesDetachedSignature()
{
    return true;
}

bool ProgramLauncher::isVerifying() const
{
    return !m_process.isNull();
}

void ProgramLauncher::verify(const QString &file, const QString &signatureFile)
{
    if (isVerifying()) {
        finish(CheckFailed, QStringLiteral("a check is already running"));
        return;
    }
    const QFileInfo keyring(m_keyring);
    // An empty keyring file is refused like an absent one: it could vouch for nobody.
    if (m_keyring.isEmpty() || !keyring.isFile() || !keyring.isReadable() || keyring.size() == 0) {
        finish(NoTrustedSigners, QStringLiteral("no signer keyring at ") + m_keyring);
        return;
    }
    const QFileInfo signature(signatureFile);
    if (!signature.isFile() || signature.size() == 0) {
        finish(NoSignature, signatureFile);
        return;
    }
    // A home of its own: no option or key file of the user takes part.
    delete m_home;
    m_home = new QTemporaryDir;
    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(QStringLiteral("gpgv"));
    // gpgv looks for a keyring name without a slash in its home folder, hence the absolute path.
    // The signature comes before the signed file.
    process->setArguments({QStringLiteral("--homedir"),
                           m_home->path(),
                           QStringLiteral("--keyring"),
                           keyring.absoluteFilePath(),
                           QStringLiteral("--status-fd"),
                           QStringLiteral("1"),
                           QStringLiteral("--"),
                           signature.absoluteFilePath(),
                           QFileInfo(file).absoluteFilePath()});
    // Status lines arrive on stdout and are parsed; the messages on stderr only serve as detail
    // text.
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // As a child of the process, the timer dies with it and cannot fire for a later check.
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, process, &QProcess::kill);
    // Only a failed start is handled here, because no finished signal follows it. A crash or the
    // timer's kill also emits finished and is dealt with there.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(CheckFailed, QStringLiteral("gpgv: ") + process->errorString());
    });
    connect(
        process,
        QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
        this,
        [this, process](int code, QProcess::ExitStatus status) {
            const QByteArray out = process->readAllStandardOutput();
            const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
            // Exit code 0 alone does not count: both VALIDSIG and GOODSIG must be present. The
            // detail is then the word after VALIDSIG, the key's fingerprint. A status that fits no
            // branch ends as CheckFailed.
            if (status != QProcess::NormalExit)
                finish(CheckFailed, QStringLiteral("gpgv did not finish"));
            else if (code == 0 && out.contains("[GNUPG:] VALIDSIG ") && out.contains("[GNUPG:] GOODSIG "))
                finish(Verified,
                       QString::fromLatin1(out).section(QLatin1String("VALIDSIG "), 1).section(QLatin1Char(' '), 0, 0));
            else if (out.contains("[GNUPG:] BADSIG ") || out.contains("[GNUPG:] NODATA "))
                finish(BadSignature, err);
            else if (out.contains("[GNUPG:] NO_PUBKEY ") || out.contains("[GNUPG:] ERRSIG "))
                finish(UnknownSigner, err);
            else
                finish(CheckFailed, err);
        });
    timer->start(checkTimeoutMillis);
    process->start();
}

void ProgramLauncher::finish(Verdict verdict, const QString &detail)
{
    // Cleared before the signal, so a slot may call verify again at once. deleteLater is needed
    // since this can run inside one of the process's own signals.
    if (m_process) {
        QProcess *process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        process->deleteLater();
    }
    emit verified(verdict, detail);
}

bool ProgramLauncher::start(const QString &program, const QStringList &args, const QString &workingDir, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(workingDir);
    process.setStandardInputFile(QProcess::nullDevice());
    const bool started = process.startDetached();
    // Written on success too, so a caller must go by the return value and not by whether error is
    // empty.
    if (error)
        *error = started ? QStringLiteral("No Error") : process.errorString();
    return started;
}

bool ProgramLauncher::makePrivateFolder(const QString &path)
{
    const QFileInfo folder(path);
    if (!QDir().mkpath(folder.absolutePath()))
        return false;
    // The mode is given at creation, so the folder is not open to others even briefly. mkdir fails
    // on an existing path, so true means that this call made the folder.
    return ::mkdir(QFile::encodeName(folder.absoluteFilePath()).constData(), 0700) == 0;
}

bool ProgramLauncher::isPrivateFolder(const QString &path)
{
    const QFileInfo folder(path);
    // isDir follows links, so a link is refused separately. Others may read but not write: 0755
    // passes, 0775 does not.
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::getuid()
        && !(folder.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}
