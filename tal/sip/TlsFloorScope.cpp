/*
 * Reads the floor a fresh context gets from the process's OpenSSL policy and, if it is below TLS
 * 1.2, loads a temporary policy file that raises it until the destructor loads the default
 * configuration again.
 */
#include "TlsFloorScope.h"

#include <QtCore/QTemporaryFile>

#include <openssl/conf.h>
#include <openssl/ssl.h>

TlsFloorScope::TlsFloorScope()
{
    SSL_CTX *probe = SSL_CTX_new(TLS_method());
    if (!probe)
        return;
    const long floor = SSL_CTX_get_min_proto_version(probe);
    const int level = SSL_CTX_get_security_level(probe);
    SSL_CTX_free(probe);
    // 0 is the lowest version the library knows.
    if (floor >= TLS1_2_VERSION)
        return;
    QTemporaryFile config;
    if (!config.open())
        return;
    // The system's security level stays; only the protocol floor rises.
    config.write(
        "openssl_conf = zcti_conf\n[zcti_conf]\nssl_conf = zcti_ssl\n[zcti_ssl]\n"
        "system_default = zcti_default\n[zcti_default]\nMinProtocol = TLSv1.2\n"
        "CipherString = DEFAULT:@SECLEVEL="
        + QByteArray::number(level) + "\n");
    // Closing writes the text out, so OpenSSL finds it whole when it opens the file by name.
    config.close();
    m_raised = CONF_modules_load_file(QFile::encodeName(config.fileName()).constData(), nullptr, 0) == 1;
}

TlsFloorScope::~TlsFloorScope()
{
    if (m_raised)
        CONF_modules_load_file(nullptr, nullptr, CONF_MFLAGS_DEFAULT_SECTION | CONF_MFLAGS_IGNORE_MISSING_FILE);
}
