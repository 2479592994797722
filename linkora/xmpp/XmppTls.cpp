/*
 * Runs the client side of TLS with OpenSSL reading and writing memory buffers, while the handler
 * moves the bytes. Network data enters through decrypt, which drives handshake until the session
 * is up and then hands out plain text; encrypt takes plain text, and flushOutput passes on the
 * records made from it. A handler call may run cleanup on this object, so code that goes on after
 * one looks at m_ssl again. endStream closes the sending side, after which drainUntilEnd looks for
 * the peer's closing tag.
 */
#include "XmppTls.h"

#include <gloox/tlshandler.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include <ctime>
#include <mutex>

namespace
{
// handshake relies on this text not being empty: there an empty reason means that nothing failed.
std::string lastError()
{
    // The last entry holds the reason; the queue is left empty for the next call.
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0)
        return "unexpected end of the handshake";
    const char *reason = ERR_reason_error_string(code);
    return reason ? std::string(reason) : std::to_string(code);
}

// timegm reads the parts as UTC, where mktime would apply the local zone. A missing or unreadable
// time gives 0.
int unixTime(const ASN1_TIME *time)
{
    struct tm parts = {};
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1)
        return 0;
    return int(timegm(&parts));
}

std::string nameText(const X509_NAME *name)
{
    char buffer[512] = {};
    if (!name || !X509_NAME_oneline(name, buffer, sizeof buffer))
        return std::string();
    return buffer;
}

bool isAddress(const std::string &name)
{
    unsigned char bytes[16];
    return inet_pton(AF_INET, name.c_str(), bytes) == 1 || inet_pton(AF_INET6, name.c_str(), bytes) == 1;
}
} // namespace

XmppTlsClient::XmppTlsClient(gloox::TLSHandler *handler, const std::string &peerName)
    : gloox::TLSBase(handler, peerName)
{
}

XmppTlsClient::~XmppTlsClient()
{
    cleanup();
}

// Only stores the paths; the files are opened in startSession, so a bad certificate path shows up
// there.
bool XmppTlsClient::init(const std::string &clientKey, const std::string &clientCerts, const gloox::StringList &cacerts)
{
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
    m_cacerts = cacerts;
    m_valid = true;
    return true;
}

// Read when a session starts, so a change leaves a running session as it is.
void XmppTlsClient::setCACerts(const gloox::StringList &cacerts)
{
    m_cacerts = cacerts;
}

void XmppTlsClient::setClientCert(const std::string &clientKey, const std::string &clientCerts)
{
    m_clientKey = clientKey;
    m_clientCerts = clientCerts;
}

// Drops the v: TLSv1.3 becomes TLS1.3. Other names pass unchanged, and null gives an empty string.
std::string XmppTlsClient::protocolName(const char *openSslName)
{
    std::string name = openSslName ? openSslName : "";
    if (name.compare(0, 4, "TLSv") == 0)
        name.erase(3, 1);
    return name;
}

// Each failure carries CertInvalid, with a second flag where the reason has one, so a code without
// its own case still counts as refused.
int XmppTlsClient::certStatus(long verifyResult)
{
    switch (verifyResult) {
    case X509_V_OK:
        return gloox::CertOk;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return gloox::CertInvalid | gloox::CertWrongPeer;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return gloox::CertInvalid | gloox::CertExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return gloox::CertInvalid | gloox::CertNotActive;
    case X509_V_ERR_CERT_REVOKED:
        return gloox::CertInvalid | gloox::CertRevoked;
    case X509_V_ERR_INVALID_CA:
        return gloox::CertInvalid | gloox::CertSignerNotCa;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return gloox::CertInvalid | gloox::CertSignerUnknown;
    default:
        return gloox::CertInvalid;
    }
}

SSL_CTX *XmppTlsClient::newContext(const gloox::StringList &cacerts)
{
    SSL_CTX *ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx)
        return nullptr;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // The chain and the name are checked after the handshake, from the result
    // the handler is given: nothing is sent inside the session before that.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_NONE, nullptr);
    // A CA store that cannot be loaded does not stop the session; it only leaves fewer trusted
    // signers. The queue is cleared so that this error is not reported later as the reason for
    // another failure.
    if (SSL_CTX_set_default_verify_paths(ctx) != 1)
        ERR_clear_error();
    for (const std::string &file : cacerts) {
        if (SSL_CTX_load_verify_locations(ctx, file.c_str(), nullptr) != 1)
            ERR_clear_error();
    }
    return ctx;
}

SSL_CTX *XmppTlsClient::sharedContext(const gloox::StringList &cacerts)
{
    // Loading the platform's CAs is most of a connection's set-up: the
    // context of the last session serves the next that trusts the same
    // files. It is kept to the end of the process.
    static std::mutex mutex;
    static gloox::StringList lastFiles;
    static SSL_CTX *last = nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    // The lists are compared in order, so the same files in another order build a new context. If
    // that fails, the old one stays.
    if (!last || lastFiles != cacerts) {
        SSL_CTX *ctx = newContext(cacerts);
        if (!ctx)
            return nullptr;
        // Sessions still using the old context hold references of their own, so it lives until the
        // last of them lets go.
        if (last)
            SSL_CTX_free(last);
        last = ctx;
        lastFiles = cacerts;
    }
    // This reference is the caller's, given back in cleanup; the static pointer keeps its own.
    SSL_CTX_up_ref(last);
    return last;
}

