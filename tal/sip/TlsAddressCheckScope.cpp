#include "TlsAddressCheckScope.h"

#include "EngineSettings.h"
#include "SipAccount.h"
#include "SipUriHost.h"
#include "TalEnums.h"

#include <QtCore/QHash>
#include <QtNetwork/QHostAddress>

#include <mutex>
#include <set>

#include <dlfcn.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sofia-sip/nua.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Contexts made while a scope lives, until armed or freed. Never destroyed: OpenSSL frees
// contexts up to the very end of the process.
struct Noted {
    std::mutex mutex;
    int scopes = 0;
    std::set<SSL_CTX *> contexts;
};

Noted &noted()
{
    static Noted *const instance = new Noted;
    return *instance;
}

void noteContext(void *context, void *, CRYPTO_EX_DATA *, int, long, void *)
{
    Noted &n = noted();
    std::lock_guard<std::mutex> lock(n.mutex);
    if (n.scopes > 0)
        n.contexts.insert(static_cast<SSL_CTX *>(context));
}

void forgetContext(void *context, void *, CRYPTO_EX_DATA *, int, long, void *)
{
    Noted &n = noted();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.contexts.erase(static_cast<SSL_CTX *>(context));
}

// The slot of a context that holds the stack's own verify callback once armed.
int contextIndex()
{
    static const int index =
        CRYPTO_get_ex_new_index(CRYPTO_EX_INDEX_SSL_CTX, 0, nullptr, &noteContext, nullptr, &forgetContext);
    return index;
}

// The slot of a context that holds the info callback it had before the handshake watch.
int infoIndex()
{
    static const int index = CRYPTO_get_ex_new_index(CRYPTO_EX_INDEX_SSL_CTX, 0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

using InfoCallback = void (*)(const SSL *, int, int);

struct Failure {
    int reason = TAL::TLS_FAILURE_OTHER;
    QString text;
};

// The last failure with each server address; "" holds the last one with any.
struct HandshakeFailure {
    std::mutex mutex;
    QHash<QString, Failure> byPeer;
    QHash<QString, quint64> counts;
};

QString keyOf(const QString &host)
{
    const QHostAddress address(host);
    return address.isNull() ? QString() : address.toString();
}

QString peerAddress(int fd)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    if (fd < 0 || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return QString();
    QHostAddress address(reinterpret_cast<const sockaddr *>(&peer));
    bool v4 = false;
    const quint32 mapped = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(mapped).toString() : address.toString();
}

HandshakeFailure &lastFailure()
{
    static HandshakeFailure *const instance = new HandshakeFailure;
    return *instance;
}

int reasonOfVerifyError(long error)
{
    switch (error) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return TAL::TLS_FAILURE_EXPIRED;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return TAL::TLS_FAILURE_NOT_YET_VALID;
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
    case X509_V_ERR_HOSTNAME_MISMATCH:
        return TAL::TLS_FAILURE_NAME_MISMATCH;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return TAL::TLS_FAILURE_UNTRUSTED;
    default:
        return TAL::TLS_FAILURE_CERTIFICATE;
    }
}

int reasonOfAlert(int alert, bool received)
{
    switch (alert) {
    case SSL_AD_PROTOCOL_VERSION:
    case SSL_AD_HANDSHAKE_FAILURE:
    case SSL_AD_INSUFFICIENT_SECURITY:
        return TAL::TLS_FAILURE_PROTOCOL;
    default:
        return received ? TAL::TLS_FAILURE_REFUSED : TAL::TLS_FAILURE_OTHER;
    }
}

void watchHandshake(const SSL *ssl, int where, int ret)
{
    if (const auto previous = reinterpret_cast<InfoCallback>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), infoIndex())))
        previous(ssl, where, ret);
    if (SSL_is_server(ssl))
        return;
    const long verified = SSL_get_verify_result(ssl);
    // A fatal alert, sent or received, while an outgoing handshake runs; or a handshake done
    // with a certificate that failed its checks, which the stack then never uses (it verifies
    // after the handshake) but keeps open.
    const bool alert = (where & SSL_CB_ALERT) && (ret >> 8) == SSL3_AL_FATAL && SSL_in_init(ssl);
    const bool unverified = (where & SSL_CB_HANDSHAKE_DONE) && verified != X509_V_OK;
    if (!alert && !unverified)
        return;
    const bool received = (where & SSL_CB_READ) != 0;
    const int reason = verified != X509_V_OK ? reasonOfVerifyError(verified) : reasonOfAlert(ret & 0xff, received);
    // Our own alert on bytes that make no handshake (a server going down, a stream cut short)
    // says nothing of the certificate or the protocol: such a connection is ended all the same.
    const int fd = SSL_get_fd(ssl);
    if (reason != TAL::TLS_FAILURE_OTHER) {
        Failure failure;
        failure.reason = reason;
        failure.text = verified != X509_V_OK ? QString::fromLatin1(X509_verify_cert_error_string(verified))
                                             : QString::fromLatin1(received ? "alert received: " : "alert sent: ")
                + QString::fromLatin1(SSL_alert_desc_string_long(ret));
        HandshakeFailure &f = lastFailure();
        std::lock_guard<std::mutex> lock(f.mutex);
        const QString peer = peerAddress(fd);
        f.byPeer.insert(peer, failure);
        f.byPeer.insert(QString(), failure);
        ++f.counts[peer];
        if (!peer.isEmpty())
            ++f.counts[QString()];
    }
    // Ended for the stack, which would otherwise wait for the server to close the connection;
    // the descriptor stays the stack's to close.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

