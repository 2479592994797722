// The chat connection's TLS, on OpenSSL, behind gloox's TLS interface.
// gloox's own GnuTLS client frees its session twice when a handshake fails
// (a server without a certificate, an alert, garbage): this one is safe to
// clean up from inside any of its own calls, as gloox does on failure.
#pragma once

#include <gloox/tlsbase.h>

#include <string>

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct bio_st BIO;

class XmppTlsClient : public gloox::TLSBase
{
public:
    // peerName: the name the server's certificate must hold (the account's domain).
    XmppTlsClient(gloox::TLSHandler *handler, const std::string &peerName);
    ~XmppTlsClient() override;

    bool init(const std::string &clientKey = gloox::EmptyString,
              const std::string &clientCerts = gloox::EmptyString,
              const gloox::StringList &cacerts = gloox::StringList()) override;
    bool encrypt(const std::string &data) override;
    int decrypt(const std::string &data) override;
    void cleanup() override;
    bool handshake() override;
    void setCACerts(const gloox::StringList &cacerts) override;
    void setClientCert(const std::string &clientKey, const std::string &clientCerts) override;

    // While corked, what is sent is gathered and goes out in one write (as
    // few records as will hold it) when the last uncork comes.
    void cork()
    {
        ++m_corked;
    }
    void uncork();

    // Ends our side of the stream: what is gathered, then closingTag and
    // TLS's close_notify. Output after it is dropped (the library's own
    // closing tag included).
    void endStream(const std::string &closingTag);
    // Input taken after endStream, read and discarded; true once the server
    // has ended its side (its closingTag, its close_notify, or a broken session).
    bool drainUntilEnd(const std::string &data);

    // Why the last handshake failed (OpenSSL's reason), empty when it did not.
    const std::string &failure() const
    {
        return m_failure;
    }
    // "TLS1.2" for "TLSv1.2": the names the rest of the engine compares.
    static std::string protocolName(const char *openSslName);
    // gloox's certificate status bits for an X509_V_ERR_* result.
    static int certStatus(long verifyResult);

private:
    // A context trusting the platform's CAs and those of cacerts.
    static SSL_CTX *newContext(const gloox::StringList &cacerts);
    // The same, shared with other sessions of the process: one reference for the caller.
    static SSL_CTX *sharedContext(const gloox::StringList &cacerts);
    bool startSession();
    // Sends what OpenSSL has written; false when the session went away meanwhile.
    bool flushOutput();
    void fillCertInfo();
    void fail(const std::string &why);
    bool writeRecords(const std::string &data);

    SSL_CTX *m_ctx = nullptr;
    SSL *m_ssl = nullptr;
    BIO *m_in = nullptr; // owned by m_ssl
    BIO *m_out = nullptr; // owned by m_ssl
    std::string m_failure;
    int m_corked = 0;
    std::string m_pending; // plain text gathered while corked
    std::string m_closingTag; // set once our side of the stream has ended
    std::string m_tail; // the last input bytes, where the server's closing tag may begin
};