bool XmppTlsClient::startSession()
{
    m_failure.clear();
    ERR_clear_error();
    // A client certificate is loaded into the context, so such a session needs a private one: in
    // the shared context, other sessions would present it too.
    const bool clientCert = !m_clientCerts.empty() && !m_clientKey.empty();
    m_ctx = clientCert ? newContext(m_cacerts) : sharedContext(m_cacerts);
    if (!m_ctx)
        return false;
    if (clientCert
        && (SSL_CTX_use_certificate_chain_file(m_ctx, m_clientCerts.c_str()) != 1
            || SSL_CTX_use_PrivateKey_file(m_ctx, m_clientKey.c_str(), SSL_FILETYPE_PEM) != 1))
        return false;
    m_ssl = SSL_new(m_ctx);
    m_in = BIO_new(BIO_s_mem());
    m_out = BIO_new(BIO_s_mem());
    if (!m_ssl || !m_in || !m_out) {
        // Until SSL_set_bio hands them to the session, the buffers are freed here. BIO_free
        // accepts null, so it does not matter which one is missing.
        BIO_free(m_in);
        BIO_free(m_out);
        m_in = m_out = nullptr;
        return false;
    }
    SSL_set_bio(m_ssl, m_in, m_out);
    SSL_set_connect_state(m_ssl);
    X509_VERIFY_PARAM *param = SSL_get0_param(m_ssl);
    // Set before the handshake, because OpenSSL works out the verify result during it. An address
    // is matched against the certificate's IP entries and sends no server name, which is meant for
    // host names only. For a name, a wildcard must fill its whole label: *.host can match, w*.host
    // cannot.
    if (isAddress(m_server)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, m_server.c_str());
    } else {
        SSL_set_tlsext_host_name(m_ssl, m_server.c_str());
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(param, m_server.c_str(), m_server.size());
    }
    return true;
}

void XmppTlsClient::cleanup()
{
    // Called by gloox from inside this object's own calls (a failed handshake
    // disconnects the client): the callers check m_ssl after every handler call.
    if (m_ssl)
        SSL_free(m_ssl); // and its BIOs
    m_ssl = nullptr;
    m_in = m_out = nullptr;
    if (m_ctx)
        SSL_CTX_free(m_ctx);
    m_ctx = nullptr;
    m_secure = false;
    m_certInfo = gloox::CertInfo();
    // The connection these were for is gone.
    m_pending.clear();
    m_closingTag.clear();
    m_tail.clear();
}

// True while the session it began with is still in place, even if nothing was waiting; false tells
// the caller to leave the session alone.
bool XmppTlsClient::flushOutput()
{
    SSL *const session = m_ssl;
    char *data = nullptr;
    const long size = session ? BIO_get_mem_data(m_out, &data) : 0;
    if (size <= 0)
        return session != nullptr;
    // One write for all that is pending: copied first, the handler may clean up.
    std::string pending(data, size_t(size));
    (void)BIO_reset(m_out);
    if (m_handler)
        m_handler->handleEncryptedData(this, pending);
    return m_ssl == session;
}

void XmppTlsClient::fail(const std::string &why)
{
    m_failure = why;
    m_valid = false;
    if (m_handler)
        m_handler->handleHandshakeResult(this, false, m_certInfo);
    // The handler has most likely cleaned this object up: nothing more here.
}

// True means carry on: either the session is up or more bytes are needed, and m_secure tells
// which. The first call creates the session and sends the ClientHello; decrypt calls again with
// each batch until it is done.
bool XmppTlsClient::handshake()
{
    if (!m_handler)
        return false;
    if (!m_ssl && !startSession()) {
        fail(lastError());
        return false;
    }
    SSL *const session = m_ssl;
    ERR_clear_error();
    const int result = SSL_do_handshake(session);
    const int error = result == 1 ? SSL_ERROR_NONE : SSL_get_error(session, result);
    // Taken before flushOutput, whose handler may free the session or make OpenSSL calls that
    // change the error queue.
    std::string why;
    if (result != 1 && error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE)
        why = lastError();
    // What OpenSSL wrote (the ClientHello, or our alert) goes out first.
    if (!flushOutput())
        return false;
    if (result == 1) {
        // Set before the handler is told, since it may answer by calling encrypt, which refuses
        // text until this is true.
        m_secure = true;
        fillCertInfo();
        m_handler->handleHandshakeResult(this, true, m_certInfo);
        return m_ssl == session;
    }
    if (!why.empty()) {
        fail(why);
        return false;
    }
    return true;
}

