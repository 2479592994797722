// The stack ends a TLS connection by shutting its SSL down and freeing the socket BIO it gave
// that SSL, but never frees the SSL itself: each connection left its SSL behind (its buffers,
// session and the peer's chain, about 100 kB). While a TlsConnectionRelease lives, the TLS
// contexts the process makes are noted (the stack's, at its start); each SSL made later from one
// of them gets a socket BIO of its own on the same socket when its handshake starts, and the
// stack's BIO is watched: the stack frees that BIO when it is done with the SSL, which is freed
// then. An SSL whose handshake never starts (its connect failed) stays the stack's.
#pragma once

class TlsConnectionRelease
{
public:
    TlsConnectionRelease();
    ~TlsConnectionRelease();
    TlsConnectionRelease(const TlsConnectionRelease &) = delete;
    TlsConnectionRelease &operator=(const TlsConnectionRelease &) = delete;

    // SSL objects freed so far, in the whole process.
    static int released();
};
