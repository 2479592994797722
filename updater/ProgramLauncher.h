#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QProcess;
class QTemporaryDir;

// The platform's side of installing an update: the check that a downloaded file
// comes from a trusted signer, and the start of the installer.
class ProgramLauncher : public QObject
{
    Q_OBJECT
public:
    enum Verdict { Verified, NoSignature, BadSignature, UnknownSigner, NoTrustedSigners, CheckFailed };
    Q_ENUM(Verdict)

    static constexpr char signatureSuffix[] = ".sig";
    static constexpr int checkTimeoutMillis = 60000;

    explicit ProgramLauncher(QObject *parent = nullptr);
    ~ProgramLauncher() override;

    // The trust anchor: a keyring file of the signers' public keys.
    void setSignerKeyring(const QString &path);
    // Whether verify needs a detached signature file next to the download.
    static bool usesDetachedSignature();

    // Checks file against its signature; verified follows, also on failure.
    void verify(const QString &file, const QString &signatureFile);
    bool isVerifying() const;

    // A folder that only this user can change: an installer is checked and started below one.
    static bool isPrivateFolder(const QString &path);
    // Makes the folder (and its missing parents) readable and writable by
    // this user only; false when it cannot be made.
    static bool makePrivateFolder(const QString &path);

    // Starts program detached, without a shell; false with the reason in error.
    static bool
    start(const QString &program, const QStringList &args, const QString &workingDir, QString *error = nullptr);

signals:
    void verified(ProgramLauncher::Verdict verdict, const QString &detail);

private:
    void finish(Verdict verdict, const QString &detail);

    QString m_keyring;
    QPointer<QProcess> m_process;
    QTemporaryDir *m_home = nullptr;
};