void XmppTlsClient::fillCertInfo()
{
    gloox::CertInfo info;
    X509 *peer = SSL_get1_peer_certificate(m_ssl);
    // Without a peer certificate SSL_get_verify_result reports X509_V_OK, so that case has to be
    // caught first.
    info.status = peer ? certStatus(SSL_get_verify_result(m_ssl)) : int(gloox::CertInvalid);
    info.chain = info.status == gloox::CertOk;
    if (peer) {
        info.issuer = nameText(X509_get_issuer_name(peer));
        info.server = nameText(X509_get_subject_name(peer));
        info.date_from = unixTime(X509_get0_notBefore(peer));
        info.date_to = unixTime(X509_get0_notAfter(peer));
        X509_free(peer);
    }
    info.protocol = protocolName(SSL_get_version(m_ssl));
    if (const char *cipher = SSL_get_cipher_name(m_ssl))
        info.cipher = cipher;
    info.compression = "NULL";
    m_certInfo = info;
}

bool XmppTlsClient::encrypt(const std::string &data)
{
    if (!m_ssl || !m_secure)
        return false;
    // After endStream, text is dropped but reported as taken: nothing may follow the closing tag.
    if (data.empty() || !m_closingTag.empty())
        return true;
    if (m_corked > 0) {
        m_pending += data;
        return true;
    }
    return writeRecords(data);
}

bool XmppTlsClient::writeRecords(const std::string &data)
{
    ERR_clear_error();
    // A memory BIO takes everything: one call writes all the records.
    if (SSL_write(m_ssl, data.data(), int(data.size())) <= 0) {
        ERR_clear_error();
        return false;
    }
    // The result stays true even if the handler cleans up in here, which is why endStream checks
    // m_ssl again.
    flushOutput();
    return true;
}

void XmppTlsClient::uncork()
{
    if (m_corked > 0)
        --m_corked;
    if (m_corked > 0 || m_pending.empty())
        return;
    // With two corks and "a" and "b" held, the first uncork only counts down to 1; the second
    // writes "ab" at once. The swap empties m_pending before the handler runs, so nothing is sent
    // twice.
    std::string data;
    data.swap(m_pending);
    if (m_ssl && m_secure && m_closingTag.empty())
        writeRecords(data);
}

void XmppTlsClient::endStream(const std::string &closingTag)
{
    if (!m_ssl || !m_secure || !m_closingTag.empty())
        return;
    // Held text goes out ahead of the closing tag in the same write, whatever corks are still
    // open.
    std::string data;
    data.swap(m_pending);
    m_corked = 0;
    data += closingTag;
    if (!writeRecords(data) || !m_ssl)
        return;
    // Set only after the write worked: from here encrypt drops text and drainUntilEnd starts to
    // look. SSL_shutdown then ends our sending direction only, so the peer's remaining data can
    // still be read.
    m_closingTag = closingTag;
    ERR_clear_error();
    (void)SSL_shutdown(m_ssl);
    ERR_clear_error();
    flushOutput();
}

// True when there is nothing left to wait for: no session, no closing under way, the tag found, or
// the peer's side ended or broken. False asks for more bytes. The text read here is not passed to
// the handler.
bool XmppTlsClient::drainUntilEnd(const std::string &data)
{
    if (!m_ssl || m_closingTag.empty())
        return true;
    if (!data.empty())
        BIO_write(m_in, data.data(), int(data.size()));
    char buffer[16384];
    for (;;) {
        ERR_clear_error();
        const int read = SSL_read(m_ssl, buffer, int(sizeof buffer));
        if (read > 0) {
            m_tail.append(buffer, size_t(read));
            if (m_tail.find(m_closingTag) != std::string::npos)
                return true;
            // Keeps one character less than the tag, enough to find one split between two reads.
            // With a tag of 16 and a tail of 20, the first 5 go and 15 stay.
            if (m_tail.size() >= m_closingTag.size())
                m_tail.erase(0, m_tail.size() - m_closingTag.size() + 1);
            continue;
        }
        const int error = SSL_get_error(m_ssl, read);
        ERR_clear_error();
        return error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE;
    }
}

int XmppTlsClient::decrypt(const std::string &data)
{
    if (!m_ssl)
        return 0;
    SSL *const session = m_ssl;
    if (!data.empty())
        BIO_write(m_in, data.data(), int(data.size()));
    if (!m_secure) {
        // Bytes used up by an unfinished or failed handshake count as taken. Once it succeeds,
        // reading goes on below, as the same batch may already hold application data.
        if (!handshake() || m_ssl != session || !m_secure)
            return int(data.size());
    }
    int taken = 0;
    char buffer[16384];
    for (;;) {
        ERR_clear_error();
        const int read = SSL_read(session, buffer, int(sizeof buffer));
        if (read > 0) {
            taken += read;
            if (m_handler)
                m_handler->handleDecryptedData(this, std::string(buffer, size_t(read)));
            // The old pointer is only compared, not used: the handler may have freed the session.
            if (m_ssl != session)
                return taken;
            continue;
        }
        const int error = SSL_get_error(session, read);
        // Reading can also produce output, such as the answer to a key update, so it is sent
        // before returning.
        if (!flushOutput())
            return taken;
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_ZERO_RETURN)
            return taken;
        // A broken record on an open session: the connection cannot go on.
        fail(lastError());
        return taken;
    }
}
