// The Blowfish block cipher (16 rounds) in ECB, CBC and CFB modes; the remote-signal channel's cipher.
#pragma once

#include <cstdint>

struct SBlock {
    SBlock(uint32_t l = 0, uint32_t r = 0)
        : m_uil(l)
        , m_uir(r)
    {
    }
    uint32_t m_uil;
    uint32_t m_uir;
};

class CBlowFish
{
public:
    enum { ECB = 0, CBC = 1, CFB = 2 };

    // Uses the first min(keyLength, 56) bytes of the key; keyLength must be at least 1.
    CBlowFish(unsigned char *key, unsigned long keyLength, const SBlock &chain = SBlock());

    void Encrypt(SBlock &block);
    void Decrypt(SBlock &block);
    // Whole 8-byte blocks only: a shorter tail is left as it is (in place) or not written.
    void Encrypt(unsigned char *buffer, unsigned long length, int mode = ECB);
    void Decrypt(unsigned char *buffer, unsigned long length, int mode = ECB);
    void Encrypt(const unsigned char *in, unsigned char *out, unsigned long length, int mode = ECB);
    void Decrypt(const unsigned char *in, unsigned char *out, unsigned long length, int mode = ECB);

private:
    uint32_t F(uint32_t x) const;
    void crypt(const unsigned char *in, unsigned char *out, unsigned long length, int mode, bool encrypt);

    SBlock m_oInitChain;
    SBlock m_oChain;
    uint32_t m_auiP[18];
    uint32_t m_auiS[4][256];
};
