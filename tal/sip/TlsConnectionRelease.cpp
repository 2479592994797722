#include "TlsConnectionRelease.h"

#include <atomic>
#include <mutex>
#include <set>

#include <openssl/bio.h>
#include <openssl/ssl.h>

namespace
{
// The contexts noted, for the life of the process: the stack's live until its end.
struct Contexts {
    std::mutex mutex;
    int scopes = 0;
    std::set<SSL_CTX *> noted;
};

Contexts &contexts()
{
    static Contexts *const instance = new Contexts;
    return *instance;
}

std::atomic<int> releasedCount{0};

bool isNoted(SSL_CTX *context)
{
    Contexts &c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    return c.noted.count(context) != 0;
}

void noteContext(void *context, void *, CRYPTO_EX_DATA *, int, long, void *)
{
    Contexts &c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.scopes > 0)
        c.noted.insert(static_cast<SSL_CTX *>(context));
}

void forgetContext(void *context, void *, CRYPTO_EX_DATA *, int, long, void *)
{
    Contexts &c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.noted.erase(static_cast<SSL_CTX *>(context));
}

void onSslMade(void *ssl, void *, CRYPTO_EX_DATA *, int, long, void *);

// Slots that make OpenSSL call back when a context or an SSL is made.
void registerSlots()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CRYPTO_get_ex_new_index(CRYPTO_EX_INDEX_SSL_CTX, 0, nullptr, &noteContext, nullptr, &forgetContext);
        CRYPTO_get_ex_new_index(CRYPTO_EX_INDEX_SSL, 0, nullptr, &onSslMade, nullptr, nullptr);
    });
}

// The stack frees its BIO: it is done with the SSL the BIO was given to.
long onStackBio(BIO *bio, int operation, const char *, size_t, int, long, int result, size_t *)
{
    if (operation == BIO_CB_FREE) {
        SSL *ssl = reinterpret_cast<SSL *>(BIO_get_callback_arg(bio));
        BIO_set_callback_arg(bio, nullptr);
        if (ssl) {
            SSL_free(ssl);
            ++releasedCount;
        }
    }
    return result;
}

void onHandshake(const SSL *constSsl, int where, int ret)
{
    if (!(where & SSL_CB_HANDSHAKE_START))
        return;
    SSL *ssl = const_cast<SSL *>(constSsl);
    // Once per SSL (a renegotiation starts another handshake); the context's own callback, if
    // any, runs again from here on.
    SSL_set_info_callback(ssl, nullptr);
    if (const auto contextCallback = SSL_CTX_get_info_callback(SSL_get_SSL_CTX(ssl)))
        contextCallback(ssl, where, ret);
    BIO *stack = SSL_get_rbio(ssl);
    int fd = -1;
    if (!stack || stack != SSL_get_wbio(ssl) || BIO_method_type(stack) != BIO_TYPE_SOCKET || BIO_get_fd(stack, &fd) < 0)
        return;
    BIO *own = BIO_new_socket(fd, BIO_NOCLOSE);
    if (!own)
        return;
    // The stack gives up a reference to its context with each connection it ends, one it never
    // took: the SSLs it left behind used to cover it. Each SSL freed here covers it instead.
    SSL_CTX_up_ref(SSL_get_SSL_CTX(ssl));
    // The stack keeps its reference (it frees the BIO itself); the SSL's moves to our BIO.
    BIO_up_ref(stack);
    SSL_set_bio(ssl, own, own);
    BIO_set_callback_arg(stack, reinterpret_cast<char *>(ssl));
    BIO_set_callback_ex(stack, &onStackBio);
}

void onSslMade(void *ssl, void *, CRYPTO_EX_DATA *, int, long, void *)
{
    SSL *s = static_cast<SSL *>(ssl);
    if (s && isNoted(SSL_get_SSL_CTX(s)))
        SSL_set_info_callback(s, &onHandshake);
}
} // namespace

TlsConnectionRelease::TlsConnectionRelease()
{
    registerSlots();
    Contexts &c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    ++c.scopes;
}

TlsConnectionRelease::~TlsConnectionRelease()
{
    Contexts &c = contexts();
    std::lock_guard<std::mutex> lock(c.mutex);
    --c.scopes;
}

int TlsConnectionRelease::released()
{
    return releasedCount;
}