bool sameLibrary(const void *a, const void *b)
{
    Dl_info first{}, second{};
    return dladdr(a, &first) != 0 && dladdr(b, &second) != 0 && first.dli_fbase == second.dli_fbase;
}

// Whether the certificate holds an IP-address entry equal to the address the socket is connected to.
bool namesPeerAddress(X509 *certificate, int fd)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof(peer);
    if (!certificate || fd < 0 || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return false;
    const unsigned char *address = nullptr;
    size_t size = 0;
    if (peer.ss_family == AF_INET) {
        address = reinterpret_cast<const unsigned char *>(&reinterpret_cast<const sockaddr_in &>(peer).sin_addr);
        size = 4;
    } else if (peer.ss_family == AF_INET6) {
        const in6_addr &v6 = reinterpret_cast<const sockaddr_in6 &>(peer).sin6_addr;
        address = v6.s6_addr;
        size = 16;
        // An IPv4 peer reached through an IPv6 socket is named by its IPv4 address.
        if (IN6_IS_ADDR_V4MAPPED(&v6)) {
            address += 12;
            size = 4;
        }
    } else {
        return false;
    }
    return X509_check_ip(certificate, address, size, 0) == 1;
}

int verifyWithAddress(int ok, X509_STORE_CTX *store)
{
    SSL *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    if (!ssl)
        return 0;
    const auto stack = reinterpret_cast<SSL_verify_cb>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), contextIndex()));
    if (stack)
        ok = stack(ok, store);
    // Incoming connections keep the stack's own rules; the leaf is checked once its chain holds.
    if (!ok || SSL_is_server(ssl) || X509_STORE_CTX_get_error_depth(store) != 0)
        return ok;
    if (namesPeerAddress(X509_STORE_CTX_get_current_cert(store), SSL_get_fd(ssl)))
        return ok;
    X509_STORE_CTX_set_error(store, X509_V_ERR_IP_ADDRESS_MISMATCH);
    return 0;
}

} // namespace

TlsAddressCheckScope::TlsAddressCheckScope()
{
    // The slot exists before the stack makes its contexts, so each is noted.
    contextIndex();
    Noted &n = noted();
    std::lock_guard<std::mutex> lock(n.mutex);
    ++n.scopes;
}

TlsAddressCheckScope::~TlsAddressCheckScope()
{
    Noted &n = noted();
    std::lock_guard<std::mutex> lock(n.mutex);
    if (--n.scopes == 0)
        n.contexts.clear();
}

int TlsAddressCheckScope::arm(bool checkAddress)
{
    const int index = contextIndex();
    const int info = infoIndex();
    if (index < 0 || info < 0)
        return 0;
    Noted &n = noted();
    std::lock_guard<std::mutex> lock(n.mutex);
    int armed = 0;
    for (auto it = n.contexts.begin(); it != n.contexts.end();) {
        SSL_CTX *context = *it;
        const SSL_verify_cb stack = SSL_CTX_get_verify_callback(context);
        // Other contexts made meanwhile (other connections of the process) are left alone.
        if (!stack
            || !sameLibrary(reinterpret_cast<const void *>(stack), reinterpret_cast<const void *>(&nua_create))) {
            ++it;
            continue;
        }
        const InfoCallback previous = SSL_CTX_get_info_callback(context);
        if (previous != &watchHandshake && SSL_CTX_set_ex_data(context, info, reinterpret_cast<void *>(previous)) == 1)
            SSL_CTX_set_info_callback(context, &watchHandshake);
        if (!checkAddress) {
            ++armed;
        } else if (SSL_CTX_set_ex_data(context, index, reinterpret_cast<void *>(stack)) == 1) {
            SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), &verifyWithAddress);
            ++armed;
        }
        it = n.contexts.erase(it);
    }
    return armed;
}

bool TlsAddressCheckScope::takeHandshakeFailure(const QString &host, int &reason, QString &text)
{
    const QString key = keyOf(host);
    HandshakeFailure &f = lastFailure();
    std::lock_guard<std::mutex> lock(f.mutex);
    const auto it = f.byPeer.find(key);
    if (it == f.byPeer.end())
        return false;
    reason = it->reason;
    text = it->text;
    f.byPeer.erase(it);
    return true;
}

quint64 TlsAddressCheckScope::handshakeFailureCount(const QString &host)
{
    HandshakeFailure &f = lastFailure();
    std::lock_guard<std::mutex> lock(f.mutex);
    return f.counts.value(keyOf(host));
}

bool TlsAddressCheckScope::allGivenByAddress(const QStringList &servers)
{
    int given = 0;
    for (const QString &server : servers) {
        if (server.isEmpty() || server == QLatin1String("0.0.0.0"))
            continue;
        if (QHostAddress(server).isNull() && QHostAddress(sipUriHost(server)).isNull())
            return false;
        ++given;
    }
    return given > 0;
}

QStringList TlsAddressCheckScope::configuredServers(EngineSettings &settings)
{
    QStringList servers = {settings.getDefaultProxyAddress(), settings.getDefaultRegistrarAddress()};
    for (const SipAccount *account : qAsConst(settings.getAccountList()))
        servers << account->getProxyAddress() << account->getRegistrarAddress();
    return servers;
}
