#include "ApiServerIdentity.h"

#include "ApiServerTexts.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace
{

// The free function must return void to fit the template, which BIO_free_all does and BIO_free
// does not.
template<typename T, void (*Free)(T *)>
struct Deleter {
    void operator()(T *p) const
    {
        Free(p);
    }
};
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Pkey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// P-256: every browser, curl and Qt accept it, and a handshake signs with it
// for a small part of what an RSA key costs.
const char curveName[] = "P-256";

// Reports the oldest queued error and drops the rest, so they cannot turn up in a later message.
// With an empty queue the text ends after the colon.
QString opensslError(const char *what)
{
    const unsigned long code = ERR_get_error();
    char text[256] = {0};
    if (code)
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return QString::fromLatin1(what) + QLatin1String(": ") + QString::fromLatin1(text);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The pointer leads into the BIO's own buffer; the returned array is a copy and may outlive the
// BIO.
QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

// The file appears whole or not at all, and readable by its owner only.
bool writeOwnerOnly(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        *error = QLatin1String(ApiServerTexts::cannotCreateFolder) + info.absolutePath();
        return false;
    }
    // Made in the target's own folder, so the final rename stays within one file system.
    QTemporaryFile file(info.absolutePath() + QLatin1String("/.apiserver-XXXXXX"));
    // A short write or failed flush is caught while the old file still exists; the temporary file
    // then removes itself.
    if (!file.open() || file.write(data) != data.size() || !file.flush()) {
        *error = QLatin1String(ApiServerTexts::cannotWrite) + path;
        return false;
    }
    // Narrowed before the rename, so the file never carries wider rights under its final name.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The rename does not replace an existing file, so the old one has to go first.
    QFile::remove(path);
    if (!file.rename(path)) {
        *error = QLatin1String(ApiServerTexts::cannotWrite) + path;
        return false;
    }
    // Switched off only after the rename succeeded; otherwise the destructor would delete the
    // finished file.
    file.setAutoRemove(false);
    return true;
}

bool addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject, as it signs itself. The "hash" key identifier is
    // computed from its public key, which must therefore be set before the extensions are added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return added;
}

// RSA, as earlier installations made it, or EC on P-256, as made now.
bool isServedKeyType(EVP_PKEY *key)
{
    if (EVP_PKEY_base_id(key) == EVP_PKEY_RSA)
        return true;
    // An EC key on another curve, such as secp384r1, is refused, and ensure then replaces the
    // pair.
    char group[32] = {0};
    return EVP_PKEY_base_id(key) == EVP_PKEY_EC && EVP_PKEY_get_group_name(key, group, sizeof group, nullptr) == 1
        && OBJ_txt2nid(group) == NID_X9_62_prime256v1;
}

Cert makeCertificate(EVP_PKEY *key)
{
    Cert cert(X509_new());
    if (!cert)
        return nullptr;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    // Keeps the encoded serial within 16 bytes: a first byte of 0xf3 becomes 0x73 and needs no
    // leading zero byte.
    serial[0] &= 0x7f; // positive
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    if (!serialSet || X509_set_version(cert.get(), 2) != 1)
        return nullptr;

    // Starts an hour back, so a client whose clock runs slightly behind accepts it, and isUsable,
    // which wants a start in the past, does so at once.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60 * 60);
    X509_time_adj_ex(X509_getm_notAfter(cert.get()), ApiServerIdentity::validityDays, 0, nullptr);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name,
                               "CN",
                               MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>("127.0.0.1"),
                               -1,
                               -1,
                               0);
    // Issuer equal to subject marks the certificate as self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), key);

    // An EC key only signs: no key encipherment.
    if (!addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature")
        || !addExtension(cert.get(), NID_ext_key_usage, "serverAuth")
        || !addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")
        || !addExtension(cert.get(), NID_subject_key_identifier, "hash"))
        return nullptr;
    // Signed last, because the signature covers every field set above.
    if (X509_sign(cert.get(), key, EVP_sha256()) <= 0)
        return nullptr;
    return cert;
}

} // namespace

bool ApiServerIdentity::generate(const QString &certificatePath, const QString &privateKeyPath, QString *error)
{
    // Callers may pass no error string; the reference gives the code below something to write to
    // either way.
    QString ignored;
    QString &why = error ? *error : ignored;

    Pkey key(EVP_EC_gen(curveName));
    if (!key) {
        why = opensslError(ApiServerTexts::keyGenerationFailed);
        return false;
    }
    Cert cert = makeCertificate(key.get());
    if (!cert) {
        why = opensslError(ApiServerTexts::certificateFailed);
        return false;
    }

    Bio keyBio(BIO_new(BIO_s_mem()));
    Bio certBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certBio
        || PEM_write_bio_PrivateKey_traditional(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certBio.get(), cert.get()) != 1) {
        why = opensslError(ApiServerTexts::pemFailed);
        return false;
    }
    // The key first: a certificate without its key is never left behind as usable.
    return writeOwnerOnly(privateKeyPath, bioBytes(keyBio.get()), &why)
        && writeOwnerOnly(certificatePath, bioBytes(certBio.get()), &why);
}

bool ApiServerIdentity::isUsable(const QString &certificatePath, const QString &privateKeyPath)
{
    const QByteArray certPem = readFile(certificatePath);
    const QByteArray keyPem = readFile(privateKeyPath);
    if (certPem.isEmpty() || keyPem.isEmpty())
        return false;
    // These BIOs read the arrays in place without copying, so certPem and keyPem must outlive
    // them.
    Bio certBio(BIO_new_mem_buf(certPem.constData(), certPem.size()));
    Bio keyBio(BIO_new_mem_buf(keyPem.constData(), keyPem.size()));
    Cert cert(certBio ? PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr) : nullptr);
    // An empty pass phrase: a key that asks for one is not ours.
    static char empty[] = "";
    Pkey key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, empty) : nullptr);
    // The match test also catches a pair left half replaced, with a new key beside the old
    // certificate, when the second write in generate failed.
    bool usable = cert && key && isServedKeyType(key.get()) && X509_check_private_key(cert.get(), key.get()) == 1;
    if (usable) {
        // Renewed a day before it expires.
        const int oneDay = 24 * 60 * 60;
        time_t tomorrow = time(nullptr) + oneDay;
        // A certificate with 20 hours left fails, one with 30 hours passes. X509_cmp_time returns
        // 0 for a time it cannot read, which fails both tests.
        usable = X509_cmp_time(X509_get0_notAfter(cert.get()), &tomorrow) > 0
            && X509_cmp_current_time(X509_get0_notBefore(cert.get())) < 0;
    }
    // Failed parsing leaves entries in OpenSSL's queue, which opensslError would otherwise report
    // as the cause of a later failure.
    ERR_clear_error();
    return usable;
}

bool ApiServerIdentity::ensure(const QString &certificatePath, const QString &privateKeyPath, QString *error)
{
    if (!isUsable(certificatePath, privateKeyPath))
        return generate(certificatePath, privateKeyPath, error);
    // A key that became readable by others is closed again.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One group or other bit is enough: mode 0640 becomes 0600, while 0400 is left as it is.
    if (QFile::permissions(privateKeyPath) & others)
        QFile::setPermissions(privateKeyPath, ownerOnly);
    return true;
}
