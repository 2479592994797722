#include "TlsAddressCheckScope.h"

#include "EngineSettings.h"
#include "SipAccount.h"

#include <QtCore/QRegularExpression>
#include <QtNetwork/QHostAddress>

#include <mutex>
#include <set>

#include <dlfcn.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sofia-sip/nua.h>
#include <sys/socket.h>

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

QString hostOf(QString server)
{
    server = server.trimmed();
    server.remove(QRegularExpression(QStringLiteral("^sips?:"), QRegularExpression::CaseInsensitiveOption));
    server = server.mid(server.lastIndexOf(QLatin1Char('@')) + 1);
    if (server.startsWith(QLatin1Char('[')))
        return server.mid(1, server.indexOf(QLatin1Char(']')) - 1);
    static const QRegularExpression end(QStringLiteral("[:;>?]"));
    return server.left(server.indexOf(end));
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

int TlsAddressCheckScope::arm()
{
    const int index = contextIndex();
    if (index < 0)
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
        if (SSL_CTX_set_ex_data(context, index, reinterpret_cast<void *>(stack)) == 1) {
            SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), &verifyWithAddress);
            ++armed;
        }
        it = n.contexts.erase(it);
    }
    return armed;
}

bool TlsAddressCheckScope::allGivenByAddress(const QStringList &servers)
{
    int given = 0;
    for (const QString &server : servers) {
        if (server.isEmpty() || server == QLatin1String("0.0.0.0"))
            continue;
        if (QHostAddress(server).isNull() && QHostAddress(hostOf(server)).isNull())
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
